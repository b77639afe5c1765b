#!/usr/bin/env bash
# The game runs on through what it cannot help: missing data files, no audio device, and
# either frame limiter. Each case runs a fixed number of frames (BRAMBLEWARD_QUIT_AFTER) and
# must end normally, having presented every frame (BRAMBLEWARD_PACING_LOG). The measured
# frame rates are printed, not judged.
# Without an audio device (no sound card for ALSA to find, or an OpenAL driver that does not
# exist) standard error holds the game's one line and nothing else: none of the sound
# libraries' reports of that failure. A report of another kind (OpenAL cannot write the log
# file it was given) still shows.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

frames=120
empty="$E2E_TMP/empty"
mkdir -p "$empty"

no_audio="brambleward: no audio device; playing without sound"
bad_log="$E2E_TMP/no-such-folder/openal.log"

# case name | working directory | extra environment (settings apart by spaces) | the whole of
# standard error, lines apart by \n (or -: not judged)
cases=(
    "data pack|$E2E_DATA||-"
    "no data files|$empty||-"
    "no sound card|$E2E_DATA|ALSOFT_DRIVERS=alsa ALSA_CARD=Brambleward_no_card|$no_audio"
    "no such sound driver|$E2E_DATA|ALSOFT_DRIVERS=none-such|$no_audio"
    "no audio device, a bad log file|$E2E_DATA|ALSOFT_DRIVERS=none-such ALSOFT_LOGFILE=$bad_log|AL lib: (EE) alc_initconfig: Failed to open log file '$bad_log'\n$no_audio"
    "SFML's limiter|$E2E_DATA|BRAMBLEWARD_LIMITER=sfml|-"
)

e2e_start_display
for entry in "${cases[@]}"; do
    IFS='|' read -r name workdir extra expected <<<"$entry"
    log="$E2E_TMP/pacing.log"
    rm -f "$log"
    settings=(BRAMBLEWARD_QUIT_AFTER=$frames BRAMBLEWARD_PACING_LOG="$log")
    # shellcheck disable=SC2206 # the settings are words of their own
    [[ -n "$extra" ]] && settings+=($extra)
    E2E_WORKDIR=$workdir e2e_start_game "${settings[@]}"
    e2e_wait_exit 120
    e2e_expect_status 0
    presented=$(wc -l <"$log")
    ((presented == frames)) || e2e_fail "$name: $presented frames presented, expected $frames"
    awk 'NR > 1 && $1 <= last { exit 1 } { last = $1 }' "$log" ||
        e2e_fail "$name: present times do not increase"
    if [[ "$expected" != - ]]; then
        printf '%b\n' "$expected" >"$E2E_TMP/expected.err"
        cmp -s "$E2E_TMP/expected.err" "$E2E_TMP/game.err" ||
            e2e_fail "$name: standard error holds $(wc -l <"$E2E_TMP/game.err") lines:" \
                "$(head -n 12 "$E2E_TMP/game.err"); expected: $(cat "$E2E_TMP/expected.err")"
    fi
    fps=$(awk 'NR == 11 { first = $1 } { last = $1; n = NR } END { printf "%.2f", (n - 11) / ((last - first) / 1e9) }' "$log")
    echo "$name: exit 0 after $presented frames; $fps frames per second after the first 10"
done
e2e_pass "every case ran its $frames frames and ended with status 0"
