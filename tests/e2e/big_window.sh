#!/usr/bin/env bash
# The picture in big windows, as a 4K monitor holds them, shown both ways the game has: on a
# software OpenGL such as this machine's (Mesa's llvmpipe), scaled by the game itself and put
# into the window by the X server; with BRAMBLEWARD_PRESENT=opengl, by OpenGL's scale pass.
# The game's way needs memory shared with the X server (MIT-SHM): on a server without it (as
# over a network), OpenGL's way serves instead, and the picture is the same. Each way, on a
# 3840 x 2160 screen with no window manager, the window moved to its corner and resized:
#   - 3840 x 2160: the title 2880 x 2160 at 480,0 (4.5x), 1920 x 1080: 1440 x 1080 at 240,0
#     (2.25x), both sharp: every picture pixel a block of its own colour, blended with its
#     neighbour only across the window pixel on their edge. That is the title scaled 9x by
#     point sampling, then each window pixel the average of the 9x pixels it covers; the
#     screenshot is checked against it, and (for comparison) against the title scaled
#     smoothly;
#   - 1280 x 960 (2x): the title scaled 2x by point sampling, every pixel a sharp 2 x 2 block;
#   - black bars beside the picture, and every way the same picture.
# The screenshots are kept in the artifacts folder as big-*.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

title="$E2E_DATA/images/title.png"
convert "$title" -filter point -resize 900% "$E2E_TMP/title-9x.png"

# The title as it should look in a window of SIZE ($1), written to $2: a whole-number scale
# by point sampling, any other from the 9x title by averaging.
sharp_title() {
    local size=$1 out=$2 rect
    rect=$(e2e_picture_rect "${size%x*}" "${size#*x}")
    if (( ${rect%%x*} % 640 == 0 )); then
        e2e_letterboxed "$out" "$title" "$size" point
    else
        convert "$E2E_TMP/title-9x.png" -filter box -resize "${rect%%+*}!" "$E2E_TMP/sharp.png"
        convert -size "$size" xc:black "$E2E_TMP/sharp.png" -geometry "+${rect#*+}" \
            -composite "$out"
    fi
}

# The bars of a window of SIZE ($1): the rectangles left and right of the picture, or
# above and below it.
bars() {
    awk -v r="$(e2e_picture_rect "${1%x*}" "${1#*x}")" -v W="${1%x*}" -v H="${1#*x}" 'BEGIN {
        split(r, p, /[x+]/)
        if (p[3] > 0) printf "%dx%d+0+0 %dx%d+%d+0\n", p[3], H, W - p[1] - p[3], H, p[3] + p[1]
        else if (p[4] > 0) printf "%dx%d+0+0 %dx%d+0+%d\n", W, p[4], W, H - p[2] - p[4], p[4] + p[2] }'
}

# Succeeds when a fresh screenshot (kept as big-NAME.png) shows the sharp title in its place
# with black bars beside it; keeps the figures in `verdict`.
shows_sharp_title() {
    local name=$1 size=$2 shot want bar black=1
    shot=$(e2e_screenshot "big-$name") || return 1
    [[ "$(e2e_image_size "$shot")" == "$size" ]] || { verdict="screenshot of $(e2e_image_size "$shot")"; return 1; }
    want="$E2E_TMP/want-$size.png"
    [[ -f "$want" ]] || sharp_title "$size" "$want"
    sharp=$(e2e_rmse "$shot" "$want")
    for bar in $(bars "$size"); do
        e2e_greater "$(e2e_colour_share "$shot" "$bar" black)" 0.9999 || black=0
    done
    verdict="RMSE $sharp from the title scaled sharp into $(e2e_picture_rect "${size%x*}" "${size#*x}")"
    ((black)) || verdict+=", bars not black"
    ((black)) && e2e_greater "$limit" "$sharp"
}
has_size() { [[ "$(e2e_window_size)" == "$1" ]]; }

# size | RMSE below which the screenshot is the sharp title (at 2x: the very pixels)
cases=("3840x2160|0.01" "1920x1080|0.01" "1280x960|0.0001")
ways=(processor opengl no-shared-memory)
for way in "${ways[@]}"; do
    settings=()
    server=()
    [[ "$way" == opengl ]] && settings=(BRAMBLEWARD_PRESENT=opengl)
    [[ "$way" == no-shared-memory ]] && server=(-extension MIT-SHM)
    e2e_start_display 3840x2160x24 "${server[@]}"
    e2e_start_game "${settings[@]}"
    e2e_wait_window
    xdotool windowmove "$E2E_WINDOW" 0 0 || e2e_fail "could not move the window"
    for entry in "${cases[@]}"; do
        IFS='|' read -r size limit <<<"$entry"
        xdotool windowsize "$E2E_WINDOW" "${size%x*}" "${size#*x}" ||
            e2e_fail "could not resize the window to $size"
        e2e_wait_until 10 "$way, $size: the window is $(e2e_window_size)" has_size "$size"
        deadline=$((SECONDS + 20))
        until shows_sharp_title "$way-$size" "$size"; do
            ((SECONDS < deadline)) || e2e_fail "$way, $size: not the sharp title: $verdict"
            e2e_pause 0.25
        done
        smooth_want="$E2E_TMP/smooth-$size.png"
        [[ -f "$smooth_want" ]] || e2e_letterboxed "$smooth_want" "$title" "$size"
        echo "$way, $size: $verdict, $(e2e_rmse "$E2E_ARTIFACTS/big-$way-$size.png" "$smooth_want") from it scaled smoothly; black bars"
    done
    e2e_key Escape
    e2e_wait_exit 10
    e2e_expect_status 0
    # Nothing said on the way, but that there is no sound.
    if grep -v 'no audio device' "$E2E_TMP/game.err" | grep -q .; then
        e2e_fail "$way: the game said: $(head -n 3 "$E2E_TMP/game.err")"
    fi
    e2e_stop_display
done
for entry in "${cases[@]}"; do
    size=${entry%|*}
    for way in opengl no-shared-memory; do
        difference=$(e2e_rmse "$E2E_ARTIFACTS/big-processor-$size.png" "$E2E_ARTIFACTS/big-$way-$size.png")
        e2e_greater 0.01 "$difference" ||
            e2e_fail "$size: the game's way and $way show different pictures (RMSE $difference)"
        echo "$size: the game's way and $way differ by RMSE $difference"
    done
done
e2e_pass "big windows showed the title sharp in its place between black bars, the same every way"
