#!/usr/bin/env bash
# The game runs on through what it cannot help: missing data files, no audio device, and
# either frame limiter. Each case runs a fixed number of frames (BRAMBLEWARD_QUIT_AFTER) and
# must end normally, having presented every frame (BRAMBLEWARD_PACING_LOG). The measured
# frame rates are printed, not judged.
# Without an audio device (no sound card for ALSA to find, no sound server, a sound driver that
# does not exist, no sound system at all) standard error holds the game's one line and nothing
# else: none of the sound libraries' reports of that failure. A report of another kind (OpenAL
# cannot write the log file it was given) still shows, whatever its words.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

frames=120
e2e_game_on_working_data # each case in a working directory of its own
empty="$E2E_TMP/empty"
mkdir -p "$empty"

no_audio="brambleward: no audio device; playing without sound"
bad_log="$E2E_TMP/no-such-folder/openal.log"
no_server="PULSE_SERVER=unix:$E2E_TMP/no-sound-server JACK_NO_START_SERVER=1"

# case name | working directory | extra environment (settings apart by spaces) | the whole of
# standard error, lines apart by \n (or -: not judged; a line "*PATH*": a line of the
# library's own words that names PATH)
cases=(
    "data pack|$E2E_DATA||-"
    "no data files|$empty||-"
    "SFML's limiter|$E2E_DATA|BRAMBLEWARD_LIMITER=sfml|-"
)
if ((E2E_SFML_MAJOR < 3)); then
    # SFML 2's sound is OpenAL Soft's, which is told which drivers to try.
    cases+=(
        "no sound card|$E2E_DATA|ALSOFT_DRIVERS=alsa ALSA_CARD=Brambleward_no_card|$no_audio"
        "no such sound driver|$E2E_DATA|ALSOFT_DRIVERS=none-such|$no_audio"
        "no audio device, a bad log file|$E2E_DATA|ALSOFT_DRIVERS=none-such ALSOFT_LOGFILE=$bad_log|*$bad_log*\n$no_audio"
    )
else
    # SFML 3's engine tries the sound server, then ALSA; where neither has a device it falls
    # back on one that plays into nothing, which is no device to the game either.
    cases+=(
        "no sound card|$E2E_DATA|$no_server ALSA_CARD=Brambleward_no_card|$no_audio"
        "no sound system at all|$E2E_DATA|$no_server ALSA_CONFIG_PATH=$E2E_TMP/no-alsa.conf|$no_audio"
    )
fi

# Whether FILE holds exactly the lines of EXPECTED (apart by \n), each the same or, for a line
# "*TEXT*", one that holds TEXT.
matches_lines() {
    local -a want got
    mapfile -t want < <(printf '%b\n' "$1")
    mapfile -t got <"$2"
    ((${#want[@]} == ${#got[@]})) || return 1
    local i
    for i in "${!want[@]}"; do
        if [[ "${want[i]}" == \** && "${want[i]}" == *\* ]]; then
            [[ "${got[i]}" == *"${want[i]:1:${#want[i]}-2}"* ]] || return 1
        else
            [[ "${got[i]}" == "${want[i]}" ]] || return 1
        fi
    done
}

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
    if [[ "$expected" != - ]] && ! matches_lines "$expected" "$E2E_TMP/game.err"; then
        e2e_fail "$name: standard error holds $(wc -l <"$E2E_TMP/game.err") lines:" \
            "$(head -n 12 "$E2E_TMP/game.err"); expected: $(printf '%b' "$expected")"
    fi
    fps=$(awk 'NR == 11 { first = $1 } { last = $1; n = NR } END { printf "%.2f", (n - 11) / ((last - first) / 1e9) }' "$log")
    echo "$name: exit 0 after $presented frames; $fps frames per second after the first 10"
done
e2e_pass "every case ran its $frames frames and ended with status 0"
