#!/usr/bin/env bash
# The music of Area 1 starts with the first frame and plays under the title screen. The sound
# is captured in place of a sound card (e2e_sound_capture).
#
# The game takes its frames from a script through a pipe: it runs ten frames of the title
# screen and then waits for more, still on the title. The music started in those ten frames
# goes on playing meanwhile; the test waits until the capture holds a second more of sound,
# then ends the game.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -f "$E2E_DATA/sound/poppy.wav" ]] || e2e_fail "the data pack has no sound/poppy.wav"
capture="$E2E_ARTIFACTS/title-music.wav"
rm -f "$capture"

e2e_start_display
e2e_sound_capture "$capture"
e2e_start_scripted_game "${E2E_SOUND[@]}"
e2e_wait_window
e2e_play "- - 10"
[[ "$(e2e_state)" == 0 ]] || e2e_fail "the game is in state $(e2e_state) after ten frames, not on the title screen"
at_ten=$(e2e_captured_seconds "$capture")
e2e_wait_sound "$capture" "$(awk -v t="$at_ten" 'BEGIN { print t + 1 }')" ||
    e2e_fail "the capture did not grow by a second (it holds $(e2e_captured_seconds "$capture") s)"
e2e_quit_scripted_game

grep -q 'no audio device' "$E2E_TMP/game.err" && e2e_fail "the game found no audio device"
[[ -s "$capture" ]] || e2e_fail "nothing was captured"
# The second after the tenth frame: the music plays though no frame has run since.
rms=$(e2e_rms_of "$capture" "$at_ten" 1)
[[ -n "$rms" ]] || e2e_fail "sox could not read the capture $capture"
e2e_greater "$rms" 0.001 ||
    e2e_fail "the title screen is silent after its first ten frames (RMS amplitude $rms)"
e2e_pass "title music captured after the first ten frames, RMS amplitude $rms: $capture"
