#!/usr/bin/env bash
# The game on the kinds of X display a desktop may have: 16-, 24- and 30-bit screens, the
# second screen of a two-screen server, and displays where no OpenGL window can be had (8
# bits, a server without GLX, and 15 bits, where this machine's OpenGL has no visual).
#   - Where it runs, its window lies on the screen DISPLAY names, at that screen's depth, at
#     the size the desktop's scale and the screen give, in the middle of the screen (no window
#     manager places it), shows the title picture, and Escape ends the game with status 0.
#     Sizes: 640 x 480 on an ordinary desktop; 1280 x 960 on a 3840 x 2160 screen whose
#     desktop says 2x (the X resource Xft.dpi: 192), and there the screenshot is the title
#     scaled 2x by point sampling, every pixel a sharp 2 x 2 block; 1280 x 960 for GDK_SCALE=3
#     on a 1600 x 1200 screen (3x does not fit; GDK_SCALE goes before Xft.dpi: 96); 532 x 399,
#     the largest 4:3 size, on a 640 x 400 screen. Its sound goes to a WAV file
#     (a normal start with sound), and standard error stays empty from start to quit.
#   - Where it cannot, it says so in one line, "brambleward: cannot open a window: ...", and
#     ends with status 1: no signal, no report of Xlib's, nothing on standard output.
#   - When the X server dies in the middle of a game (killed), the game says so in one line,
#     "brambleward: lost the display ...", and ends with status 1: no report of Xlib's, and
#     nothing from the sound library about the device it leaves open.
#   - On the 24-bit screen, the window's icon (_NET_WM_ICON) is Ivette's picture, pixel for
#     pixel, and its class (WM_CLASS) is the one the desktop entry's StartupWMClass names, so
#     that desktops group the window with its menu entry.
# The screenshots are kept in the artifacts folder as display-*.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

desktop_entry="$(dirname "${BASH_SOURCE[0]}")/../../packaging/brambleward.desktop.in"
[[ -f "$desktop_entry" ]] || e2e_fail "no desktop entry at $desktop_entry"

# case | screen 0 (WxHxDEPTH) | further Xvfb arguments | screen of DISPLAY | depth of that
# screen | the outcome: runs, refused, or either of the two | the desktop's Xft.dpi | GDK_SCALE
# | the window's place and size where it runs (WxH+X+Y)
cases=(
    "24-bit|1024x768x24||0|24|runs|||640x480+192+144"
    "16-bit|1024x768x16||0|16|runs|||640x480+192+144"
    "30-bit|1024x768x30||0|30|runs|||640x480+192+144"
    "second screen|1024x768x24|-screen 1 800x600x24|1|24|runs|||640x480+80+60"
    "2x desktop|3840x2160x24||0|24|runs|192||1280x960+1280+600"
    "GDK_SCALE=3|1600x1200x24||0|24|runs|96|3|1280x960+160+120"
    "640x400 screen|640x400x24||0|24|runs|||532x399+54+0"
    "8-bit|1024x768x8||0|8|refused|||"
    "no GLX|1024x768x24|-extension GLX|0|24|refused|||"
    "15-bit|1024x768x15||0|15|either|||640x480+192+144"
)

