#!/usr/bin/env bash
# Screenshots of the real drawing of every Area: the title, Area 1's story, each Area in play
# and in its boss fight, and the closing scene with its last lines and credits.
# brambleward-snapshots (a test tool, tests/e2e/snapshots.cpp) runs the game's frames with the
# autoplay player's keys at full speed in a real window and stops at each of these moments;
# this script photographs the window with `import` and checks each picture for what must be in
# it:
#   - every picture is 640 x 480 and not black;
#   - the HUD's score, in its yellow-green, on every field picture;
#   - the field band (rows 120..359) differs between any two Areas: each has its background;
#   - in each boss fight the Area's own boss picture is drawn where the game says the boss
#     is, and it was not there in the same Area's play picture;
#   - the ticker text of the closing scene;
#   - Area 1's longest story line and the ending's last lines and credits lie inside the window.
# Usage: area_snapshots.sh SNAPSHOTS DATA_DIR ARTIFACTS_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# The boss picture of each Area, 1..5.
bosses=(- phboss yetti slimeboss pendleton monolith)
for area in 1 2 3 4 5; do
    [[ -f "$E2E_DATA/images/${bosses[area]}.png" ]] ||
        e2e_fail "the data pack has no images/${bosses[area]}.png"
done

e2e_start_display
mkfifo "$E2E_TMP/to-tool" "$E2E_TMP/from-tool"
# No audio device: the whole game must run silently, saying so once, with none of the
# library's complaints about each sound operation.
e2e_no_sound_device
(cd "$E2E_DATA" && exec env "${E2E_NO_SOUND[@]}" "$E2E_GAME") \
    <"$E2E_TMP/to-tool" >"$E2E_TMP/from-tool" \
    2>"$E2E_TMP/game.err" &
E2E_GAME_PID=$!
exec 5>"$E2E_TMP/to-tool" 6<"$E2E_TMP/from-tool"
e2e_wait_window

declare -A shots=() boss_x=()
done_line=
while true; do
    # The whole run takes well under a minute; the limit only stops a hung tool.
    if ! IFS= read -r -t 100 line <&6; then
        e2e_fail "the snapshot tool stopped answering (last line: ${line:-none})"
    fi
    echo "$line"
    case "$line" in
    SHOT\ *)
        name=$(awk '{ print $2 }' <<<"$line")
        shots[$name]=$(e2e_screenshot "$name")
        boss_x[$name]=$(sed -n 's/.* boss_x=\([-0-9.]*\).*/\1/p' <<<"$line")
        echo >&5
        ;;
    DONE*)
        done_line=$line
        break
        ;;
    FAIL* | STOPPED*) e2e_fail "the snapshot tool: $line" ;;
    esac
done
exec 5>&-
e2e_wait_exit 20
e2e_expect_status 0
exec 6<&-

# The centred messages photographed, with the height in rows of each from its top at row 245.
declare -A message_rows=([area1-story]=35 [ending-safe]=35 [ending-credits]=100
    [ending-thanks]=140 [ending-thanks-for-playing]=35)
messages=(area1-story ending-safe ending-credits ending-thanks ending-thanks-for-playing)
expected=(title ending "${messages[@]}")
for area in 1 2 3 4 5; do expected+=("area$area-play" "area$area-boss"); done
for name in "${expected[@]}"; do
    picture=${shots[$name]:-}
    [[ -n "$picture" ]] || e2e_fail "no $name screenshot was taken"
    [[ $(e2e_image_size "$picture") == 640x480 ]] ||
        e2e_fail "$name is $(e2e_image_size "$picture"), expected 640x480"
    mean=$(e2e_mean "$picture")
    e2e_greater "$mean" 0.05 || e2e_fail "$name is (nearly) black: mean brightness $mean"
    if [[ "$name" != title ]]; then
        # "Score: N" at (400, 6) in rgb(200, 240, 0).
        share=$(e2e_colour_share "$picture" 240x44+400+0 'rgb(200,240,0)')
        e2e_greater "$share" 0.02 || e2e_fail "$name: no score text (its colour's share $share)"
    fi
    echo "$name: mean brightness $mean"
