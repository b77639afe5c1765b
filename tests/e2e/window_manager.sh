#!/usr/bin/env bash
# The game's window under a real window manager (Openbox) on the private display:
#   - resized to 960 x 720 and to 800 x 400, the title picture is scaled uniformly into the
#     window, as large as fits, centred between black bars (none at 960 x 720): each screenshot
#     is close to the 640 x 480 one scaled so and far from it laid unscaled in the corner;
#   - minimised (iconic, unmapped) for three seconds and restored, it shows the title again;
#   - another window (xmessage) takes the focus, and the game gets it back;
#   - then real key presses (XTEST, to the focused window) still work: Space starts the story,
#     drawn scaled into the window, P pauses it and Escape quits with status 0;
#   - the screen saver, set to start after 3 s without input (xset s 3 3), starts on the title
#     screen and in the pause, but not in the 6 s of story after Space (the X server's own
#     clock: the one wait here that is a stretch of time);
#   - through all of it the game keeps its frames going, drawn or (minimised) not, and only
#     the frames of the minimised window were not shown (BRAMBLEWARD_PACING_LOG); the longest
#     time between two frames is printed.
# The screenshots are kept in the artifacts folder as wm-*.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

source "$(dirname "${BASH_SOURCE[0]}")/openbox_lib.sh"
command -v xset >/dev/null || e2e_fail "xset is not installed"
desktop=${BRAMBLEWARD_DESKTOP:-}
[[ -x "$desktop" ]] || e2e_fail "BRAMBLEWARD_DESKTOP does not name the brambleward-desktop tool"

other_pid=
stop_windows() {
    e2e_end "$other_pid"
    e2e_stop_openbox
}
trap 'stop_windows || true; e2e_cleanup' EXIT

e2e_start_display
e2e_start_openbox

log="$E2E_TMP/pacing.log"
e2e_start_game BRAMBLEWARD_PACING_LOG="$log"
e2e_wait_window

# The window manager has taken the window into a frame of its own.
e2e_in_frame "$E2E_WINDOW" || e2e_fail "the window has no frame of openbox's"

# Asked afresh on every poll.
has_size() { [[ "$(e2e_window_size)" == "$1" ]]; }

# The title screen at 640 x 480: the picture every later screenshot is held against.
title_shown() {
    reference=$(e2e_screenshot wm-title-640x480) && e2e_greater "$(e2e_deviation "$reference")" 0.05
}
e2e_wait_until 15 "no title picture in the window" title_shown
[[ "$(e2e_image_size "$reference")" == 640x480 ]] ||
    e2e_fail "the window starts at $(e2e_image_size "$reference"), not 640 x 480"

# Checks that screenshot $1 shows the title picture scaled into the window as the game scales
# it (e2e_letterboxed), not cropped.
scaled_title() {
    local picture=$1 size scaled unscaled
    size=$(e2e_image_size "$picture")
    e2e_letterboxed "$E2E_TMP/scaled.png" "$reference" "$size"
    convert -size "$size" xc:black "$reference" -composite "$E2E_TMP/unscaled.png"
    scaled=$(e2e_rmse "$picture" "$E2E_TMP/scaled.png")
    unscaled=$(e2e_rmse "$picture" "$E2E_TMP/unscaled.png")
    echo "$picture: RMSE $scaled from the title scaled into $size, $unscaled from it unscaled"
    e2e_greater 0.05 "$scaled" || e2e_fail "$picture is not the title scaled into $size (RMSE $scaled)"
    e2e_greater "$unscaled" "$(awk -v s="$scaled" 'BEGIN { print 4 * s }')" ||
        e2e_fail "$picture is as close to the unscaled title as to the scaled one"
}

# 1. Resizing: the picture scales with the window.
for size in 960x720 800x400; do
    xdotool windowsize "$E2E_WINDOW" "${size%x*}" "${size#*x}" ||
        e2e_fail "could not resize the window to $size"
    e2e_wait_until 10 "the window did not become $size" has_size "$size"
    e2e_wait_frames 30 # frames drawn at the new size
    scaled_title "$(e2e_screenshot "wm-title-$size")"
done

