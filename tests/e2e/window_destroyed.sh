#!/usr/bin/env bash
# The game's window destroyed by another program, and its connection to the X server closed
# by another program, while the X server runs on:
#   - destroyed (XDestroyWindow from another client, as xdotool's windowclose, a kill tool or
#     a misbehaving window manager does), on the title and in the story: the game ends as on
#     its close request, with status 0 and one line of its own, no X error report;
#   - its connection closed (XKillClient, as xkill or xdotool's windowkill does): the game
#     ends with status 1 and one line saying the display closed its connection, not that the
#     X server went away.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# The game's standard error but for the line that it has no sound device.
said() { grep -v 'no audio device' "$E2E_TMP/game.err" || true; }

e2e_start_display

for state in 0 8; do
    e2e_start_game
    e2e_wait_window
    e2e_wait_frame 30
    if ((state == 8)); then
        e2e_key space
        e2e_wait_state 8
    fi
    xdotool windowclose "$E2E_WINDOW"
    e2e_wait_exit 10
    e2e_expect_status 0
    [[ "$(said)" == "brambleward: another program destroyed the game's window; the game ends" ]] ||
        e2e_fail "destroyed in state $state, the game said: $(said | head -n 6)"
    echo "destroyed in state $state: status 0, one line"
done

e2e_start_game
e2e_wait_window
e2e_wait_frame 30
xdotool windowkill "$E2E_WINDOW"
e2e_wait_exit 10
e2e_expect_status 1
[[ "$(said)" =~ ^brambleward:\ the\ display\ \".*\"\ closed\ the\ game\'s\ connection\ .*$ &&
    "$(said | grep -c '')" == 1 ]] ||
    e2e_fail "with its connection closed, the game said: $(said | head -n 6)"
e2e_pass "a window destroyed from outside ends the game with status 0 and its own line;" \
    "a connection closed from outside with status 1 and: $(said)"
