#!/usr/bin/env bash
# Damaged data files: the game runs on. Every data file found in the data pack (the font, each
# picture, each sound) is in turn missing, empty, cut to half its bytes, replaced by random
# bytes, and replaced by a file of the wrong kind (a sound for a picture, a picture for a
# sound, a bitmap font that has no size 30 for the font); each picture also by a PNG wider
# than any texture (40000 x 8), and the title picture by a full 20000 x 20000 one.
#
# Each row of the table below damages one group of files in one way and runs the real game on
# the private display, fed frame by frame through a pipe (BRAMBLEWARD_INPUT_SCRIPT, in the trace
# tool's language) and unpaced (BRAMBLEWARD_LIMITER=none): 30 frames of its title screen, Space,
# 120 frames of the story with X held (fire) and the arrows held in turn (move), then Escape.
# Two rows go on for 1300 frames more, into play. The game waits for each next line of its
# script, so each screenshot shows the frame it was taken for, and each stretch of the sound
# capture (e2e_sound_capture) holds the sound of known frames: the test waits for frame
# numbers (BRAMBLEWARD_FRAME_LOG) and, in the rows whose checks listen to the sound, for the
# capture to grow; never for a stretch of time.
# Every run must end with status 0 after presenting all its frames, and
#   - without the font no text is drawn (in the story the HUD band above the field stays
#     black but for the life icons);
#   - without the sounds the captured sound is silent throughout, and with only the title
#     music missing the title screen is silent while the story's fire is heard;
#   - without the pictures nothing but text is drawn (no life icons, a black field);
#   - a picture too large for a texture stays empty (the title screen stays blank), and the
#     game says so in one line naming it, from the picture's header, without decoding it;
#   - SFML says on standard error why any other file did not load, naming it where it does so
#     (the game says it of a font cut short, which SFML opens but whose glyphs have no outlines).
# A first row with the data pack intact shows the text, the pictures and the sound that the
# other rows must lack.
#
# The game reads the pictures of an Area only when it gets there, so a run reads Area 1's. For
# the others, each row's damaged folder is also loaded Area by Area by brambleward-area-tour
# (BRAMBLEWARD_AREA_TOUR, the same SFML layer), which must read every picture and end well.
#
# A row damages several files at once; when one fails, each of its files is run damaged alone,
# with the row's checks, to name the file that makes it fail. Rows run side by side on one
# display, each window in a place of its own. Screenshots and sound captures are kept in the
# artifacts folder as bad-data-*. BRAMBLEWARD_BIG_PICTURE names the tool that writes the large
# PNGs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -x "${BRAMBLEWARD_AREA_TOUR:-}" ]] || e2e_fail "BRAMBLEWARD_AREA_TOUR is not set"
[[ -x "${BRAMBLEWARD_BIG_PICTURE:-}" ]] || e2e_fail "BRAMBLEWARD_BIG_PICTURE is not set"

test_start=$(date +%s.%N)
rm -rf "$E2E_ARTIFACTS"/bad-data-* # this run's screenshots and failed rows only
elapsed() { awk -v s="$test_start" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }'; }

# The frames of a run: the title screen, the story (from Space), and play (a long run only:
# the story ends 1300 frames after Space).
title_frames=30
story_frames=120
play_frames=1300

