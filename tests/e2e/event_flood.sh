#!/usr/bin/env bash
# A flood of window events (pointer motion over the window, queued far faster than 60 a
# second) must not hold back a key press: each frame drops the events the game does not act
# on. Taking one event per frame instead, the Escape below would wait some 25 seconds
# behind the motion.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

moves=1500
e2e_start_display
e2e_start_game
e2e_wait_window
sleep 0.5

commands=()
for ((i = 0; i < moves; i++)); do
    commands+=(mousemove --window "$E2E_WINDOW" $((20 + i % 600)) $((20 + (i * 7) % 440)))
done
xdotool "${commands[@]}"
e2e_key Escape
e2e_wait_exit 8
e2e_expect_status 0
e2e_pass "Escape after $moves pointer motions quit at once with status 0"
