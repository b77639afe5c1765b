#!/usr/bin/env bash
# The real game played with real keys, during the first story (the heroine can move and fire
# there, and no enemy comes in to get in the way):
#   - after Space, Ivette is drawn at her start (40, 128), that is at (40, 248) in the window;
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

# 2. Fire: bolts fly out to her right.
hold x
wait_in_story "bolts in flight while X was held" bolts_flying
firing=$(poll keys-firing 10 "no bolts to the right of Ivette while X was held" shots_out)
bolts=$(colour_count "$firing" "$shot_band" "$bolt_orange")

# 3. Move right and down (firing on): she ends in the bottom-right corner of the field.
hold Right Down
wait_in_story "Ivette in the field's corner ($corner_place) while Right and Down were held" \
    ivette_at "$corner_place"
release_keys

# 4. Pause: the same picture twice in a row, with PAUSED in the middle; Ivette is drawn in the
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

# 5. Resume: the field scrolls again (its band changes between two screenshots).
e2e_key p
forget_screens
resumed=$(poll keys-resumed 10 "the field did not move again after the second P" moving)

# 6. Quit.
e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
e2e_pass "start, $bolts bolt pixels while firing, moved to the corner, paused and resumed, exit 0;" \
    "screenshots $start $firing $paused $resumed"