# --- the data files, as found in the data pack -------------------------------------------
font=Eurostib.TTF
[[ -f "$E2E_DATA/$font" ]] || e2e_fail "the data pack has no $font"
e2e_game_on_working_data # each row on the damaged copy of the data it goes into
mapfile -t pictures < <(cd "$E2E_DATA" && ls images/*.png)
mapfile -t sounds < <(cd "$E2E_DATA" && ls sound/*.wav)
((${#pictures[@]} > 0)) || e2e_fail "the data pack has no pictures"
((${#sounds[@]} > 0)) || e2e_fail "the data pack has no sounds"
for file in images/title.png sound/poppy.wav; do
    [[ -f "$E2E_DATA/$file" ]] || e2e_fail "the data pack has no $file"
done
echo "data pack: $font, ${#pictures[@]} pictures, ${#sounds[@]} sounds"

# --- what the damage is made of ----------------------------------------------------------
materials="$E2E_TMP/materials"
mkdir -p "$materials"
# A bitmap font of one size (8) and one glyph: FreeType opens it, but it has no size 30.
cat >"$materials/bitmap.bdf" <<'EOF'
STARTFONT 2.1
FONT -brambleward-test-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 3
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
DEFAULT_CHAR 65
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
ENDFONT
EOF
made=$(date +%s.%N)
"$BRAMBLEWARD_BIG_PICTURE" 40000 8 "$materials/wide.png" || e2e_fail "could not make wide.png"
"$BRAMBLEWARD_BIG_PICTURE" 20000 20000 "$materials/huge.png" || e2e_fail "could not make huge.png"
echo "made the 40000 x 8 and 20000 x 20000 PNGs ($(stat -c %s "$materials/wide.png") and" \
    "$(stat -c %s "$materials/huge.png") bytes) in" \
    "$(awk -v s="$made" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f", n - s }') s"

# The kinds of damage: the font and the sounds get these, the pictures also too-wide.
kinds=(missing empty half random wrong-kind)

# Damages FILE (relative to the data folder) in the copy of the data pack DIR.
damage() {
    local kind=$1 file=$2 dir=$3 size
    size=$(stat -c %s "$E2E_DATA/$file")
    case "$kind" in
    missing) rm -f "$dir/$file" ;;
    empty) : >"$dir/$file" ;;
    half) head -c $((size / 2)) "$E2E_DATA/$file" >"$dir/$file" ;;
    random) head -c "$size" /dev/urandom >"$dir/$file" ;;
    wrong-kind)
        case "$file" in
        *.png) cp "$E2E_DATA/${sounds[0]}" "$dir/$file" ;;
        *.wav) cp "$E2E_DATA/${pictures[0]}" "$dir/$file" ;;
        *) cp "$materials/bitmap.bdf" "$dir/$file" ;;
        esac
        ;;
    too-wide) cp "$materials/wide.png" "$dir/$file" ;;
    huge) cp "$materials/huge.png" "$dir/$file" ;;
    *) e2e_fail "unknown damage $kind" ;;
    esac
}

# --- the table ---------------------------------------------------------------------------
# Each row: a name | the damaged files (space-separated; - for none) | the damage | the
# script (stretch: the title and the story's first frames; long: on into play) | the checks
# (space-separated: intact no-text silent title-silent no-pictures blank-title; - for none).
# Files cut to half their bytes go on into play; the rest stop in the story.
script_for() { if [[ "$1" == half ]]; then echo long; else echo stretch; fi; }
rows=("data pack intact|-|-|stretch|intact")
# A sound cut to half its bytes plays what is left of it or nothing, as the sound library
# reads it (SFML 3 plays the first half, SFML 2 nothing); either way the game runs on.
for kind in "${kinds[@]}"; do
    checks="no-text silent"
    [[ "$kind" == half ]] && checks=no-text
    rows+=("font and sounds $kind|$font ${sounds[*]}|$kind|$(script_for "$kind")|$checks")
done
for kind in "${kinds[@]}" too-wide; do
    rows+=("pictures $kind|${pictures[*]}|$kind|$(script_for "$kind")|no-pictures")
done
rows+=("title picture 20000 x 20000|images/title.png|huge|stretch|blank-title")
# Without its music the title screen is silent, while the bolts fired in the story are
# heard.
rows+=("title music missing|sound/poppy.wav|missing|stretch|title-silent")

# --- running a row ------------------------------------------------------------------------
# Row N keeps everything in $E2E_TMP/row-N: data/ (the damaged copy), game.err, frames.log,
# sound.wav, tour.out, and result (lines KEY=VALUE).

# Takes a screenshot of WINDOW as ARTIFACTS/bad-data-NAME.png and prints the path.
screenshot() {
    local window=$1 path="$E2E_ARTIFACTS/bad-data-$2.png"
    e2e_window_picture "$window" "$path" 2>/dev/null || return 1
    echo "$path"
}
# Counts the pixels brighter than 4% grey inside GEOMETRY (WxH+X+Y) of a picture.
lit_pixels() {
    convert "$1" -crop "$2" +repage -alpha off -colorspace Gray -threshold 4% \
        -format '%[fx:round(mean*w*h)]' info:
}
slug() { tr ' ' '-' <<<"$1" | tr -cd 'a-z0-9-'; }

# Waits until the game PID has presented frame FRAME (its log LOG); fails (returns 1) when the
# game ends first or after $E2E_HANG_SECONDS.
wait_frame() {
    local pid=$1 log=$2 frame=$3 deadline=$((SECONDS + E2E_HANG_SECONDS))
    while e2e_read_log "$log" && ((E2E_LOG_FRAME < frame)); do
        kill -0 "$pid" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
}
# The window of the game PID, once it is there: the first line of its frame log LOG.
window_of() {
    local pid=$1 log=$2 deadline=$((SECONDS + E2E_HANG_SECONDS))
    until [[ "$(head -n 1 "$log" 2>/dev/null)" == "window "* ]]; do
        kill -0 "$pid" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
    head -n 1 "$log" | awk '{ print $2 }'
}

# Each game on the display has a place of its own, so that no window covers another: the
# left and right columns of a 1920 x 1440 screen, three rows each. SFML opens a new window in
# the middle column, which no game keeps (the Area tour's window stays there).
place_x=(0 1280 0 1280 0 1280)
place_y=(0 0 480 480 960 960)
# Four at a time: each game runs its frames as fast as it can between its waits.
parallel=4

# Runs row N in the background: prepares its folder, plays it, writes its result and judges
# it (into "problems", empty when it passed). Arguments: N NAME FILES KIND SCRIPT CHECKS
run_row() {
    local n=$1 name=$2 files=$3 kind=$4 script=$5 checks=$6
    local dir="$E2E_TMP/row-$n" tag window file status pid place input frame wav listens=no
    set +e # every step below is judged from the result it writes
    tag=$(slug "$name")
    # Only the rows whose checks listen to the sound wait for seconds of it; the others (the
    # pictures) play their frames as fast as the game makes them.
    [[ " $checks " =~ \ (intact|silent|title-silent)\  ]] && listens=yes
    mkdir -p "$dir"
    cp -r "$E2E_DATA" "$dir/data"
    if [[ "$files" != - ]]; then
        for file in $files; do damage "$kind" "$file" "$dir/data"; done
    fi
    wav="$dir/sound.wav"
    mkfifo "$dir/input"
    {
        # A free place (at most $parallel rows run at once).
        for place in "${!place_x[@]}"; do mkdir "$E2E_TMP/place-$place" 2>/dev/null && break; done
        e2e_sound_capture "$wav"
        (cd "$dir/data" && exec env "${E2E_SOUND[@]}" \
            BRAMBLEWARD_INPUT_SCRIPT="$dir/input" BRAMBLEWARD_LIMITER=none \
            BRAMBLEWARD_FRAME_LOG="$dir/frames.log" "$E2E_GAME") >"$dir/game.out" \
            2>"$dir/game.err" &
        pid=$!
        echo "$pid" >"$dir/game.pid"
        # Opened for reading too, so that this never waits for the game (which opens it before
        # its window); closing it ends the game's script.
        exec {input}<>"$dir/input"
        frame=0
        # Sends the script lines given (each "EVENTS HELD COUNT") and waits until the game has
        # presented their frames; it then waits for the next line, showing the last frame.
        play() {
            local line
            for line in "$@"; do
                echo "$line" >&"$input"
                frame=$((frame + ${line##* }))
            done
            wait_frame "$pid" "$dir/frames.log" "$frame"
        }
        if ! window=$(window_of "$pid" "$dir/frames.log"); then
            echo "failure=no window appeared"
        else
            xdotool windowmove --sync "$window" "${place_x[place]}" "${place_y[place]}" 2>/dev/null
            if [[ "$kind" == huge ]]; then
                # The start-up found the picture too large from its header and said so.
                grep -q 'larger than the largest texture' "$dir/game.err" && echo "refused=yes"
            fi
            if ! play "- - $title_frames"; then
                echo "failure=the title's $title_frames frames were not presented"
            else
                echo "title=$(screenshot "$window" "$tag-title")"
                # A second of the title screen's sound, the game waiting on it (in a row that
                # listens to it).
                if [[ "$listens" == yes ]]; then
                    e2e_wait_sound "$wav" "$(awk -v t="$(e2e_captured_seconds "$wav")" 'BEGIN { print t + 1 }')" ||
                        echo "failure=no second of sound was captured on the title screen"
                fi
                echo "title_sound=$(e2e_captured_seconds "$wav")"
                if play "key:Space - 1" "- XRD $((story_frames / 4))" "- XR $((story_frames / 4))" \
                    "- XLU $((story_frames / 4))" "- XL $((story_frames / 4))"; then
                    [[ "$(e2e_state "$dir/frames.log")" == 8 ]] && echo "story=yes"
                    echo "story_shot=$(screenshot "$window" "$tag-story")"
                    # A second of the story's sound: the bolts still ringing, the music on.
                    if [[ "$listens" == yes ]]; then
                        e2e_wait_sound "$wav" "$(awk -v t="$(result_of "$dir" title_sound)" 'BEGIN { print t + 1 }')" ||
                            echo "failure=no second of sound was captured in the story"
                    fi
                    if [[ "$script" == long ]]; then
                        if play "- X $play_frames"; then
                            # Play, its wave's end or the boss (the story is over).
                            [[ " 10 11 12 " == *" $(e2e_state "$dir/frames.log") "* ]] && echo "play=yes"
                            echo "play_shot=$(screenshot "$window" "$tag-play")"
                        fi
                    fi
                fi
            fi
        fi
        echo "key:Escape - 1" >&"$input"
        exec {input}>&-
        # The game ends at Escape, or at the end of its script should a step above have failed.
        for _ in $(seq $((E2E_HANG_SECONDS * 10))); do
            kill -0 "$pid" 2>/dev/null || break
            e2e_pause 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "failure=still running $E2E_HANG_SECONDS s after Escape"
            kill -9 "$pid" 2>/dev/null
        fi
        status=0
        wait "$pid" || status=$?
        rm -f "$dir/game.pid"
        echo "status=$status"
        echo "frames=$(e2e_frame "$dir/frames.log")"
        rmdir "$E2E_TMP/place-$place"
        # Every Area's pictures from the same damaged folder (not for the one 20000 x 20000
        # title, read by the game itself). Its window stays in the middle column.
        if [[ "$kind" != huge && "$files" != - ]]; then
            status=0
            e2e_sound_capture "$dir/tour.wav"
            (cd "$dir/data" && exec env "${E2E_SOUND[@]}" \
                timeout "$E2E_HANG_SECONDS" "$BRAMBLEWARD_AREA_TOUR") >"$dir/tour.out" 2>"$dir/tour.err" ||
                status=$?
            echo "tour_status=$status"
        fi
        e2e_sound_capture_stop
    } >"$dir/result.part" 2>"$dir/driver.err"
    mv "$dir/result.part" "$dir/result"
    judge_row "$n" "$name" "$files" "$kind" "$script" "$checks" >"$dir/problems" 2>&1
}

# The value of KEY in the result (written so far) of the row in DIR.
result_of() {
    local file
    for file in "$1/result" "$1/result.part"; do
        if [[ -f "$file" ]]; then
            sed -n "s/^$2=//p" "$file" | tail -n 1
            return 0
        fi
    done
}
# The value of KEY in row N's result.
result() { result_of "$E2E_TMP/row-$1" "$2"; }

row_pids=()
# Stops what still runs: the rows and their games (a game's pid file is there only while its
# row has not yet collected it).
stop_all() {
    local pid file
    for pid in "${row_pids[@]}"; do kill "$pid" 2>/dev/null; done
    for file in "$E2E_TMP"/row-*/game.pid; do
        [[ -f "$file" ]] && kill -9 "$(cat "$file")" 2>/dev/null
    done
    for pid in "${row_pids[@]}"; do wait "$pid" 2>/dev/null; done
    return 0
}
trap 'stop_all || true; e2e_cleanup' EXIT

