# The game on a private virtual display, for the end-to-end tests (sourced, not run): the
# display (Xvfb), the game started on it with its frame log, the waits on that log, on its
# window, on a window manager and on its end, key presses, and the one-line verdicts. Sourced
# by lib.sh for tests/e2e/*.sh, and by scripts/windows/test for the Windows game under Wine.
#
# Set before sourcing: E2E_NAME (what the verdicts name), E2E_TMP (a scratch folder of the
# test's own; the game's standard error goes to E2E_TMP/game.err) and, for e2e_start_game,
# E2E_GAME (the game binary) and E2E_DATA (its data folder). E2E_HANG_SECONDS may be set too.
# shellcheck disable=SC2119,SC2120 # e2e_frame and e2e_state read another frame log if given one
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

E2E_XVFB_PID=
E2E_GAME_PID=
E2E_WINDOW=
E2E_STATUS=

e2e_fail() {
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [[ -s "$E2E_TMP/game.err" ]]; then
        echo "--- the game's standard error:" >&2
        tail -n 20 "$E2E_TMP/game.err" >&2
    fi
    exit 1
}

e2e_pass() {
    echo "PASS [$E2E_NAME]: $*"
}

# A pause of $1 seconds (a twentieth when not given) that starts no process: a read that times
# out on a pipe nobody writes to. The waits below poll many times a second, for minutes in
# all, and a sleep process each time costs a busy machine more than the polling itself.
exec {E2E_PAUSE_FD}<> <(:)
e2e_pause() { read -r -t "${1:-0.05}" -u "$E2E_PAUSE_FD" _ || true; }

# Ends the process PID (a child of this shell) and waits for it; nothing when PID is empty or
# the process has already ended.
e2e_end() {
    [[ -n "$1" ]] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Succeeds when the decimal number $1 is greater than $2.
e2e_greater() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}

