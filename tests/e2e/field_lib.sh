# What screenshots of the game's play field show, for the end-to-end tests that play the
# first story, sourced after lib.sh: Ivette at her start (40, 128), at (40, 248) in the
# window, or in the field's bottom-right corner (611, 211); her bolts in flight; "PAUSED";
# the field standing still or moving. And what the game's frame log says of the same, at
# once and for every frame. Held keys go through XTEST, to whichever window has the focus; a
# test that holds keys releases them on exit with release_keys.
#
# The first story lasts 1300 frames from Space, and then play begins and enemies come in,
# however slow the machine. A screenshot and its checks take a good part of a second on a
# busy machine, and the game runs on meanwhile: so these tests wait on the frame log while
# the game runs, and look at screenshots mostly while it stands paused.

heroine="$E2E_DATA/images/ivette.png"
[[ -f "$heroine" ]] || e2e_fail "the data pack has no images/ivette.png"

held=()
release_keys() {
    if ((${#held[@]})); then xdotool keyup "${held[@]}" 2>/dev/null || true; fi
    held=()
}
hold() {
    xdotool keydown "$@" || e2e_fail "could not hold $*"
    held+=("$@")
}

# From the frame log, after the newest frame: Ivette at PLACE ("X Y" in the play field, as
# the log writes it); her bolts in flight.
start_place="40.0 128.0"
corner_place="611.0 211.0"
ivette_at() { e2e_read_log && [[ "$E2E_LOG_PLACE" == "$1" ]]; }
bolts_flying() { e2e_read_log && ((E2E_LOG_SHOTS > 0)); }

# Fails naming STEP if the first story has ended (play has begun): the machine was so slow
# that the story's frames ran out under the test, and what it looks at next would not be the
# story's empty field.
still_story() {
    local ended
    # States 10 to 14 and 16 are play's and after (15 is the pause).
    ended=$(awk 'NF == 6 && $2 >= 10 && $2 != 15 { print $1; exit }' "$E2E_FRAME_LOG")
    [[ -z "$ended" ]] ||
        e2e_fail "the first story ran out at frame $ended (play began) before this was done: $1"
}
# Waits for the story after Space, and checks that it puts Ivette at her start.
wait_story_start() {
    e2e_wait_state 8
    ivette_at "$start_place" || e2e_fail "Ivette is not at her start ($start_place) in the story"
}
# Waits as e2e_wait_game does, while the story runs, until the command CHECK (one of the
# frame log's checks above) succeeds; fails at once, naming WHAT, if the story ends first.
# Usage: wait_in_story WHAT CHECK [ARGUMENT...]
wait_in_story() { e2e_wait_game "$1" story_check "$@"; }
story_check() {
    local what=$1
    shift
    "$@" && return 0
    [[ "$E2E_LOG_STATE" == 8 ]] || still_story "$what"
    return 1
}

# Takes screenshots named NAME every 0.25 s until the command CHECK (given the screenshot's
# path) succeeds; fails with MESSAGE otherwise. LIMIT seconds is what it should take on a quiet
# machine; only a hang (E2E_HANG_SECONDS) fails it.
poll() {
    local name=$1 limit=$2 message=$3 check=$4 picture deadline
    ((limit >= E2E_HANG_SECONDS)) || limit=$E2E_HANG_SECONDS
    deadline=$((SECONDS + limit))
    while ((SECONDS < deadline)); do
        picture=$(e2e_screenshot "$name")
        if "$check" "$picture"; then
            echo "$picture"
            return 0
        fi
        e2e_pause 0.25
    done
    e2e_fail "$message"
}

# The number of pixels inside GEOMETRY (WxH+X+Y) within 12% of COLOUR.
colour_count() {
    local share
    share=$(e2e_colour_share "$1" "$2" "$3")
    awk -v s="$share" -v g="$2" 'BEGIN { split(g, d, /[x+]/); printf "%d", s * d[1] * d[2] + 0.5 }'
}

# The orange of the heroine's bolt, between her start and the right edge, in her rows.
shot_band=560x48+80+240
bolt_orange='rgb(255,112,24)'
at_start() { e2e_greater 0.2 "$(e2e_sprite_mismatch "$1" "$heroine" 40 248)"; }
in_corner() { e2e_greater 0.2 "$(e2e_sprite_mismatch "$1" "$heroine" 611 331)"; }
shots_out() { (($(colour_count "$1" "$shot_band" "$bolt_orange") >= 32)); }
# PAUSED: pure white text in the middle of rows 238..281, and nowhere else in those rows
# between x 100 and 540 (Ivette, at her start or at the right edge, lies outside).
paused_text() {
    local box
    box=$(convert "$1" -crop 440x44+100+238 +repage -alpha off -fuzz 4% -fill black \
        +opaque white -trim -format '%w %h %X' info: 2>/dev/null) || return 1
    read -r width height left <<<"$box"
    ((width >= 60 && width <= 240 && height >= 12)) || return 1
    left=$((${left#+} + 100))
    ((left >= 200 && left + width <= 440))
}

# Checks for poll that hold each screenshot against the one before (forget_screens starts
# afresh): is_frozen, the same picture twice in a row with PAUSED in the middle; moving, the
# field's band changed.
forget_screens() { rm -f "$E2E_TMP/previous-screen.png"; }
is_frozen() {
    local previous="$E2E_TMP/previous-screen.png" difference
    [[ -f "$previous" ]] || { cp "$1" "$previous"; return 1; }
    difference=$(e2e_rmse "$previous" "$1")
    cp "$1" "$previous"
    paused_text "$1" && ! e2e_greater "$difference" 0
}
moving() {
    local previous="$E2E_TMP/previous-screen.png" difference
    [[ -f "$previous" ]] || { cp "$1" "$previous"; return 1; }
    # (Cropped into files: ImageMagick's policy does not read /dev/fd/N.)
    convert "$previous" -crop 640x240+0+120 +repage "$E2E_TMP/band-previous.png"
    convert "$1" -crop 640x240+0+120 +repage "$E2E_TMP/band-now.png"
    difference=$(e2e_rmse "$E2E_TMP/band-previous.png" "$E2E_TMP/band-now.png")
    cp "$1" "$previous"
    e2e_greater "$difference" 0.01
}