# Runs the rows numbered in the arguments, at most $parallel at a time, and waits for them.
run_rows() {
    local n running pid
    for n in "$@"; do
        while true; do
            running=0
            for pid in "${row_pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
            ((running < parallel)) && break
            e2e_pause 0.2
        done
        IFS='|' read -r name files kind script checks <<<"${table[n]}"
        run_row "$n" "$name" "$files" "$kind" "$script" "$checks" &
        row_pids+=($!)
    done
    for pid in "${row_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    row_pids=()
}

# --- judging a row ------------------------------------------------------------------------
# Prints the row's problems, one a line; nothing when it passed. CHECKS as in the table.
judge_row() {
    local n=$1 name=$2 files=$3 kind=$4 script=$5 checks=$6
    local dir="$E2E_TMP/row-$n" value frames file err shot max rms lines capture check least
    [[ -f "$dir/result" ]] || { echo "the row did not finish"; return; }
    value=$(result "$n" failure)
    [[ -n "$value" ]] && echo "$value"
    value=$(result "$n" status)
    [[ "$value" == 0 ]] || echo "exit status $value, expected 0"
    [[ "$(result "$n" story)" == yes ]] || echo "Space did not start the story"
    [[ "$kind" == huge && "$(result "$n" refused)" != yes ]] &&
        echo "the game had not refused the picture when its window opened"
    # Every frame of the script, the last one Escape's.
    least=$((title_frames + 1 + story_frames + 1))
    [[ "$script" == long ]] && least=$((least + play_frames))
    frames=$(result "$n" frames)
    [[ "$frames" == "$least" ]] || echo "${frames:-no} frames presented, expected $least"
    [[ "$script" == long && "$(result "$n" play)" != yes ]] && echo "the game was not in play after the story"
    if [[ "$kind" != huge && "$files" != - ]]; then
        value=$(result "$n" tour_status)
        [[ "$value" == 0 ]] || echo "the Area tour ended with status $value"
        grep -q '^DONE' "$dir/tour.out" 2>/dev/null || echo "the Area tour did not load every Area"
    fi
    err="$dir/game.err"
    shot=$(result "$n" story_shot)
    if [[ "$checks" != - && ! -f "$shot" ]]; then
        echo "no screenshot of the story to check"
        checks=
    fi
    for check in $checks; do
        case "$check" in
        intact)
            grep -q 'Failed to' "$err" && echo "SFML could not load the intact pack: $(grep -m 1 'Failed to' "$err")"
            shot=$(result "$n" story_shot)
            value=$(lit_pixels "$shot" 560x120+80+0)
            ((value >= 200)) || echo "only $value lit pixels of text in the HUD band"
            value=$(lit_pixels "$shot" 640x240+0+120)
            ((value >= 76800)) || echo "only $value lit pixels in the field"
            value=$(e2e_deviation "$(result "$n" title)")
            e2e_greater "$value" 0.05 || echo "no title picture on the title screen (deviation $value)"
            # The title screen's stretch of the capture holds the music.
            rms=$(e2e_rms_of "$dir/sound.wav" 0 "$(result "$n" title_sound)")
            e2e_greater "${rms:-0}" 0.001 || echo "the title screen is silent (RMS amplitude ${rms:-none})"
            ;;
        title-silent)
            # The capture up to Space is the title screen's; after it, the story's, with X held
            # (and no music).
            title=$(result "$n" title_sound)
            max=$(e2e_max_of "$dir/sound.wav" 0 "$title")
            [[ "$max" == 0.000000 ]] || echo "the title screen is not silent (largest amplitude ${max:-none} in its ${title} s)"
            rms=$(e2e_rms_of "$dir/sound.wav" "$title")
            e2e_greater "${rms:-0}" 0.001 || echo "no bolts heard in the story (RMS amplitude ${rms:-none})"
            ;;
        no-text)
            # In the story the life icons (x 6..150, y 6..21) are the only pictures above the
            # field; everything else there is text. (In play an enemy's shot may fly there.)
            value=$(lit_pixels "$shot" 480x120+160+0)
            ((value == 0)) || echo "$value lit pixels of text in the HUD band of $shot"
            value=$(lit_pixels "$shot" 160x96+0+24)
            ((value == 0)) || echo "$value lit pixels of text below the life icons in $shot"
            ;;
        silent)
            # The game's title, story and (in a long run) play, and the tour's music of every
            # Area and the closing scene.
            for capture in "$dir/sound.wav" "$dir/tour.wav"; do
                [[ -s "$capture" ]] || { echo "nothing was captured in $capture"; continue; }
                max=$(e2e_max_of "$capture" 0)
                [[ "$max" == 0.000000 ]] || echo "$capture is not silent (largest amplitude ${max:-none})"
            done
            ;;
        no-pictures)
            shot=$(result "$n" story_shot)
            value=$(lit_pixels "$shot" 150x18+4+4)
            ((value == 0)) || echo "$value lit pixels where the life icons would be"
            value=$(lit_pixels "$shot" 640x240+0+120)
            ((value < 15360)) || echo "$value lit pixels in the field: a picture is drawn"
            ;;
        blank-title)
            grep -q 'images/title.png is 20000 x 20000, larger than the largest texture' "$err" ||
                echo "the game did not say the picture is too large"
            value=$(e2e_deviation "$(result "$n" title)")
            e2e_greater 0.01 "$value" || echo "the title screen is not blank (deviation $value)"
            ;;
        esac
    done
    # SFML names the file it could not load (in its own words, which differ between its
    # versions). Pictures are read by the game (Area 1's) or by the tour; the font and the
    # sounds by the game at start-up.
    [[ "$files" == - ]] && return
    for file in $files; do
        case "$file:$kind" in
        *.png:too-wide | *.png:huge | *.wav:half | "$font:wrong-kind") continue ;; # not named
        esac
        if ! grep -qF "$file" "$err" && ! grep -qF "$file" "$dir/tour.err" 2>/dev/null; then
            echo "SFML did not name $file on standard error"
        fi
    done
    case "$kind" in
    too-wide)
        # Once for each picture, by the game or the tour (Area 1's by both).
        local expected
        expected=$(wc -w <<<"$files")
        lines=$(cat "$err" "$dir/tour.err" 2>/dev/null | grep -c 'is 40000 x 8, larger than the largest texture' || true)
        ((lines >= expected)) || echo "said $lines times that a picture is too large, expected $expected"
        ;;
    wrong-kind)
        [[ " $files " == *" $font "* ]] && ! grep -q 'Failed to set bitmap font size' "$err" &&
            echo "SFML did not say the bitmap font has no size 30"
        ;;
    esac
    return 0
}

