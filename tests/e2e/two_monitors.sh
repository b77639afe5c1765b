#!/usr/bin/env bash
# Two monitors of 1920 x 1080 side by side on one 3840 x 1080 X screen (RandR monitors, as a
# desktop of two monitors has them):
#   - with no window manager, the game's window opens wholly on the monitor holding the
#     pointer, centred on it, at the size its desktop scale (GDK_SCALE 1, 2, 3) gives on that
#     monitor: 640 x 480 at (640, 300) or (2560, 300), 1280 x 960 at (320, 60) or (2240, 60);
#   - under a window manager (Openbox, which on its own puts new windows on its first
#     monitor), it opens wholly on the pointer's monitor too;
#   - Openbox quits (openbox --exit), leaving the root window's _NET_SUPPORTING_WM_CHECK naming
#     its check window, which is gone: the game opens its window all the same, as on a desktop
#     without a window manager, and ends with status 0;
#   - the same two monitors one above the other (a 1920 x 2160 screen), at GDK_SCALE=3: the
#     window is sized for one monitor (1280 x 960), not for the screen's height;
#   - on an X server without RandR, the window is centred on the whole screen.
# Each game is driven by an input script, so its window stays until the test ends the script.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/openbox_lib.sh"
command -v xrandr >/dev/null || e2e_fail "xrandr is not installed"
trap 'e2e_stop_openbox || true; e2e_cleanup' EXIT

# Lays out two 1920 x 1080 monitors on a screen just large enough: "side" by side (3840 x
# 1080) or one "above" the other (1920 x 2160), the first holding the screen's RandR output.
monitors() {
    local second=+1920+0 screen=3840x1080x24 output listed
    [[ "$1" == side ]] || second=+0+1080 screen=1920x2160x24
    e2e_start_display "$screen"
    output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
    [[ -n "$output" ]] || e2e_fail "the display has no RandR output: $(xrandr 2>&1 | head -n 3)"
    xrandr --setmonitor first 1920/508x1080/286+0+0 "$output" >/dev/null &&
        xrandr --setmonitor second "1920/508x1080/286$second" none >/dev/null ||
        e2e_fail "could not lay out two monitors $1 by side"
    listed=$(xrandr --listmonitors | awk 'NR > 1 { n = $2; sub(/^[+*]+/, "", n); print n, $3 }' | sort | tr '\n' ' ')
    [[ "$listed" == "first 1920/508x1080/286+0+0 second 1920/508x1080/286$second " ]] ||
        e2e_fail "the monitors are $listed"
}

# Starts the game with the pointer at ($1, $2) and GDK_SCALE=$3, and waits for its window
# (framed by the window manager where $4 is "framed").
open_game() {
    xdotool mousemove "$1" "$2" || e2e_fail "could not move the pointer to $1, $2"
    e2e_start_scripted_game GDK_SCALE="$3"
    e2e_wait_window
    if [[ "${4:-}" == framed ]]; then
        e2e_wait_until 10 "the window manager did not frame the window" e2e_in_frame "$E2E_WINDOW"
    fi
    e2e_play "- - 2" # the window drawn and settled
}

# Whether geometry $1 (WxH+X+Y) lies wholly within the rectangle $2 (WxH+X+Y).
inside() {
    awk -v g="$1" -v r="$2" 'BEGIN {
        split(g, a, /[x+]/); split(r, b, /[x+]/)
        exit !(a[3] >= b[3] && a[4] >= b[4] && a[3] + a[1] <= b[3] + b[1] && a[4] + a[2] <= b[4] + b[2])
    }'
}
left=1920x1080+0+0
right=1920x1080+1920+0

# Prints the game window's place and size (WxH+X+Y) as found in the case WHAT, and fails
# unless it is EXPECTED.
expect_geometry() {
    local what=$1 expected=$2 geometry
    geometry=$(e2e_window_geometry)
    echo "$what: $geometry"
    [[ "$geometry" == "$expected" ]] || e2e_fail "$what: the window is $geometry, not $expected"
}

# 1. No window manager: centred on the pointer's monitor, sized for it.
monitors side
while read -r pointer_x scale expected; do
    open_game "$pointer_x" 540 "$scale"
    expect_geometry "no window manager, pointer at x $pointer_x, GDK_SCALE=$scale" "$expected"
    e2e_quit_scripted_game
done <<'CASES'
100 1 640x480+640+300
3000 1 640x480+2560+300
100 2 1280x960+320+60
3000 2 1280x960+2240+60
3000 3 1280x960+2240+60
CASES

# 2. Under Openbox: wholly on the pointer's monitor, whichever it is.
e2e_start_openbox
while read -r pointer_x scale monitor; do
    open_game "$pointer_x" 540 "$scale" framed
    geometry=$(e2e_window_geometry)
    echo "Openbox, pointer at x $pointer_x, GDK_SCALE=$scale: $geometry"
    inside "$geometry" "${!monitor}" ||
        e2e_fail "under Openbox, pointer at x $pointer_x: the window ($geometry) is not wholly on the $monitor monitor"
    e2e_quit_scripted_game
done <<'CASES'
100 1 left
3000 1 right
100 3 left
3000 2 right
CASES

# 3. Openbox quits, leaving its check window named on the root window: the game still opens.
wm_pid=$E2E_WM_PID
openbox --exit || e2e_fail "could not tell Openbox to quit"
e2e_wait_until 10 "Openbox did not quit" eval '! kill -0 "$wm_pid" 2>/dev/null'
wait "$wm_pid" 2>/dev/null || true
E2E_WM_PID=
check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
[[ -n "$check" ]] || e2e_fail "Openbox took its check window off the root window when it quit"
xwininfo -id "$check" >/dev/null 2>&1 && e2e_fail "Openbox's check window $check is still there"
open_game 3000 540 1
e2e_in_frame "$E2E_WINDOW" && e2e_fail "the window is in a frame, with no window manager running"
expect_geometry "after openbox --exit (_NET_SUPPORTING_WM_CHECK naming the gone window $check)" \
    640x480+2560+300
e2e_quit_scripted_game

# 4. One monitor above the other: sized for one monitor, not for the screen's height.
e2e_stop_display
monitors above
open_game 500 1500 3
expect_geometry "monitors one above the other, pointer on the lower, GDK_SCALE=3" \
    1280x960+320+1140
e2e_quit_scripted_game

# 5. An X server without RandR: the whole screen, as ever.
e2e_stop_display
e2e_start_display 1600x1200x24 -extension RANDR
xrandr >/dev/null 2>&1 && e2e_fail "the display without RandR has it"
open_game 100 100 1
expect_geometry "no RandR, a 1600 x 1200 screen (its middle)" 640x480+480+360
e2e_quit_scripted_game
e2e_pass "the window opened wholly on the pointer's monitor, sized for it, with and without" \
    "Openbox; after Openbox quit, the game opened and ended with status 0"
