#!/usr/bin/env bash
# The game runs on through what it cannot help: missing data files, no audio device, and
# either frame limiter. Each case runs a fixed number of frames (BRAMBLEWARD_QUIT_AFTER) and
# must end normally, having presented every frame (BRAMBLEWARD_PACING_LOG). The measured
# frame rates are printed, not judged.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

frames=120
empty="$E2E_TMP/empty"
mkdir -p "$empty"

# case name | working directory | extra environment | a line the game must print (or -)
cases=(
    "data pack|$E2E_DATA||-"
    "no data files|$empty||-"
    "no audio device|$E2E_DATA|ALSOFT_DRIVERS=none-such|brambleward: no audio device; playing without sound"
    "SFML's limiter|$E2E_DATA|BRAMBLEWARD_LIMITER=sfml|-"
)

e2e_start_display
for entry in "${cases[@]}"; do
    IFS='|' read -r name workdir extra expected <<<"$entry"
    log="$E2E_TMP/pacing.log"
    rm -f "$log"
    settings=(BRAMBLEWARD_QUIT_AFTER=$frames BRAMBLEWARD_PACING_LOG="$log")
    [[ -n "$extra" ]] && settings+=("$extra")
    E2E_WORKDIR=$workdir e2e_start_game "${settings[@]}"
    e2e_wait_exit 120
    e2e_expect_status 0
    presented=$(wc -l <"$log")
    ((presented == frames)) || e2e_fail "$name: $presented frames presented, expected $frames"
    awk 'NR > 1 && $1 <= last { exit 1 } { last = $1 }' "$log" ||
        e2e_fail "$name: present times do not increase"
    if [[ "$expected" != - ]]; then
        count=$(grep -cxF "$expected" "$E2E_TMP/game.err" || true)
        ((count == 1)) || e2e_fail "$name: \"$expected\" printed $count times, expected once"
    fi
    fps=$(awk 'NR == 11 { first = $1 } { last = $1; n = NR } END { printf "%.2f", (n - 11) / ((last - first) / 1e9) }' "$log")
    echo "$name: exit 0 after $presented frames; $fps frames per second after the first 10"
done
e2e_pass "every case ran its $frames frames and ended with status 0"