# Starts a private Xvfb and points DISPLAY at it. Xvfb picks a free display number itself
# (-displayfd), so tests running side by side never share or fight over one. The screen is
# 1024 x 768 at 24 bits, or WIDTHxHEIGHTxDEPTH as given; further arguments go to Xvfb as they
# stand (more screens, -extension GLX ...).
e2e_start_display() {
    local screen=${1:-1024x768x24}
    (($# == 0)) || shift
    xvfb_start "$E2E_TMP" "$screen" "$@" || e2e_fail "no virtual display of $screen${*:+ with $*}"
    E2E_XVFB_PID=$XVFB_PID
}

# Stops the private Xvfb, so that another can be started.
e2e_stop_display() {
    e2e_end "$E2E_XVFB_PID"
    E2E_XVFB_PID=
}

# Starts the game in the data folder (or in the folder given by E2E_WORKDIR), in the
# background. Arguments are extra environment settings, NAME=VALUE. The game writes a line
# for every frame it presents into E2E_FRAME_LOG ("FRAME STATE AREA X Y SHOTS"), which the
# waits below read. A desktop scale of the shell that runs the tests (GDK_SCALE) is left out
# unless given here.
E2E_FRAME_LOG=
e2e_start_game() {
    e2e_new_frame_log
    (cd "${E2E_WORKDIR:-$E2E_DATA}" &&
        exec env -u GDK_SCALE BRAMBLEWARD_FRAME_LOG="$E2E_FRAME_LOG" "$@" "$E2E_GAME") \
        >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
}

# An empty frame log for a game about to start, as E2E_FRAME_LOG, that the waits below follow
# from its start. A test that starts the game in a way of its own calls it first, and keeps
# the game's process in E2E_GAME_PID.
e2e_new_frame_log() {
    E2E_FRAME_LOG="$E2E_TMP/frames.log"
    e2e_forget_log "$E2E_FRAME_LOG"
    : >"$E2E_FRAME_LOG"
}

# Ends the game if it still runs (for a test's exit).
e2e_stop_game() {
    if [[ -n "$E2E_GAME_PID" ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        e2e_end "$E2E_GAME_PID"
    fi
}

# Points E2E_GAME at a copy of the game in a folder of its own, with no folder "data" beside
# it: the game reads the data beside it first, and this copy reads its working directory's,
# for the tests that run it on data of their own (E2E_WORKDIR, or a folder they go into).
e2e_game_on_working_data() {
    local alone="$E2E_TMP/game alone"
    mkdir -p "$alone"
    cp "$E2E_GAME" "$alone/" || e2e_fail "cannot copy the game into $alone"
    E2E_GAME="$alone/$(basename "$E2E_GAME")"
}

# Starts the game (as e2e_start_game, with the same arguments) taking its input from a script
# fed through a pipe (BRAMBLEWARD_INPUT_SCRIPT) instead of the keyboard: e2e_play sends it
# lines. The game waits for each next line, showing its last frame meanwhile; the pipe's
# end (e2e_end_script) ends the game's script, and so the game.
E2E_INPUT=
E2E_SCRIPTED=0
e2e_start_scripted_game() {
    mkfifo "$E2E_TMP/input"
    # Opened for reading too, so that this never waits for the game to open it.
    exec {E2E_INPUT}<>"$E2E_TMP/input"
    E2E_SCRIPTED=0
    e2e_start_game BRAMBLEWARD_INPUT_SCRIPT="$E2E_TMP/input" "$@"
}
# Sends script lines ("EVENTS HELD COUNT", the count always given) and waits until the game
# has presented their frames.
e2e_play() {
    local line
    for line in "$@"; do
        echo "$line" >&"$E2E_INPUT"
        E2E_SCRIPTED=$((E2E_SCRIPTED + ${line##* }))
    done
    e2e_wait_frame "$E2E_SCRIPTED"
}
e2e_end_script() {
    [[ -n "$E2E_INPUT" ]] && exec {E2E_INPUT}>&-
    E2E_INPUT=
    rm -f "$E2E_TMP/input"
}
# Quits the scripted game as a player does, on Escape, and checks that it ends with status 0.
e2e_quit_scripted_game() {
    e2e_play "key:Escape - 1"
    e2e_end_script
    e2e_wait_exit 60
    e2e_expect_status 0
}

# The game's frame log has a line for every frame it presents: "FRAME STATE AREA X Y SHOTS"
# (after a first "window ID" line). E2E_LOG_FRAME and E2E_LOG_STATE are set from one such
# LINE: the frame's number and the game state after it, both 0 for any other line or one
# still being written; E2E_LOG_PLACE to Ivette's place in the play field as the log writes
# it ("40.0 128.0"), E2E_LOG_SHOTS to the number of her shots in flight. (The Windows game,
# under Wine, ends its lines with CR LF.)
e2e_parse_log_line() {
    local frame state area x y shots rest
    E2E_LOG_FRAME=0 E2E_LOG_STATE=0 E2E_LOG_PLACE= E2E_LOG_SHOTS=0
    read -r frame state area x y shots rest <<<"${1%$'\r'}" || true
    if [[ -n "$shots" && -z "$rest" && "$frame" =~ ^[0-9]+$ && "$state" =~ ^[0-9]+$ &&
        "$shots" =~ ^[0-9]+$ ]]; then
        E2E_LOG_FRAME=$((10#$frame)) E2E_LOG_STATE=$((10#$state))
        E2E_LOG_PLACE="$x $y" E2E_LOG_SHOTS=$((10#$shots))
    fi
}

# The last frame presented and the state after it, from the frame log LOG (the game's
# E2E_FRAME_LOG when none is given), printed: for a look now and then, in a subshell.
e2e_frame() { e2e_parse_log_line "$(tail -n 1 "${1:-$E2E_FRAME_LOG}" 2>/dev/null)" && echo "$E2E_LOG_FRAME"; }
e2e_state() { e2e_parse_log_line "$(tail -n 1 "${1:-$E2E_FRAME_LOG}" 2>/dev/null)" && echo "$E2E_LOG_STATE"; }

# For the waits, which look many times a second: the log LOG is followed through a descriptor
# kept open by this shell, so that each look reads only the lines written since the last and
# starts no process. Sets E2E_LOG_FRAME and E2E_LOG_STATE from its newest whole line. Call it
# in the shell that waits, not in a subshell (which would read lines away from it).
declare -A E2E_FOLLOW_FD=() E2E_FOLLOW_LAST=() E2E_FOLLOW_PART=()
e2e_read_log() {
    local log=${1:-$E2E_FRAME_LOG} fd line last part
    fd=${E2E_FOLLOW_FD[$log]:-}
    if [[ -z "$fd" ]]; then
        [[ -r "$log" ]] || { e2e_parse_log_line ""; return 0; }
        exec {fd}<"$log"
        E2E_FOLLOW_FD[$log]=$fd E2E_FOLLOW_LAST[$log]= E2E_FOLLOW_PART[$log]=
    fi
    last=${E2E_FOLLOW_LAST[$log]} part=${E2E_FOLLOW_PART[$log]}
    while IFS= read -r -u "$fd" line; do
        last=$part$line part=
    done
    # At the end of what is written, LINE holds the start of a line still being written.
    E2E_FOLLOW_LAST[$log]=$last E2E_FOLLOW_PART[$log]=$part$line
    e2e_parse_log_line "$last"
}
# Stops following LOG (before it is emptied for another game).
e2e_forget_log() {
    local fd=${E2E_FOLLOW_FD[$1]:-}
    [[ -z "$fd" ]] || exec {fd}<&-
    unset "E2E_FOLLOW_FD[$1]" "E2E_FOLLOW_LAST[$1]" "E2E_FOLLOW_PART[$1]"
}
e2e_frame_reached() { e2e_read_log && ((E2E_LOG_FRAME >= $1)); }
e2e_state_is() { e2e_read_log && [[ "$E2E_LOG_STATE" == "$1" ]]; }

# How long a wait for the game's own progress may last before it counts as a hang: far longer
# than any wait takes on a slow, busy machine, with the sanitizers.
E2E_HANG_SECONDS=${E2E_HANG_SECONDS:-120}

# Waits while the game runs until the command CHECK (with its arguments) succeeds; fails
# naming WHAT when the game ends first, or hangs. Usage: e2e_wait_game WHAT CHECK [ARGUMENT...]
e2e_wait_game() {
    local what=$1 deadline=$((SECONDS + E2E_HANG_SECONDS))
    shift
    until "$@"; do
        kill -0 "$E2E_GAME_PID" 2>/dev/null ||
            e2e_fail "the game ended at frame $(e2e_frame) (state $(e2e_state)), before $what"
        ((SECONDS < deadline)) ||
            e2e_fail "the game was still at frame $(e2e_frame) (state $(e2e_state)) after $E2E_HANG_SECONDS s, waiting for $what"
        e2e_pause
    done
}

# Waits until the game has presented frame N.
e2e_wait_frame() { e2e_wait_game "frame $1" e2e_frame_reached "$1"; }

# Waits until the game has presented N more frames than it has now.
e2e_wait_frames() { e2e_wait_frame $(($(e2e_frame) + $1)); }

# Waits until the game state after the last frame is STATE (a number: 0 the title, 8 the
# story, 10 play, 15 paused ...).
e2e_wait_state() { e2e_wait_game "state $1" e2e_state_is "$1"; }

# Waits for the game's window (by its exact title) and keeps its id in E2E_WINDOW.
e2e_wait_window() {
    local deadline=$((SECONDS + E2E_HANG_SECONDS))
    while true; do
        E2E_WINDOW=$(xdotool search --onlyvisible --name '^Brambleward$' 2>/dev/null | head -n 1) || true
        [[ -n "$E2E_WINDOW" ]] && return 0
        if [[ -n "$E2E_GAME_PID" ]] && ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
            e2e_fail "the game ended before its window was shown; its standard error:" \
                "$(head -n 5 "$E2E_TMP/game.err")"
        fi
        ((SECONDS < deadline)) ||
            e2e_fail "no window titled \"Brambleward\" was shown within $E2E_HANG_SECONDS s;" \
                "the game's log: $(head -n 3 "$E2E_FRAME_LOG" 2>/dev/null | tr '\n' ' ');" \
                "its windows: $(e2e_unshown_windows);" \
                "the game's process: $(e2e_process_state "$E2E_GAME_PID");" \
                "a window manager: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)" \
                "$(e2e_window_manager_state);" \
                "standard error: $(head -n 5 "$E2E_TMP/game.err")"
        e2e_pause 0.1
    done
}

# The parent of window $1 (the root window, or a window manager's frame), and whether it is
# a frame: a window manager has taken the window in.
e2e_window_parent() {
    xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ { print $4 }'
}
e2e_in_frame() {
    local parent
    parent=$(e2e_window_parent "$1")
    [[ -n "$parent" && "$parent" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ]]
}

# What a window that was never shown tells: the windows named Brambleward, each with its
# place, its map state and its parent (the root, or a window manager's frame).
e2e_unshown_windows() {
    local window parent found=none
    for window in $(xdotool search --name '^Brambleward$' 2>/dev/null | head -n 3); do
        parent=$(e2e_window_parent "$window")
        found=$(xwininfo -id "$window" 2>&1 | awk -v id="$window" -v parent="$parent" \
            '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
             /Map State:/ { state = $3 }
             END { printf "0x%x at %s,%s, %s, parent %s", id, x, y, state, parent }')
        echo -n "$found "
    done
    [[ "$found" != none ]] || echo -n "none"
}

# A process's state (R running, S sleeping ...), the kernel function it waits in, and the CPU
# time it has used, in seconds; a game that spins waiting for something shows R and many
# seconds.
e2e_process_state() {
    [[ -n "$1" && -r "/proc/$1/stat" ]] || { echo "gone"; return; }
    awk -v hz="$(getconf CLK_TCK 2>/dev/null || echo 100)" \
        -v wchan="$(tr -d '\0' <"/proc/$1/wchan" 2>/dev/null)" \
        '{ sub(/^.*\) /, ""); printf "state %s%s, %.1f s of CPU", $1,
           (wchan == "" || wchan == "0") ? "" : " in " wchan, ($12 + $13) / hz }' \
        "/proc/$1/stat"
}

# Whether the window manager a test started (E2E_WM_PID, openbox_lib.sh) still runs, and the
# end of its log.
e2e_window_manager_state() {
    [[ -n "${E2E_WM_PID:-}" ]] || return 0
    if kill -0 "$E2E_WM_PID" 2>/dev/null; then
        echo -n " (running, $(e2e_process_state "$E2E_WM_PID"))"
    else
        echo -n " (ended)"
    fi
    [[ -s "${E2E_WM_LOG:-}" ]] && echo -n " its log: $(tail -n 3 "$E2E_WM_LOG" | tr '\n' ' ')"
    return 0
}

# Waits for the game to end and keeps its exit status in E2E_STATUS. The game ends within a
# frame or two of what ends it; the limit, $1 seconds (at least 60; E2E_HANG_SECONDS when not
# given), only catches a hang.
e2e_wait_exit() {
    local limit=${1:-$E2E_HANG_SECONDS}
    ((limit >= 60)) || limit=60
    for _ in $(seq $((limit * 10))); do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        e2e_pause 0.1
    done
    if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        e2e_fail "the game was still running ${limit} s later"
    fi
    E2E_STATUS=0
    wait "$E2E_GAME_PID" || E2E_STATUS=$?
    E2E_GAME_PID=
}

e2e_expect_status() {
    [[ "$E2E_STATUS" == "$1" ]] || e2e_fail "exit status $E2E_STATUS, expected $1"
}

# Sends a real key press and release to the game window. A key that ends the game (Escape)
# may close the window between the press and the release; xdotool's complaint about the
# vanished window is then no failure (e2e_wait_exit judges how the game ended).
e2e_key() {
    if ! xdotool key --window "$E2E_WINDOW" "$1" 2>"$E2E_TMP/xdotool.err"; then
        sleep 0.2
        if kill -0 "$E2E_GAME_PID" 2>/dev/null &&
            xwininfo -id "$E2E_WINDOW" >/dev/null 2>&1; then
            e2e_fail "key $1 not sent: $(head -n 2 "$E2E_TMP/xdotool.err")"
        fi
    fi
}

# Waits until the window manager just started (process PID, writing to LOG) has taken the
# screen; fails naming it (NAME) when it ends or does not come up (a hang).
e2e_wait_for_window_manager() {
    local pid=$1 log=$2 name=$3 deadline=$((SECONDS + E2E_HANG_SECONDS))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "$name ended: $(tail -n 2 "$log")"
        ((SECONDS < deadline)) || e2e_fail "$name did not come up within $E2E_HANG_SECONDS s"
        e2e_pause 0.1
    done
}

# Polls until the command CHECK (with its arguments) succeeds; fails with MESSAGE otherwise.
# LIMIT seconds is what the wait should take at most on a quiet machine; it waits at least
# E2E_HANG_SECONDS all the same, so that only a hang fails it. Usage: e2e_wait_until LIMIT
# MESSAGE CHECK [ARGUMENT...]
e2e_wait_until() {
    local limit=$1 message=$2 deadline
    shift 2
    ((limit >= E2E_HANG_SECONDS)) || limit=$E2E_HANG_SECONDS
    deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "$message"
        e2e_pause 0.1
    done
}

# The game window's size, WIDTHxHEIGHT, and its place and size on the screen, WxH+X+Y (asked
# afresh on every call).
e2e_window_size() {
    xwininfo -id "$E2E_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
e2e_window_geometry() {
    xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}
