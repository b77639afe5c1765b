#!/usr/bin/env bash
# A flood of window events must not hold back a key press: each frame drops the events the
# game does not act on. Two floods:
#   - 1500 pointer motions over the window (real ones, through XTEST), then Escape. Taking one
#     event per frame instead, the Escape would wait some 25 seconds behind the motion.
#   - 100,000 mouse and focus events (motion, clicks, wheel turns, the focus coming in) queued
#     for the window in one go by BRAMBLEWARD_SEND_FLOOD, with a key behind them in the same
#     request stream. Behind the first flood P pauses the story, behind the second P resumes
#     it, and behind the third Escape quits with status 0. From the moment the X server had
#     queued the third flood and its Escape, the game presents at most two frames (the one
#     under way and the one that takes the flood) before it ends (BRAMBLEWARD_PACING_LOG).
#     The game's resident memory is sampled before the floods and after the first and the
#     second: the two together leave at most 64 MB. The X libraries keep room for the largest
#     queue they have held, at most one whole flood (about 44 MB); how much of a flood the game
#     holds at once hangs on how its frames fall between the X server's writes, so the first
#     flood may leave some of that room and the second the rest, but a second flood that kept
#     its events would go past the bound.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -x "${BRAMBLEWARD_SEND_FLOOD:-}" ]] || e2e_fail "BRAMBLEWARD_SEND_FLOOD is not set"

moves=1500
e2e_start_display
e2e_start_game
e2e_wait_window
e2e_wait_frame 30

commands=()
for ((i = 0; i < moves; i++)); do
    commands+=(mousemove --window "$E2E_WINDOW" $((20 + i % 600)) $((20 + (i * 7) % 440)))
done
xdotool "${commands[@]}"
e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
echo "Escape after $moves pointer motions quit at once with status 0"

# --- 100,000 mouse and focus events -------------------------------------------------------
events=100000
log="$E2E_TMP/pacing.log"
e2e_start_game BRAMBLEWARD_PACING_LOG="$log"
e2e_wait_window
e2e_wait_frame 30
e2e_key space
e2e_wait_state 8
e2e_wait_frames 60 # the story: the field scrolls

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_GAME_PID/status"; }
# Sends a flood with KEY behind it and prints the steady-clock time it was all queued.
flood() {
    local line
    line=$("$BRAMBLEWARD_SEND_FLOOD" "$E2E_WINDOW" "$events" "$1") ||
        e2e_fail "the flood with $1 behind it was not sent"
    echo "flood with $1 behind it: $line" >&2
    echo "${line##*delivered_ns=}"
}
# The state on screen: "paused" when the top of the field (rows 120..219, above the banner)
# stands still in two screenshots 20 frames apart and the second shows PAUSED (pure
# white in the middle of rows 238..281; the story's ticker is not pure white); "moving" when
# the field moves; "still" otherwise (while a long frame takes a flood, say).
screen_state() {
    local first second white
    first=$(e2e_screenshot flood-field-a) || return 1
    e2e_wait_frames 20
    second=$(e2e_screenshot flood-field-b) || return 1
    convert "$first" -crop 640x100+0+120 +repage "$E2E_TMP/band-a.png"
    convert "$second" -crop 640x100+0+120 +repage "$E2E_TMP/band-b.png"
    if [[ "$(e2e_pixels_differing "$E2E_TMP/band-a.png" "$E2E_TMP/band-b.png")" != 0 ]]; then
        echo moving
        return 0
    fi
    white=$(convert "$second" -crop 240x44+200+238 +repage -alpha off -fuzz 4% -fill black \
        +opaque white -fill white -opaque white -colorspace Gray \
        -format '%[fx:round(mean*w*h)]' info:)
    if ((white >= 150)); then echo paused; else echo still; fi
}
# Waits until the screen shows the state $1 ("paused" or "moving"), at most 40 looks.
# Prints the seconds it took.
wait_for_screen() {
    local want=$1 start state
    start=$(date +%s%N)
    for _ in $(seq 40); do
        state=$(screen_state) || return 1
        if [[ "$state" == "$want" ]]; then
            awk -v s="$start" -v n="$(date +%s%N)" 'BEGIN { printf "%.1f", (n - s) / 1e9 }'
            return 0
        fi
    done
    return 1
}

[[ "$(screen_state)" == moving ]] || e2e_fail "the story's field does not move before any flood"
rss_before=$(rss_kb)

flood P >/dev/null
seconds=$(wait_for_screen paused) || e2e_fail "P behind $events events did not pause the story"
echo "the story was seen paused $seconds s after the flood"
rss_first=$(rss_kb)

flood P >/dev/null
seconds=$(wait_for_screen moving) || e2e_fail "P behind a second $events events did not resume the story"
echo "the story was seen moving again $seconds s after the flood"
rss_second=$(rss_kb)
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_GAME_PID/status")

delivered=$(flood Escape)
e2e_wait_exit 60
e2e_expect_status 0
after=$(awk -v t="$delivered" '$1 > t { n++ } END { print n + 0 }' "$log")
took_ms=$(awk -v t="$delivered" '$1 > t { last = $1 } END { printf "%.0f", (last - t) / 1e6 }' "$log")
echo "Escape behind $events events: $after frames presented after the X server had queued" \
    "them all; the last $took_ms ms after"
echo "resident memory: $rss_before kB before the floods, $rss_first kB after the first," \
    "$rss_second kB after the second (peak $hwm kB)"
((after <= 2)) || e2e_fail "$after frames were presented between the flood and the end, expected at most 2"
# In the checked build freed memory waits in AddressSanitizer's quarantine: there the
# figures are the sanitizer's, printed but not judged.
if [[ -z "${BRAMBLEWARD_E2E_SANITIZED:-}" ]]; then
    ((rss_second - rss_before <= 65536)) ||
        e2e_fail "the two floods left $(((rss_second - rss_before) / 1024)) MB more resident memory"
fi
e2e_pass "Escape after $moves pointer motions, and after $events mouse and focus events" \
    "($after frames later), quit with status 0; memory $((rss_before / 1024)) ->" \
    "$((rss_first / 1024)) -> $((rss_second / 1024)) MB"
