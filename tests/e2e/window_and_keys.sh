#!/usr/bin/env bash
# The real game in a real window: it opens at 640 x 480 titled "Brambleward" and shows the
# title picture; a real Space key press starts the story (the play field with the score in
# its yellow-green, the Area title, and the first story line running in); a real Escape key
# press quits with exit status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -f "$E2E_DATA/images/title.png" ]] || e2e_fail "the data pack has no images/title.png"

e2e_start_display
e2e_start_game
e2e_wait_window

info=$(xwininfo -id "$E2E_WINDOW")
grep -q '"Brambleward"$' <<<"$(head -n 2 <<<"$info")" || e2e_fail "window title is not \"Brambleward\""
width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
[[ "$width"x"$height" == 640x480 ]] || e2e_fail "window is ${width}x${height}, expected 640x480"

e2e_wait_frame 30 # the title screen, Area 1 already loaded
title=$(e2e_screenshot title-screen)
[[ $(e2e_image_size "$title") == 640x480 ]] || e2e_fail "title screenshot is $(e2e_image_size "$title")"
title_mean=$(e2e_mean "$title")
e2e_greater "$title_mean" 0.05 || e2e_fail "title screen is (nearly) black: mean brightness $title_mean"

e2e_key space
e2e_wait_state 8 # the story
e2e_wait_frames 30
story=$(e2e_screenshot story-screen)
[[ $(e2e_image_size "$story") == 640x480 ]] || e2e_fail "story screenshot is $(e2e_image_size "$story")"
# The score text, "Score: 0" at (400, 6) in rgb(200, 240, 0).
score_share=$(e2e_colour_share "$story" 240x44+400+0 'rgb(200,240,0)')
e2e_greater "$score_share" 0.02 ||
    e2e_fail "no score text after Space (share of its colour in its place: $score_share)"
difference=$(e2e_rmse "$title" "$story")
e2e_greater "$difference" 0.02 || e2e_fail "the screen did not change after Space (RMSE $difference)"
# The Area title, "Area 1 - Forest Gate" and the line below it, in white at (6, 30), half size.
area_title_share=$(e2e_colour_share "$story" 400x40+0+28 white)
e2e_greater "$area_title_share" 0.03 ||
    e2e_fail "no Area title at (6, 30) after Space (share of white in its place: $area_title_share)"
# The first story line ("Ivette awoke like any other day", from frame 20) runs in from the right
# edge along row 240, in white fading as it goes: bright pixels in the right part of its rows,
# where Area 1's background has none. The screenshot above came 30 frames into the story; should
# it show too little of the line, a few more are taken, some frames apart.
bright_pixels() {
    convert "$1" -crop 240x36+400+240 +repage -alpha off -colorspace Gray -threshold 60% \
        -format '%[fx:round(mean*w*h)]' info:
}
ticker=$(bright_pixels "$story")
for _ in 1 2 3 4 5 6; do
    ((ticker < 300)) || break
    e2e_wait_frames 15
    story=$(e2e_screenshot story-screen)
    ticker=$(bright_pixels "$story")
done
((ticker >= 300)) || e2e_fail "no story line running in on row 240 ($ticker bright pixels there)"

e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
e2e_pass "640x480 \"Brambleward\", title brightness $title_mean, score share $score_share," \
    "Area title share $area_title_share, $ticker story line pixels, exit 0;" \
    "screenshots $title $story"