# Succeeds when screenshot $1 shows the title picture across the whole window: scaled by point
# sampling at a whole-number scale, smoothly otherwise.
# The title as it should look at each size is made once, on the first look at that size.
title_shown() {
    local picture=$1 size filter= title
    size=$(e2e_image_size "$picture")
    (( ${size%x*} % 640 == 0 && ${size%x*} * 3 == ${size#*x} * 4 )) && filter=point
    title="$E2E_TMP/title-$size.png"
    [[ -f "$title" ]] || e2e_letterboxed "$title" "$E2E_DATA/images/title.png" "$size" "$filter"
    difference=$(e2e_rmse "$picture" "$title")
    e2e_greater 0.05 "$difference"
}

# At 2x, every pixel of the title a sharp 2 x 2 block: the screenshot against the title scaled
# by point sampling, and (for comparison) against it scaled smoothly.
check_sharp_2x() {
    local picture=$1 sharp smooth
    convert "$E2E_DATA/images/title.png" -filter point -resize 200% "$E2E_TMP/title-2x.png"
    convert "$E2E_DATA/images/title.png" -resize 200% "$E2E_TMP/title-2x-smooth.png"
    sharp=$(e2e_rmse "$picture" "$E2E_TMP/title-2x.png")
    smooth=$(e2e_rmse "$picture" "$E2E_TMP/title-2x-smooth.png")
    e2e_greater 0.005 "$sharp" ||
        e2e_fail "2x: the screenshot differs from the title scaled 2x by point sampling by RMSE $sharp"
    echo "    2x: RMSE $sharp from the title scaled 2x by point sampling, $smooth from it scaled smoothly"
}
has_geometry() { [[ "$(e2e_window_geometry)" == "$1" ]]; }

# The window's icon as the list of its _NET_WM_ICON numbers (width, height, then one ARGB
# number a pixel), and the same list made from Ivette's picture.
icon_numbers() {
    xprop -id "$E2E_WINDOW" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n'
}
ivette_numbers() {
    local picture="$E2E_DATA/images/ivette.png"
    identify -format '%w\n%h\n' "$picture"
    convert "$picture" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}

check_icon_and_class() {
    icon_numbers >"$E2E_TMP/icon.txt"
    [[ -s "$E2E_TMP/icon.txt" ]] || e2e_fail "the window has no icon (_NET_WM_ICON)"
    ivette_numbers >"$E2E_TMP/ivette.txt"
    cmp -s "$E2E_TMP/icon.txt" "$E2E_TMP/ivette.txt" ||
        e2e_fail "the window's icon is not Ivette's picture (first numbers:" \
            "$(head -n 3 "$E2E_TMP/icon.txt" | tr '\n' ' '))"
    local class wanted
    class=$(xprop -id "$E2E_WINDOW" -notype WM_CLASS | sed -n 's/^WM_CLASS = "[^"]*", "\([^"]*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
    [[ -n "$wanted" ]] || e2e_fail "the desktop entry has no StartupWMClass"
    [[ "$class" == "$wanted" ]] ||
        e2e_fail "the window's class is \"$class\", the desktop entry's StartupWMClass \"$wanted\""
    echo "    icon: Ivette, $(head -n 2 "$E2E_TMP/icon.txt" | tr '\n' 'x' | sed 's/x$//');" \
        "class \"$class\" as in the desktop entry"
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name screen extra screen_number depth expected dpi gdk_scale geometry <<<"$entry"
    # shellcheck disable=SC2086 # the further arguments are words of their own
    e2e_start_display "$screen" $extra
    export DISPLAY="$DISPLAY.$screen_number"
    if [[ -n "$dpi" ]]; then
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi" ||
            e2e_fail "$name: could not set the desktop's Xft.dpi"
    fi
    capture="$E2E_TMP/sound.wav"
    rm -f "$capture"
    e2e_sound_capture "$capture"
    settings=("${E2E_SOUND[@]}")
    [[ -n "$gdk_scale" ]] && settings+=(GDK_SCALE="$gdk_scale")
    e2e_start_game "${settings[@]}"

    # The window, or the end of the game, whichever comes first.
    E2E_WINDOW=
    for _ in $(seq 150); do
        E2E_WINDOW=$(xdotool search --onlyvisible --name '^Brambleward$' 2>/dev/null | head -n 1) || true
        [[ -n "$E2E_WINDOW" ]] && break
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        e2e_pause 0.1
    done

    if [[ -n "$E2E_WINDOW" ]]; then
        [[ "$expected" != refused ]] || e2e_fail "$name: a window opened, where none can be had"
        root=$(xwininfo -tree -id "$E2E_WINDOW" | awk '/Root window id:/ { print $4 }')
        [[ "$root" == "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ]] ||
            e2e_fail "$name: the window is not on screen $screen_number"
        window_depth=$(xwininfo -id "$E2E_WINDOW" | awk '/Depth:/ { print $2 }')
        [[ "$window_depth" == "$depth" ]] ||
            e2e_fail "$name: the window's depth is $window_depth, the screen's $depth"
        for _ in $(seq 100); do
            has_geometry "$geometry" && break
            e2e_pause 0.1
        done
        has_geometry "$geometry" ||
            e2e_fail "$name: the window lies at $(e2e_window_geometry), not at $geometry"
        shown=
        for _ in $(seq 50); do
            shot=$(e2e_screenshot "display-${name// /-}")
            if title_shown "$shot"; then
                shown=yes
                break
            fi
            e2e_pause 0.2
        done
        [[ -n "$shown" ]] || e2e_fail "$name: no title picture in the window (RMSE $difference): $shot"
        [[ "$name" == 24-bit ]] && check_icon_and_class
        [[ "$name" == "2x desktop" ]] && check_sharp_2x "$shot"
        e2e_key Escape
        e2e_wait_exit 10
        e2e_expect_status 0
        [[ ! -s "$E2E_TMP/game.err" ]] ||
            e2e_fail "$name: a normal start and quit wrote to standard error: $(head -n 5 "$E2E_TMP/game.err")"
        [[ -s "$capture" ]] || e2e_fail "$name: no sound was captured (no audio device?)"
        echo "$name: ran on screen $screen_number at depth $window_depth, at $geometry, title shown" \
            "(RMSE $difference), status 0 on Escape, standard error empty"
    else
        e2e_wait_exit 10
        ((E2E_STATUS < 128)) || e2e_fail "$name: killed by signal $((E2E_STATUS - 128))"
        [[ "$expected" != runs ]] ||
            e2e_fail "$name: no window, status $E2E_STATUS: $(head -n 5 "$E2E_TMP/game.err")"
        e2e_expect_status 1
        lines=$(wc -l <"$E2E_TMP/game.err")
        ((lines == 1)) ||
            e2e_fail "$name: $lines lines on standard error, expected one: $(head -n 5 "$E2E_TMP/game.err")"
        grep -q '^brambleward: cannot open a window: ' "$E2E_TMP/game.err" ||
            e2e_fail "$name: unexpected message: $(cat "$E2E_TMP/game.err")"
        [[ ! -s "$E2E_TMP/game.out" ]] || e2e_fail "$name: wrote to standard output"
        echo "$name: status 1, \"$(cat "$E2E_TMP/game.err")\""
    fi
    e2e_stop_display
done
# The X server dies in the middle of the story, the sound device open.
e2e_start_display
capture="$E2E_TMP/sound.wav"
e2e_sound_capture "$capture"
e2e_start_game "${E2E_SOUND[@]}"
e2e_wait_window
# Space on the title screen (a press before it would only reach the frame that loads it).
title_up() { title_shown "$(e2e_screenshot display-lost)"; }
e2e_wait_until 15 "lost display: no title picture in the window" title_up
e2e_key space
# The story's score in its yellow-green at the top right (the title has none there).
story_shown() {
    e2e_greater "$(e2e_colour_share "$(e2e_screenshot display-lost)" 240x40+400+0 'rgb(200,240,0)')" 0.02
}
e2e_wait_until 15 "Space did not start the story" story_shown
kill -KILL "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=
e2e_wait_exit 10
e2e_expect_status 1
lines=$(wc -l <"$E2E_TMP/game.err")
((lines == 1)) ||
    e2e_fail "lost display: $lines lines on standard error, expected one: $(head -n 5 "$E2E_TMP/game.err")"
grep -q '^brambleward: lost the display ' "$E2E_TMP/game.err" ||
    e2e_fail "lost display: unexpected message: $(cat "$E2E_TMP/game.err")"
[[ -s "$capture" ]] || e2e_fail "lost display: no sound was captured (no audio device?)"
echo "lost display: status 1, \"$(cat "$E2E_TMP/game.err")\""
e2e_pass "the game ran on every display it can run on, refused the others in one line and" \
    "ended in one line when its display went away"