# --- the run ------------------------------------------------------------------------------
e2e_start_display 1920x1440x24

# BRAMBLEWARD_BAD_DATA_ROWS=PATTERN runs only the rows whose names match it (grep -E), for a
# closer look at a few.
if [[ -n "${BRAMBLEWARD_BAD_DATA_ROWS:-}" ]]; then
    mapfile -t rows < <(printf '%s\n' "${rows[@]}" | grep -E "^[^|]*(${BRAMBLEWARD_BAD_DATA_ROWS})[^|]*\|")
    ((${#rows[@]})) || e2e_fail "no row matches \"$BRAMBLEWARD_BAD_DATA_ROWS\""
fi
table=("${rows[@]}")
order=()
# The longest rows first: the long ones and the large title.
for n in "${!table[@]}"; do
    IFS='|' read -r name files kind script checks <<<"${table[n]}"
    [[ "$script" == long || "$kind" == huge ]] && order+=("$n")
done
for n in "${!table[@]}"; do
    IFS='|' read -r name files kind script checks <<<"${table[n]}"
    [[ "$script" == long || "$kind" == huge ]] || order+=("$n")
done
run_rows "${order[@]}"

failed=()
printf '%-34s %6s %8s %s\n' row frames title-s result
for n in "${!table[@]}"; do
    IFS='|' read -r name files kind script checks <<<"${table[n]}"
    problems=$(cat "$E2E_TMP/row-$n/problems" 2>/dev/null || echo "the row did not finish")
    frames=$(result "$n" frames)
    verdict=ok
    [[ -n "$problems" ]] && verdict=FAILED
    printf '%-34s %6s %8s %s\n' "$name" "$frames" "$(result "$n" title_sound)" "$verdict"
    if [[ -n "$problems" ]]; then
        while IFS= read -r line; do echo "    $line"; done <<<"$problems"
        failed+=("$n")
        cp -r "$E2E_TMP/row-$n" "$E2E_ARTIFACTS/bad-data-row-$(slug "$name")" 2>/dev/null || true
    fi
done

# Every file against every damage: "game" where SFML named the file on the game's standard
# error, "tour" where only on the Area tour's, "ran" where it names no file for that damage
# (the game ran on all the same), FAILED where the row failed.
declare -A row_of=()
for n in "${!table[@]}"; do
    IFS='|' read -r name files kind script checks <<<"${table[n]}"
    [[ "$files" == - ]] && continue
    for file in $files; do row_of["$file:$kind"]=$n; done
done
all_kinds=(missing empty half random wrong-kind too-wide huge)
printf '%-22s' file
printf ' %-10s' "${all_kinds[@]}"
printf '\n'
for file in "$font" "${sounds[@]}" "${pictures[@]}"; do
    printf '%-22s' "$file"
    for kind in "${all_kinds[@]}"; do
        n=${row_of["$file:$kind"]:-}
        if [[ -z "$n" ]]; then
            cell=.
        elif [[ -s "$E2E_TMP/row-$n/problems" ]]; then
            cell=FAILED
        elif grep -qF "\"$file\"" "$E2E_TMP/row-$n/game.err"; then
            cell=game
        elif grep -qF "\"$file\"" "$E2E_TMP/row-$n/tour.err" 2>/dev/null; then
            cell=tour
        else
            cell=ran
        fi
        printf ' %-10s' "$cell"
    done
    printf '\n'
done

# Which pictures the game itself read in its stretch, and which only the tour reached.
for n in "${!table[@]}"; do
    [[ "${table[n]}" == "pictures missing|"* || "${table[n]}" == "every file missing|"* ]] && break
done
read_by_game=$(grep -o '"images/[^"]*"' "$E2E_TMP/row-$n/game.err" 2>/dev/null | tr -d '"' |
    sort -u || true)
echo "pictures the game read itself (the title and Area 1's):" "$(tr '\n' ' ' <<<"$read_by_game")"
echo "pictures read only on the Area tour:" \
    "$(printf '%s\n' "${pictures[@]}" | grep -vxF "$read_by_game" | tr '\n' ' ' || true)"

if ((${#failed[@]})); then
    # Name the files: each damaged file of a failed row of several files, alone. A file alone
    # is held to what every run must do (its exit, its frames, SFML naming it); the row's own
    # checks (no text, silence ...) need all of the row's files damaged.
    culprits=()
    for n in "${failed[@]}"; do
        IFS='|' read -r name files kind script checks <<<"${table[n]}"
        [[ "$files" == - || "$files" != *" "* ]] && continue
        solo=()
        for file in $files; do
            table+=("$file $kind|$file|$kind|$script|-")
            solo+=($((${#table[@]} - 1)))
        done
        echo "row \"$name\" failed: running each of its files damaged alone"
        run_rows "${solo[@]}"
        for i in "${solo[@]}"; do
            IFS='|' read -r sname sfiles skind _ <<<"${table[i]}"
            problems=$(cat "$E2E_TMP/row-$i/problems" 2>/dev/null || echo "the row did not finish")
            if [[ -n "$problems" ]]; then
                culprits+=("$sfiles $skind: $(head -n 1 <<<"$problems")")
                cp -r "$E2E_TMP/row-$i" "$E2E_ARTIFACTS/bad-data-row-$(slug "$sname")" 2>/dev/null || true
            fi
        done
        ((${#culprits[@]})) ||
            echo "row \"$name\": no file of it fails alone; its failure needs its files damaged together" >&2
    done
    if ((${#culprits[@]})); then
        printf 'fails with this file damaged alone: %s\n' "${culprits[@]}" >&2
    fi
    e2e_fail "${#failed[@]} rows failed (see above); $(elapsed) s"
fi
e2e_pass "every file of the pack missing, empty, halved, random, of the wrong kind and (pictures)" \
    "too large: the game ran on and quit with status 0 each time; $(elapsed) s"
