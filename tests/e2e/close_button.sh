#!/usr/bin/env bash
# The window's close button quits from any state with exit status 0: a close request, as a
# window manager sends it, on the title screen, in the story and on the pause screen.
# BRAMBLEWARD_SEND_CLOSE names the little X client that sends the request.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -x "${BRAMBLEWARD_SEND_CLOSE:-}" ]] || e2e_fail "BRAMBLEWARD_SEND_CLOSE is not set"

e2e_start_display
# Each case: its name and the keys pressed before the close request.
cases=(
    "title|"
    "story|space"
    "paused|space p"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name keys <<<"$entry"
    e2e_start_game
    e2e_wait_window
    e2e_wait_frame 30 # the title screen
    for key in $keys; do
        e2e_key "$key"
        case "$key" in
        space) e2e_wait_state 8 ;; # the story
        p) e2e_wait_state 15 ;;    # paused
        esac
    done
    "$BRAMBLEWARD_SEND_CLOSE" "$E2E_WINDOW" || e2e_fail "$name: could not send the close request"
    e2e_wait_exit 60
    e2e_expect_status 0
    echo "$name: the close request ended the game with status 0"
done
e2e_pass "the close request quits with status 0 on the title, in the story and paused"
