#!/usr/bin/env bash
# Services of the desktop that take the game's connection and never answer (hung): a session
# bus, and a sound server at the start and after the one the game played on has gone. Each
# is a brambleward-stuck-server, which writes down every connection it takes and every one
# its client gives up. The game must run its frames while the stuck service still holds its
# connection (the libraries give up after half a minute or never, and the game used to wait
# for them): its window and its frames come, Escape ends it with status 0, and it says
# nothing but its own lines. The screen-saver hold and the sound simply do without.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

stuck=${BRAMBLEWARD_STUCK_SERVER:-}
[[ -x "$stuck" ]] || e2e_fail "BRAMBLEWARD_STUCK_SERVER does not name the brambleward-stuck-server tool"

stuck_pids=()
stop_stuck() {
    local pid
    for pid in "${stuck_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap 'stop_stuck; e2e_cleanup' EXIT

# Starts a stuck server on the socket PATH, writing into LOG, and waits until it listens.
start_stuck() {
    local path=$1 log=$2
    "$stuck" "$path" >"$log" 2>&1 &
    stuck_pids+=($!)
    e2e_wait_until 10 "the stuck server did not start: $(cat "$log")" grep -q '^ready$' "$log"
}
# Whether the stuck server writing into LOG has taken a connection, and whether its client
# has given one up.
stuck_taken() { grep -q '^connected ' "$1"; }
stuck_given_up() { grep -q '^closed ' "$1"; }
# The number of a connection the stuck server writing into LOG holds now (taken and not given
# up), printed; fails while it holds none.
stuck_holding() {
    local n
    n=$(awk '$1 == "connected" { open[$2] = 1 } $1 == "closed" { delete open[$2] }
             END { for (n in open) if (n > last) last = n; if (last) print last }' "$1")
    [[ -n "$n" ]] && echo "$n"
}
stuck_holds() { stuck_holding "$1" >/dev/null; }
# Waits until the stuck server writing into LOG holds a connection, then for 10 more frames of
# the game: the connection must be held still. A game that waited for the server would show
# no frame until its sound library gave the connection up. (The game may give a look up
# itself, after seconds; ten frames are a sixth of one.)
expect_frames_while_held() {
    local log=$1 what=$2 n
    e2e_wait_until 10 "the game never connected to the stuck $what" stuck_holds "$log"
    n=$(stuck_holding "$log")
    e2e_wait_frames 10
    ! grep -q "^closed $n\$" "$log" ||
        e2e_fail "the game's frames waited on the stuck $what until its connection was given up"
}

# The game's standard error holds only its own lines, and none but those matching PATTERN.
expect_own_lines() {
    local err="$E2E_TMP/game.err" pattern=$1
    if grep -v '^brambleward: ' "$err" | grep -q .; then
        e2e_fail "standard error has lines not the game's own: $(grep -v '^brambleward: ' "$err" | head -n 3)"
    fi
    if grep -v -E "$pattern" "$err" | grep -q .; then
        e2e_fail "the game said: $(grep -v -E "$pattern" "$err" | head -n 3)"
    fi
}

# How the game's sound library reaches a PulseAudio server at PATH, and no other server or
# sound card: OpenAL told to use PulseAudio alone under SFML 2; under SFML 3, ALSA's card
# one that is not there.
pulse_at() {
    printf 'autospawn = no\n' >"$E2E_TMP/client.conf"
    STUCK_PULSE=(PULSE_SERVER="unix:$1" PULSE_CLIENTCONFIG="$E2E_TMP/client.conf")
    if ((E2E_SFML_MAJOR < 3)); then
        STUCK_PULSE+=(ALSOFT_DRIVERS=pulse)
    else
        STUCK_PULSE+=(ALSA_CARD=Brambleward_no_card JACK_NO_START_SERVER=1)
    fi
}

e2e_start_display

# 1. A session bus that never answers: the game shows its frames while the bus holds its
#    greeting, and Escape ends it at once.
bus_log="$E2E_TMP/bus.log"
start_stuck "$E2E_TMP/bus.socket" "$bus_log"
e2e_start_game DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/bus.socket"
e2e_wait_window
e2e_wait_until 10 "the game never connected to the stuck bus" stuck_taken "$bus_log"
e2e_wait_frame 30
stuck_given_up "$bus_log" && e2e_fail "the game's frames came only once it had given the bus up"
e2e_key space # into the story, where the screen saver is asked to wait
e2e_wait_state 8
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
expect_own_lines 'no audio device'
echo "a stuck session bus: frames came and Escape ended the game while the bus held its greeting"

# 2. A sound server that never answers when the game starts: its frames come while the server
#    holds the connection of a look for the device, the game saying it plays without sound.
sound_log="$E2E_TMP/sound-start.log"
start_stuck "$E2E_TMP/sound-start.socket" "$sound_log"
pulse_at "$E2E_TMP/sound-start.socket"
e2e_start_game "${STUCK_PULSE[@]}"
e2e_wait_window
e2e_wait_frame 1
expect_frames_while_held "$sound_log" "sound server"
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
expect_own_lines 'no audio device; playing without sound'
echo "a stuck sound server at the start: frames came while it held the connection"

# 3. The sound server the game plays on ends, and one that never answers takes its place: the
#    game's looks for its device reach it, and the frames go on while it holds them.
e2e_sound_server_start
e2e_start_scripted_game "${E2E_PULSE[@]}"
e2e_wait_window
e2e_play "- - 10"
e2e_wait_until 10 "the game has no stream on the sound server" e2e_game_streaming
# Seconds of play on it first: under SFML 3 the game knows its device is lost by its sound
# standing still, which counts only once the sound has been seen moving (a check a second).
e2e_play "- - 180"
e2e_sound_server_stop
reopen_log="$E2E_TMP/sound-reopen.log"
start_stuck "$E2E_SERVER_DIR/socket" "$reopen_log"
# The game sees the loss at one of its once-a-second checks (SFML 3's engine tells it a check
# or two later than OpenAL does), and looks for a device at the next: frames are played until a
# look has reached the stuck server, 30 at a time, 40 seconds of frames at the most.
played=0
until stuck_taken "$reopen_log"; do
    ((played < 2400)) || e2e_fail "the game never looked for its device on the stuck server in $played frames"
    e2e_play "- - 30"
    played=$((played + 30))
done
n=$(stuck_holding "$reopen_log") || e2e_fail "the stuck sound server holds no connection"
e2e_play "- - 10"
! grep -q "^closed $n\$" "$reopen_log" ||
    e2e_fail "the frames waited on the stuck sound server until the sound library gave it up"
e2e_quit_scripted_game
expect_own_lines 'the sound device was lost'
e2e_pass "a stuck session bus, a stuck sound server at the start and one in place of a lost" \
    "one held none of the game's frames; standard error: $(head -n 1 "$E2E_TMP/game.err")"
