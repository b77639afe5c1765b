#!/usr/bin/env bash
# The real game played for a long while with real keys: held keys change every 30 frames
# (fire and the arrows, at random), Space now and then starts a new game from the title,
# P pauses and resumes. The game's resident memory is sampled every 600 frames (every 150 in a
# run shorter than 7200 frames) and must stay flat once the first quarter of the run is over
# (the pictures of the Areas it reaches load as it goes); every frame must be presented, one
# after another, and Escape ends it with status 0.
# The run lasts SOAK_FRAMES frames (default 36000, ten minutes); the tests run a short one.
# Everything waits for the game's frames (BRAMBLEWARD_FRAME_LOG), so a slow machine only
# makes the run take longer.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

frames=${SOAK_FRAMES:-36000}
[[ "$frames" =~ ^[0-9]+$ ]] && ((frames >= 600)) || e2e_fail "SOAK_FRAMES must be 600 or more"

held=()
release_keys() {
    if ((${#held[@]})); then xdotool keyup "${held[@]}" 2>/dev/null || true; fi
    held=()
}
trap 'release_keys; e2e_cleanup' EXIT

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_GAME_PID/status"; }

e2e_start_display
e2e_start_game
e2e_wait_window
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true

RANDOM=7
keys=(x Up Down Left Right)
samples=()
every=600
((frames < 7200)) && every=150
next_sample=0
while true; do
    now=$(e2e_frame)
    ((now < frames)) || break
    if ((now >= next_sample)); then
        samples+=("$now $(resident_kb)")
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
        e2e_wait_frames 30
        e2e_key p
        ;;
    esac
    e2e_wait_frames 30
done
release_keys
samples+=("$(e2e_frame) $(resident_kb)")
e2e_screenshot window-soak-end >/dev/null
e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0

printf 'resident memory (frame kB):'
printf ' [%s]' "${samples[@]}"
echo
# Flat after the first quarter: from the sample nearest a quarter of the run to the last.
quarter=0
for i in "${!samples[@]}"; do
    read -r at _ <<<"${samples[i]}"
    ((at <= frames / 4)) && quarter=$i
done
read -r _ settled <<<"${samples[quarter]}"
read -r _ last <<<"${samples[-1]}"
growth=$((last - settled))
presented=$(wc -l <"$E2E_FRAME_LOG") # and the window's line
echo "frames presented: $((presented - 1)); resident memory $settled kB -> $last kB ($growth kB)"
# In the checked build freed memory waits in AddressSanitizer's quarantine: there the
# figures are the sanitizer's, printed but not judged.
if [[ -z "${BRAMBLEWARD_E2E_SANITIZED:-}" ]]; then
    ((growth <= 16384)) || e2e_fail "resident memory grew by $growth kB after the first quarter"
fi
# Every frame presented, numbered one after another up to the last.
awk 'NR > 1 && $1 != NR - 1 { exit 1 }' "$E2E_FRAME_LOG" || e2e_fail "the frame log skips a frame"
((presented > frames)) || e2e_fail "only $((presented - 1)) frames presented, expected $frames or more"
e2e_pass "$((presented - 1)) frames of play: memory flat ($growth kB), status 0"
