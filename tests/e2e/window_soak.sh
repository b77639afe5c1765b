#!/usr/bin/env bash
# The real game played for a long while with real keys: held keys change every half second
# (fire and the arrows, at random), Space now and then starts a new game from the title,
# P pauses and resumes. The game's resident memory is sampled every ten seconds (every five in
# a run shorter than two minutes) and must stay flat once the first quarter of the run is over
# (the pictures of the Areas it reaches load as it goes); every frame must be presented, and
# Escape ends it with status 0.
# The run lasts SOAK_SECONDS (default 600); the tests run a short one.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

seconds=${SOAK_SECONDS:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds >= 20)) || e2e_fail "SOAK_SECONDS must be 20 or more"
held=()
release_keys() {
    if ((${#held[@]})); then xdotool keyup "${held[@]}" 2>/dev/null || true; fi
    held=()
}
trap 'release_keys; e2e_cleanup' EXIT

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_GAME_PID/status"; }

e2e_start_display
log="$E2E_TMP/pacing.log"
e2e_start_game BRAMBLEWARD_PACING_LOG="$log"
e2e_wait_window
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true

RANDOM=7
keys=(x Up Down Left Right)
samples=()
every=10
((seconds < 120)) && every=5
start=$SECONDS
next_sample=$start
while ((SECONDS - start < seconds)); do
    kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended by itself after $((SECONDS - start)) s"
    if ((SECONDS >= next_sample)); then
        samples+=("$((SECONDS - start)) $(resident_kb)")
        next_sample=$((next_sample + every))
    fi
    release_keys
    for key in "${keys[@]}"; do
        ((RANDOM % 2)) && held+=("$key")
    done
    if ((${#held[@]})); then xdotool keydown "${held[@]}" || e2e_fail "could not hold ${held[*]}"; fi
    case $((RANDOM % 30)) in
    0) e2e_key space ;;
    1)
        e2e_key p
        sleep 0.5
        e2e_key p
        ;;
    esac
    sleep 0.5
done
release_keys
samples+=("$((SECONDS - start)) $(resident_kb)")
e2e_screenshot window-soak-end >/dev/null
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0

printf 'resident memory (s kB):'
printf ' [%s]' "${samples[@]}"
echo
# Flat after the first quarter: from the sample nearest a quarter of the run to the last.
quarter=0
for i in "${!samples[@]}"; do
    read -r at _ <<<"${samples[i]}"
    ((at <= seconds / 4)) && quarter=$i
done
read -r _ settled <<<"${samples[quarter]}"
read -r _ last <<<"${samples[-1]}"
growth=$((last - settled))
frames=$(wc -l <"$log")
echo "frames presented: $frames in $seconds s; resident memory $settled kB -> $last kB ($growth kB)"
# In the checked build freed memory waits in AddressSanitizer's quarantine: there the
# figures are the sanitizer's, printed but not judged.
if [[ -z "${BRAMBLEWARD_E2E_SANITIZED:-}" ]]; then
    ((growth <= 16384)) || e2e_fail "resident memory grew by $growth kB after the first quarter"
fi
((frames >= seconds * 50)) || e2e_fail "only $frames frames presented in $seconds s"
e2e_pass "$seconds s of play: memory flat ($growth kB), $frames frames, status 0"
