#!/usr/bin/env bash
# A sound device that comes after the game: the sound server not yet up when the game starts
# (at log-in), as a headset connected later. The game starts on a server's socket that is not
# there yet, says it plays without sound, and plays on; then the server starts in that place,
# and the title music must be heard on it within seconds, while the game runs at its own pace.
# Standard error holds the game's one line and nothing of the sound libraries.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -f "$E2E_DATA/sound/poppy.wav" ]] || e2e_fail "the data pack has no sound/poppy.wav"

e2e_start_display
# The server's place is made and left empty: started once for its settings, then ended.
e2e_sound_server_start
e2e_sound_server_stop
[[ -S "$E2E_SERVER_DIR/socket" ]] && rm -f "$E2E_SERVER_DIR/socket"
# Under SFML 3 nothing else may stand in for the server (a sound card of ALSA's, JACK).
e2e_no_sound_device
late=("${E2E_PULSE[@]}")
((E2E_SFML_MAJOR < 3)) || late+=("${E2E_NO_SOUND[@]:1}")

e2e_start_game "${late[@]}"
e2e_wait_window
e2e_wait_frame 30
e2e_wait_until 10 "the game did not say it plays without sound" \
    grep -q 'no audio device; playing without sound' "$E2E_TMP/game.err"
e2e_wait_frames 60 # a look for a device, with none there

e2e_sound_server_start
arrived=$EPOCHREALTIME
e2e_wait_until "$E2E_HANG_SECONDS" "the game's sound never reached the server that came" \
    e2e_game_streaming
heard=$(awk -v a="$arrived" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
wav="$E2E_ARTIFACTS/late-sound-device.wav"
e2e_record speakers "$wav"
e2e_wait_sound "$wav" 1 || e2e_fail "the recording did not reach a second"
e2e_record_stop
rms=$(e2e_rms_of "$wav" 0 1)
[[ -n "$rms" ]] || e2e_fail "sox could not read the recording $wav"
e2e_greater "$rms" 0.001 || e2e_fail "the title music is silent on the server that came (RMS $rms)"

e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
lines=$(grep -c '' "$E2E_TMP/game.err" || true)
others=$(grep -vc '^brambleward: ' "$E2E_TMP/game.err" || true)
((lines == 1 && others == 0)) ||
    e2e_fail "standard error has $lines lines, $others of them not the game's own"
e2e_pass "the title music on a sound server started after the game: streaming $heard s after" \
    "the server came, RMS $rms"