# 2. Minimised for three seconds, then restored.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_GAME_PID/stat"; }
xdotool windowminimize "$E2E_WINDOW" || e2e_fail "could not minimise the window"
e2e_wait_until 10 "the window was not minimised" has_map_state IsUnMapped
xprop -id "$E2E_WINDOW" WM_STATE | grep -q 'Iconic' || e2e_fail "the window is unmapped but not iconic"
before=$(cpu_ticks)
e2e_wait_frames 180
echo "minimised for 180 frames: the game used $(($(cpu_ticks) - before)) ticks of CPU time (100 a second)"
xdotool windowactivate --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.err" ||
    e2e_fail "could not restore the window: $(tail -n 1 "$E2E_TMP/xdotool.err")"
e2e_wait_until 10 "the window was not restored" has_map_state IsViewable
e2e_wait_frames 30
restored=$(e2e_screenshot wm-restored)
[[ "$(e2e_image_size "$restored")" == 800x400 ]] ||
    e2e_fail "the restored window is $(e2e_image_size "$restored"), not 800 x 400"
scaled_title "$restored"

# 3. Another window takes the focus, and the game gets it back.
e2e_wait_until 5 "the restored game does not have the focus" focused
xmessage -center "Another window" &
other_pid=$!
e2e_wait_until 10 "the other window did not take the focus" not_focused
e2e_wait_frames 60 # the game ends here if losing the focus ends it
xdotool windowactivate --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.err" ||
    e2e_fail "could not give the game the focus again: $(tail -n 1 "$E2E_TMP/xdotool.err")"
e2e_wait_until 10 "the game did not get the focus back" focused
echo "the focus went to another window and back"

# 4. Real keys to the focused window: Space starts the story, drawn scaled into the window:
# the HUD's score in its yellow-green at the picture's top right, and the band below the
# field black, and so the bars beside it. The screen saver, started on the title screen,
# waits through the story and starts in the pause.
saver_on() { [[ "$("$desktop" saver)" == on ]]; }
xset s 3 3
e2e_wait_until 15 "the screen saver did not start on the title screen" saver_on
story_scaled() {
    story=$(e2e_screenshot wm-story) || return 1
    e2e_greater "$(e2e_colour_share "$story" "$(e2e_in_window 800x400 240x48+400+0)" 'rgb(200,240,0)')" 0.02 &&
        e2e_greater "$(e2e_colour_share "$story" 800x90+0+305 black)" 0.99
}
xdotool key space || e2e_fail "could not press Space" # a press through XTEST wakes the screen
space_pressed=$(date +%s%N)
e2e_wait_until 10 "Space to the focused window did not start the story" story_scaled
sleep "$(awk -v t="$space_pressed" -v now="$(date +%s%N)" \
    'BEGIN { s = 6 - (now - t) / 1e9; print (s > 0 ? s : 0) }')"
saver_on && e2e_fail "the screen saver started 6 s into the story"
xdotool key p || e2e_fail "could not press P"
e2e_wait_until 15 "the screen saver did not start in the pause" saver_on
echo "the screen saver started on the title screen and in the pause, not 6 s into the story"
xdotool key Escape || e2e_fail "could not press Escape"
e2e_wait_exit 10
e2e_expect_status 0

# 5. Frames all the way through; those not shown (the fourth column 0) make one stretch, the
# minimised one.
read -r frames fps gap unseen stretches < <(awk 'NR > 1 { d = $1 - last; if (d > max) max = d }
    NR == 1 { first = $1 } { last = $1 }
    $4 == 0 { ++unseen; if (shown) ++stretches } { shown = ($4 != 0) }
    END { printf "%d %.1f %.0f %d %d\n", NR, (NR - 1) / ((last - first) / 1e9), max / 1e6, unseen, stretches }' "$log")
echo "$frames frames at $fps a second, $unseen of them not shown (minimised); the longest" \
    "time between two: $gap ms"
((stretches == 1)) ||
    e2e_fail "$unseen frames not shown in $stretches stretches, expected one: the 180 frames minimised"
e2e_pass "resized (picture scaled, its shape kept), minimised (not drawn) and restored, focus" \
    "lost and regained; Space, P and Escape still worked; the screen saver waited only in the" \
    "story; status 0; screenshots $E2E_ARTIFACTS/wm-*.png"
