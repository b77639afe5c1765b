#!/usr/bin/env bash
# The game's sound on a desktop's sound server (PulseAudio, or PipeWire in its place) that
# restarts while the game plays, and whose default output changes.
#
# The game plays the title music on a sound server of the test's own, taking its frames from a
# script. The server is ended, a few frames run without it, and it is started again; the music
# must come back where it would be, while the game runs more frames (it asks after its device
# once a second, counted in frames), with at most one line of the game's own on standard
# error. Then a second output, "headphones", becomes the default: the music must follow it.
# Each stretch of sound is recorded from the monitor of the output that plays it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -f "$E2E_DATA/sound/poppy.wav" ]] || e2e_fail "the data pack has no sound/poppy.wav"

# Records a second of what SINK plays into ARTIFACTS/sound-server-NAME.wav, from now, and
# prints its RMS amplitude.
record_a_second() {
    local sink=$1 wav="$E2E_ARTIFACTS/sound-server-$2.wav" rms
    e2e_record "$sink" "$wav"
    e2e_wait_sound "$wav" 1 || e2e_fail "the recording of $sink did not reach a second"
    e2e_record_stop
    rms=$(e2e_rms_of "$wav" 0 1)
    [[ -n "$rms" ]] || e2e_fail "sox could not read the recording $wav"
    echo "$rms"
}

# Runs frames, thirty at a time, until CHECK (with its arguments) holds; a game that never
# gets there fails the test after E2E_HANG_SECONDS.
play_until() {
    local deadline=$((SECONDS + E2E_HANG_SECONDS))
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "no sign after $E2E_HANG_SECONDS s of frames: $*"
        e2e_play "- - 30"
    done
}

e2e_start_display
e2e_sound_server_start
e2e_start_scripted_game "${E2E_PULSE[@]}"
e2e_wait_window
e2e_play "- - 10"
[[ "$(e2e_state)" == 0 ]] || e2e_fail "the game is in state $(e2e_state), not on the title screen"
e2e_wait_until 10 "the game has no stream on the sound server" e2e_game_streaming
before=$(record_a_second speakers before)
e2e_greater "$before" 0.001 || e2e_fail "the title music is silent before the restart (RMS $before)"

# The server ends; the game runs two seconds of frames without it (two looks for its device),
# and the server starts again in the same place.
e2e_sound_server_stop
e2e_play "- - 120"
e2e_sound_server_start
play_until e2e_game_streaming
after=$(record_a_second speakers after)
e2e_greater "$after" 0.001 || e2e_fail "the title music is silent after the restart (RMS $after)"

# Headphones plugged in: a second output, made the default.
e2e_pactl load-module module-null-sink sink_name=headphones >/dev/null
e2e_pactl set-default-sink headphones
e2e_wait_until 10 "the game's sound did not move to the new default output" \
    e2e_game_stream_on headphones
moved=$(record_a_second headphones headphones)
e2e_greater "$moved" 0.001 ||
    e2e_fail "the title music is silent on the new default output (RMS $moved)"

e2e_quit_scripted_game

# Standard error: at most one line, the game's own (no raw lines of the sound libraries).
lines=$(grep -c '' "$E2E_TMP/game.err" || true)
others=$(grep -vc '^brambleward: ' "$E2E_TMP/game.err" || true)
((lines <= 1 && others == 0)) ||
    e2e_fail "standard error has $lines lines, $others of them not the game's own"
e2e_pass "title music RMS $before before the sound server's restart, $after after it," \
    "$moved on the new default output; standard error: $(head -n 1 "$E2E_TMP/game.err")"
