#!/usr/bin/env bash
# A window manager restoring a minimised window sets the window's state back before it maps
# the window's frame, and the game may look in between: its window is not viewable then,
# though nothing says it is hidden any more, and mapping the frame afterwards tells the window
# itself nothing of its map state. Here those steps are taken one at a time by a stand-in
# window manager (brambleward-desktop frame), the game left to look after each, in the first
# story with the keys reaching the game:
#   - minimised (the state hidden, the frame unmapped): the game pauses and rests;
#   - the state set back alone, then the frame mapped: the game draws again, "PAUSED" over a
#     still field (a hidden game draws nothing, so only a game that saw itself shown again
#     can show that);
#   - P resumes the story, Escape quits with status 0.
# The screenshots are kept in the artifacts folder as restore-order-*.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/field_lib.sh"
desktop=${BRAMBLEWARD_DESKTOP:-}
[[ -x "$desktop" ]] || e2e_fail "BRAMBLEWARD_DESKTOP does not name the brambleward-desktop tool"

frame_pid=
stop_frame() {
    e2e_end "$frame_pid"
    frame_pid=
}
trap 'stop_frame || true; e2e_cleanup' EXIT

e2e_start_display
e2e_start_game
e2e_wait_window
# No window manager: the keys go where the pointer is.
xdotool mousemove --window "$E2E_WINDOW" 320 240 || e2e_fail "could not move the pointer"
e2e_wait_frame 30
e2e_key space
e2e_wait_state 8 # the story

coproc FRAME { exec "$desktop" frame "$E2E_WINDOW" 2>&1; }
frame_pid=$FRAME_PID
step() {
    local said=
    [[ -z "$1" ]] || echo "$1" >&"${FRAME[1]}"
    read -r -t 10 -u "${FRAME[0]}" said || true
    [[ "$said" == "$2" ]] || e2e_fail "brambleward-desktop frame: \"$2\" expected after" \
        "\"${1:-the start}\", not \"$said\""
}
step "" framed
e2e_wait_frames 10
before=$(e2e_screenshot restore-order-story)
paused_text "$before" && e2e_fail "the story shows PAUSED before the window was hidden: $before"

step hide done
e2e_wait_state 15 # paused
e2e_wait_frames 30
step state-shown done
e2e_wait_frames 30 # the game has looked at its window since
step map done
forget_screens
restored=$(poll restore-order-restored 10 "no still field under PAUSED after the frame was mapped" is_frozen)

stop_frame
e2e_key p
forget_screens
poll restore-order-resumed 10 "P did not resume the story after the restore" moving >/dev/null
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
e2e_pass "minimised, the game paused; its state set back before its frame was mapped, it" \
    "showed PAUSED over a still field once the frame was: $restored; P resumed; status 0"
