#!/usr/bin/env bash
# The real game played with real keys, during the first story (the heroine can move and fire
# there, and no enemy comes in to get in the way):
#   - after Space, Ivette is drawn at her start (40, 128), that is at (40, 248) in the window;
#   - 30 quick taps of Right, each pressed and released at once between two frames, move her
#     a step each: one frame of Right a tap, no more and no less;
#   - holding X sends her shots (orange bolts) to the right of her along her row;
#   - holding Right and Down brings her to the field's bottom-right corner (611, 211), and she
#     is gone from her start;
#   - P freezes the field under "PAUSED" (white, centred on row 240); P again resumes it;
#   - Escape quits with exit status 0.
# Held keys go through XTEST (the game reads the keyboard's state while its window has the
# focus: here no window manager sets one, and the keys go to the window under the pointer),
# presses to the window.
# Every wait polls screenshots or the game's frame log for what it expects, up to a generous
# limit, and never judges how long it took; while the game runs it mostly waits on the log,
# which answers at once (field_lib.sh says why that matters).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

source "$(dirname "${BASH_SOURCE[0]}")/field_lib.sh"
trap 'release_keys; e2e_cleanup' EXIT

e2e_start_display
e2e_start_game
e2e_wait_window
e2e_wait_frame 30 # the title screen
e2e_key space
wait_story_start

# 1. The heroine at her start (she blinks for the first 180 frames: polling finds her).
start=$(poll keys-start 15 "Ivette is not drawn at her start (40, 248) after Space" at_start)
before=$(colour_count "$start" "$shot_band" "$bolt_orange")
((before < 32)) || e2e_fail "the field shows $before bolt pixels before X was held"

# 2. Taps: Right pressed and released at once (XTEST, no pause between the two), 30 times, two
# frames apart. Each tap moves her in exactly one frame, by her step; after the last she stands.
first_tap=$(e2e_frame)
for _ in $(seq 30); do
    xdotool key --delay 0 Right || e2e_fail "could not tap Right"
    e2e_wait_frames 2
done
e2e_wait_frames 30
last_tap=$(e2e_frame)
still_story "the taps of Right"
# The frames after FIRST up to LAST in which she moved, the shortest and the longest step she
# made in one of them (the log's places are rounded to a tenth), and where she ended:
# "FRAMES SHORTEST LONGEST X Y". A step other than straight to the right counts as none (0).
read -r tap_frames shortest longest tap_x tap_y < <(awk -v first="$first_tap" -v last="$last_tap" '
    NF == 6 && $1 >= first && $1 <= last {
        if (seen && ($4 != x || $5 != y)) {
            step = ($5 == y && $4 > x) ? $4 - x : 0
            if (!moved || step < low) low = step
            if (!moved || step > high) high = step
            moved++
        }
        seen = 1; x = $4; y = $5 }
    END { printf "%d %.1f %.1f %s %s\n", moved, low, high, x, y }' "$E2E_FRAME_LOG")
one_step_a_tap() {
    ((tap_frames == 30)) && e2e_greater "$shortest" 0 &&
        ! e2e_greater "$(awk -v a="$longest" -v b="$shortest" 'BEGIN { print a - b }')" 0.15
}
one_step_a_tap || e2e_fail "30 taps of Right moved Ivette in $tap_frames frames (steps of $shortest to" \
        "$longest px) to ($tap_x, $tap_y), from her start ($start_place); one step right a tap" \
        "was due"
tapped=$(awk -v x="$tap_x" 'BEGIN { printf "%.1f", x - 40 }')

# 3. Fire: bolts fly out to her right.
hold x
wait_in_story "bolts in flight while X was held" bolts_flying
firing=$(poll keys-firing 10 "no bolts to the right of Ivette while X was held" shots_out)
bolts=$(colour_count "$firing" "$shot_band" "$bolt_orange")

# 4. Move right and down (firing on): she ends in the bottom-right corner of the field.
hold Right Down
wait_in_story "Ivette in the field's corner ($corner_place) while Right and Down were held" \
    ivette_at "$corner_place"
release_keys

# 5. Pause: the same picture twice in a row, with PAUSED in the middle; Ivette is drawn in the
# corner, (611, 331) in the window, and gone from her start.
e2e_key p
e2e_wait_state 15
still_story "the walk to the corner"
forget_screens
paused=$(poll keys-paused 10 "no still field under PAUSED after P" is_frozen)
left_start=$(e2e_sprite_mismatch "$paused" "$heroine" 40 248)
e2e_greater "$left_start" 0.5 || e2e_fail "Ivette is still drawn at her start (mismatch $left_start)"
# Still frozen a second (60 frames) later.
e2e_wait_frames 60
still=$(e2e_screenshot keys-paused-later)
difference=$(e2e_rmse "$paused" "$still")
e2e_greater "$difference" 0 && e2e_fail "the field moved while paused (RMSE $difference)"
in_corner "$paused" || e2e_fail "Ivette is not drawn in the corner in the pause picture"

# 6. Resume: the field scrolls again (its band changes between two screenshots).
e2e_key p
forget_screens
resumed=$(poll keys-resumed 10 "the field did not move again after the second P" moving)

# 7. Quit.
e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
e2e_pass "start, 30 taps of Right moved her $tapped px, $bolts bolt pixels while firing, moved to the corner, paused and resumed, exit 0;" \
    "screenshots $start $firing $paused $resumed"
