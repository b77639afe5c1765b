#!/usr/bin/env bash
# The real game played with real keys, during the first story (the heroine can move and fire
# there, and no enemy comes in to get in the way):
#   - after Space, Ivette is drawn at her start (40, 128), that is at (40, 248) in the window;
#   - holding X sends her shots (orange bolts) to the right of her along her row;
#   - holding Right and Down brings her to the field's bottom-right corner (611, 211), and she
#     is gone from her start;
#   - P freezes the field under "PAUSED" (white, centred on row 240); P again resumes it;
#   - Escape quits with exit status 0.
# Held keys go through XTEST (the game reads the keyboard's state), presses to the window.
# Every wait polls screenshots for what it expects, up to a generous limit, and never judges
# how long it took.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

heroine="$E2E_DATA/images/ivette.png"
[[ -f "$heroine" ]] || e2e_fail "the data pack has no images/ivette.png"
held=()
release_keys() {
    if ((${#held[@]})); then xdotool keyup "${held[@]}" 2>/dev/null || true; fi
    held=()
}
trap 'release_keys; e2e_cleanup' EXIT
hold() {
    xdotool keydown "$@" || e2e_fail "could not hold $*"
    held+=("$@")
}

# Takes screenshots named NAME every 0.25 s until the command CHECK (given the screenshot's
# path) succeeds, at most LIMIT seconds; fails with MESSAGE otherwise.
poll() {
    local name=$1 limit=$2 message=$3 check=$4 picture tick
    for ((tick = 0; tick < limit * 4; tick++)); do
        picture=$(e2e_screenshot "$name")
        if "$check" "$picture"; then
            echo "$picture"
            return 0
        fi
        sleep 0.25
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
# PAUSED: pure white text in the middle of rows 238..281, and nowhere else in those rows.
paused_text() {
    local box
    box=$(convert "$1" -crop 640x44+0+238 +repage -alpha off -fuzz 4% -fill black +opaque white \
        -trim -format '%w %h %X' info: 2>/dev/null) || return 1
    read -r width height left <<<"$box"
    ((width >= 60 && width <= 240 && height >= 12)) || return 1
    left=${left#+}
    ((left >= 200 && left + width <= 440))
}
rmse() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

e2e_start_display
e2e_start_game
e2e_wait_window
sleep 1 # the title screen
e2e_key space

# 1. The heroine at her start (she blinks for the first 180 frames: polling finds her).
start=$(poll keys-start 15 "Ivette is not drawn at her start (40, 248) after Space" at_start)
before=$(colour_count "$start" "$shot_band" "$bolt_orange")
((before < 32)) || e2e_fail "the field shows $before bolt pixels before X was held"

# 2. Fire: bolts fly out to her right.
hold x
firing=$(poll keys-firing 10 "no bolts to the right of Ivette while X was held" shots_out)
bolts=$(colour_count "$firing" "$shot_band" "$bolt_orange")

# 3. Move right and down (firing on): she ends in the bottom-right corner of the field.
hold Right Down
moved=$(poll keys-moved 25 "Ivette did not reach (611, 331) while Right and Down were held" in_corner)
release_keys
left_start=$(e2e_sprite_mismatch "$moved" "$heroine" 40 248)
e2e_greater "$left_start" 0.5 || e2e_fail "Ivette is still drawn at her start (mismatch $left_start)"

# 4. Pause: the same picture twice in a row, with PAUSED in the middle.
e2e_key p
is_frozen() {
    local previous="$E2E_ARTIFACTS/keys-paused-previous.png"
    [[ -f "$previous" ]] || { cp "$1" "$previous"; return 1; }
    local difference
    difference=$(rmse "$previous" "$1")
    cp "$1" "$previous"
    paused_text "$1" && ! e2e_greater "$difference" 0
}
rm -f "$E2E_ARTIFACTS/keys-paused-previous.png"
paused=$(poll keys-paused 10 "no still field under PAUSED after P" is_frozen)
rm -f "$E2E_ARTIFACTS/keys-paused-previous.png"
# Still frozen a second later.
sleep 1
still=$(e2e_screenshot keys-paused-later)
difference=$(rmse "$paused" "$still")
e2e_greater "$difference" 0 && e2e_fail "the field moved while paused (RMSE $difference)"
in_corner "$paused" || e2e_fail "Ivette is not drawn in the pause picture"

# 5. Resume: the field scrolls again (its band changes between two screenshots).
e2e_key p
moving() {
    local previous="$E2E_ARTIFACTS/keys-resumed-previous.png"
    [[ -f "$previous" ]] || { cp "$1" "$previous"; return 1; }
    local difference
    # (Cropped into files: ImageMagick's policy does not read /dev/fd/N.)
    convert "$previous" -crop 640x240+0+120 +repage "$E2E_TMP/band-previous.png"
    convert "$1" -crop 640x240+0+120 +repage "$E2E_TMP/band-now.png"
    difference=$(rmse "$E2E_TMP/band-previous.png" "$E2E_TMP/band-now.png")
    cp "$1" "$previous"
    e2e_greater "$difference" 0.01
}
rm -f "$E2E_ARTIFACTS/keys-resumed-previous.png"
resumed=$(poll keys-resumed 10 "the field did not move again after the second P" moving)
rm -f "$E2E_ARTIFACTS/keys-resumed-previous.png"

# 6. Quit.
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
e2e_pass "start, $bolts bolt pixels while firing, moved to the corner, paused and resumed, exit 0;" \
    "screenshots $start $firing $moved $paused $resumed"