done

# The RMSE (0..1) between the same region of two pictures.
region_rmse() {
    compare -metric RMSE <(convert "$1" -crop "$3" +repage png:-) \
        <(convert "$2" -crop "$3" +repage png:-) null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

band=640x240+0+120
for a in 1 2 3 4 5; do
    for ((b = a + 1; b <= 5; b++)); do
        rmse=$(region_rmse "${shots[area$a-play]}" "${shots[area$b-play]}" "$band")
        e2e_greater "$rmse" 0.08 ||
            e2e_fail "the field of Area $a looks like Area $b's (RMSE $rmse in the band)"
    done
done
rmse=$(region_rmse "${shots[title]}" "${shots[area1-play]}" 640x480+0+0)
e2e_greater "$rmse" 0.08 || e2e_fail "the title looks like Area 1 in play (RMSE $rmse)"

for area in 1 2 3 4 5; do
    x=$(awk -v x="${boss_x[area$area-boss]}" 'BEGIN { printf "%d", x + 0.5 }')
    ((x >= 0 && x <= 576)) || e2e_fail "Area $area: the boss is at x $x, hardly inside the window"
    boss="$E2E_DATA/images/${bosses[area]}.png"
    # A boss at y -20 is drawn from row 100 (the field begins at row 120).
    in_fight=$(e2e_sprite_mismatch "${shots[area$area-boss]}" "$boss" "$x" 100)
    in_play=$(e2e_sprite_mismatch "${shots[area$area-play]}" "$boss" "$x" 100)
    echo "Area $area: boss ${bosses[area]} at x $x: mismatch $in_fight in the fight, $in_play in play"
    e2e_greater 0.25 "$in_fight" ||
        e2e_fail "Area $area: ${bosses[area]} is not drawn at x $x in the boss fight (mismatch $in_fight)"
    e2e_greater "$in_play" 0.5 ||
        e2e_fail "Area $area: the play picture already shows ${bosses[area]} (mismatch $in_play)"
done

# Each centred message (Area 1's longest story line, the ending's last lines and credits) lies
# whole inside the window: its white letters fill the middle of its first line, and none reach
# the outermost columns beside its lines (where the background has only specks of white).
for name in "${messages[@]}"; do
    middle=$(e2e_colour_share "${shots[$name]}" 240x36+200+244 white)
    e2e_greater "$middle" 0.05 || e2e_fail "$name: no message in the middle (share of white $middle)"
    rows=${message_rows[$name]}
    for strip in "8x$rows+0+245" "8x$rows+632+245"; do
        edge=$(e2e_colour_share "${shots[$name]}" "$strip" white)
        e2e_greater 0.03 "$edge" ||
            e2e_fail "$name: the message is cut at the window's edge (share of white $edge in $strip)"
    done
    echo "$name: the message lies inside the window"
done

# The closing scene's first line runs in from the right at row 240, in white.
ticker=$(e2e_colour_share "${shots[ending]}" 240x36+400+240 white)
e2e_greater "$ticker" 0.03 || e2e_fail "ending: no ticker text (share of white $ticker)"

# Silent, said once: the one line about sound, and no line of the libraries' repeated (an
# error for every sound operation would repeat thousands of times over a whole game).
said=$(grep -cxF "brambleward: no audio device; playing without sound" "$E2E_TMP/game.err" || true)
((said == 1)) || e2e_fail "\"no audio device\" said $said times, expected once"
repeated=$(sort "$E2E_TMP/game.err" | uniq -d | head -n 3)
[[ -z "$repeated" ]] || e2e_fail "lines repeated on standard error: $repeated"
echo "standard error of the whole game without an audio device: $(wc -l <"$E2E_TMP/game.err") lines"

e2e_pass "${#expected[@]} screenshots checked ($done_line) in $E2E_ARTIFACTS"
