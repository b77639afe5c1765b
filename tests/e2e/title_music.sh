#!/usr/bin/env bash
# The music of Area 1 starts with the first frame and plays under the title screen. The sound
# is captured with OpenAL Soft's WAV writer in place of a sound card.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -f "$E2E_DATA/sound/poppy.wav" ]] || e2e_fail "the data pack has no sound/poppy.wav"

capture="$E2E_ARTIFACTS/title-music.wav"
rm -f "$capture"
e2e_start_display
e2e_start_game ALSOFT_CONF="$(e2e_sound_capture_config "$capture")"
e2e_wait_window
sleep 2 # on the title screen: no key pressed
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
grep -q 'no audio device' "$E2E_TMP/game.err" && e2e_fail "the game found no audio device"
[[ -s "$capture" ]] || e2e_fail "nothing was captured"

rms=$(e2e_rms "$capture")
[[ -n "$rms" ]] || e2e_fail "sox could not read the capture $capture"
e2e_greater "$rms" 0.001 || e2e_fail "the title screen is silent (RMS amplitude $rms)"
# The music starts in the first frame, not later: the first second is not silent either.
first_second=$(sox "$capture" -n trim 0 1 stat 2>&1 | awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }')
e2e_greater "$first_second" 0.001 || e2e_fail "the first second is silent (RMS amplitude $first_second)"
e2e_pass "title music captured, RMS amplitude $rms (first second $first_second): $capture"
