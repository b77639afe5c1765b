#!/usr/bin/env bash
# The desktop's screen saver, asked through the session bus: the test runs on a session bus of
# its own (dbus-run-session), on the private display, under Openbox.
#   - with nobody owning org.freedesktop.ScreenSaver, and with no session bus at all, the game
#     plays its story as ever, saying nothing;
#   - with a stand-in owning the name (brambleward-screen-saver, which writes down each call),
#     the game, driven by an input script through title -> story -> play -> pause -> resume
#     and pause again in two frames running -> resume -> minimised -> restored -> quit, makes
#     exactly these calls, each UnInhibit giving back the cookie of the Inhibit before it:
#       title: nothing; story: Inhibit("Brambleward", ...); play: nothing; pause: UnInhibit;
#       resumed and paused at once while the stand-in keeps its answer back: Inhibit, the
#       frames going on meanwhile, then, once the answer has come, UnInhibit of its cookie;
#       resume: Inhibit; minimised: UnInhibit; restored: Inhibit; quit: UnInhibit.
if [[ -z "${BRAMBLEWARD_OWN_BUS:-}" ]]; then
    command -v dbus-run-session >/dev/null || {
        echo "FAIL [bus_screen_saver]: dbus-run-session is not installed" >&2
        exit 1
    }
    exec dbus-run-session -- env BRAMBLEWARD_OWN_BUS=1 bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/openbox_lib.sh"
standin=${BRAMBLEWARD_SCREEN_SAVER:-}
[[ -x "$standin" ]] || e2e_fail "BRAMBLEWARD_SCREEN_SAVER does not name the brambleward-screen-saver tool"
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || e2e_fail "dbus-run-session gave no session bus"

standin_pid=
stop_all() {
    e2e_end "$standin_pid"
    e2e_stop_openbox
}
trap 'stop_all || true; e2e_cleanup' EXIT

e2e_start_display
e2e_start_openbox

# What the game said on standard error, but for the line that it has no sound device.
said() { grep -v 'no audio device' "$E2E_TMP/game.err" || true; }

# 1. A story played with nobody owning the name, then with no session bus: nothing said.
for bus in "$DBUS_SESSION_BUS_ADDRESS" "unix:path=$E2E_TMP/no-bus"; do
    e2e_start_scripted_game BRAMBLEWARD_LIMITER=none DBUS_SESSION_BUS_ADDRESS="$bus"
    e2e_wait_window
    e2e_play "- - 5" "key:Space - 1" "- - 60"
    e2e_wait_state 8
    e2e_quit_scripted_game
    [[ -z "$(said)" ]] || e2e_fail "with the bus at $bus, the game said: $(said)"
done
echo "no owner of the name, no session bus: the story played, nothing said"

# 2. The stand-in owns the name.
calls="$E2E_TMP/calls.log"
"$standin" >"$calls" 2>"$E2E_TMP/standin.err" &
standin_pid=$!
standin_ready() { grep -q '^ready$' "$calls"; }
e2e_wait_until 10 "the stand-in did not take the name: $(cat "$E2E_TMP/standin.err")" standin_ready
# The calls so far, one a line, and a wait for the Nth.
calls_made() { grep -v -e '^ready$' -e '^#' "$calls" || true; }
has_calls() { (($(calls_made | wc -l) >= $1)); }
wait_calls() { e2e_wait_until 10 "the stand-in got $(calls_made | wc -l) calls, not $1: $(calls_made | tr '\n' ';')" has_calls "$1"; }

e2e_start_scripted_game BRAMBLEWARD_LIMITER=none
e2e_wait_window
e2e_play "- - 30"   # the title screen
e2e_play "key:Space - 1"
e2e_wait_state 8    # the story
wait_calls 1
e2e_play "- - 1300" # to play
e2e_wait_state 10
e2e_play "key:P - 1"
e2e_wait_state 15   # paused
wait_calls 2
# Resumed and paused again in two frames running, the stand-in keeping its answer to the
# Inhibit meanwhile: the frames go on, and the UnInhibit waits for the cookie.
kill -USR1 "$standin_pid"
e2e_wait_until 10 "the stand-in did not start keeping its answers" grep -q '^# holding answers' "$calls"
e2e_play "key:P - 1" "key:P - 1" "- - 30"
e2e_wait_state 15
wait_calls 3
(($(calls_made | wc -l) == 3)) || e2e_fail "an UnInhibit went out before its cookie came: $(tr '\n' ';' <"$calls")"
kill -USR2 "$standin_pid"
e2e_wait_until 10 "the stand-in did not send its answer" grep -q '^# answered 1$' "$calls"
e2e_play "- - 5"
wait_calls 4
e2e_play "key:P - 1" "- - 30"
e2e_wait_state 10   # resumed
wait_calls 5
xdotool windowminimize "$E2E_WINDOW" || e2e_fail "could not minimise the window"
e2e_wait_until 10 "the window was not minimised" has_map_state IsUnMapped
e2e_play "- - 30"
wait_calls 6
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || e2e_fail "could not restore the window"
e2e_wait_until 10 "the window was not restored" has_map_state IsViewable
e2e_play "- - 30"
wait_calls 7
e2e_quit_scripted_game
wait_calls 8
echo "the calls the stand-in got:"
calls_made | sed 's/^/  /'
expected="Inhibit Brambleward | Playing -> 1001
UnInhibit 1001 (held by Brambleward)
Inhibit Brambleward | Playing -> 1002
UnInhibit 1002 (held by Brambleward)
Inhibit Brambleward | Playing -> 1003
UnInhibit 1003 (held by Brambleward)
Inhibit Brambleward | Playing -> 1004
UnInhibit 1004 (held by Brambleward)"
[[ "$(calls_made)" == "$expected" ]] || e2e_fail "the calls were not those expected:
$expected"
[[ -z "$(said)" ]] || e2e_fail "the game said: $(said)"
e2e_pass "story, pause, resume, minimise, restore and quit each told the session bus's screen" \
    "saver, in order, with the right cookies; without an owner or a bus, nothing happened"
