# Pictures of the game's window, for the end-to-end tests (sourced after game_lib.sh, not
# run): screenshots, where the 640 x 480 picture lies in a window of any size, and what a
# picture shows (brightness, colours, sprites, the pixels in which two differ), measured with
# ImageMagick. Sourced by lib.sh for tests/e2e/*.sh, and by scripts/windows/test.
#
# Set before sourcing, besides what game_lib.sh asks for: E2E_ARTIFACTS, the folder where
# screenshots are kept. e2e_plain_title_data copies the data pack E2E_DATA.

# Saves a picture of WINDOW as the PNG file PATH. xwd reads the window's pixels without
# holding the whole X server, as ImageMagick's import does (import grabs the server while it
# reads, and now and then never lets go while other programs draw on the same display); import
# is the fall-back where ImageMagick cannot read xwd's dump, with a time limit.
e2e_window_picture() {
    local window=$1 path=$2
    if (set -o pipefail; xwd -silent -nobdrs -id "$window" 2>/dev/null | convert xwd:- "$path" 2>/dev/null); then
        return 0
    fi
    timeout 60 import -window "$window" "$path"
}

# Saves a screenshot of the game window as ARTIFACTS/<name>.png and prints its path.
e2e_screenshot() {
    local path="$E2E_ARTIFACTS/$1.png"
    e2e_window_picture "$E2E_WINDOW" "$path" || e2e_fail "no screenshot of the window"
    echo "$path"
}

e2e_image_size() {
    identify -format '%wx%h' "$1"
}

# The mean brightness of a picture, 0..1, and how far its pixels' brightness lies from that,
# as a standard deviation (near 0 for a plain picture).
e2e_mean() {
    convert "$1" -alpha off -colorspace Gray -format '%[fx:mean]' info:
}
e2e_deviation() {
    convert "$1" -alpha off -colorspace Gray -format '%[fx:standard_deviation]' info:
}

# The share (0..1) of the pixels inside GEOMETRY (WxH+X+Y) of a picture within 12% of COLOUR.
e2e_colour_share() {
    local picture=$1 geometry=$2 colour=$3
    convert "$picture" -crop "$geometry" +repage -alpha off -fuzz 12% \
        -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:mean]' info:
}

# The root-mean-square difference (0..1) between two pictures of the same size.
e2e_rmse() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

# The number of pixels in which two pictures of one size differ: at all, or by more than
# FUZZ (0..1, their colours' distance as ImageMagick's -fuzz measures it). Worked out the same
# way by ImageMagick 6 (Debian 12, 13) and 7 (testing), whose `compare -metric AE` counts
# pixels within a fuzz otherwise and prints its count in another form.
# ImageMagick 6's own count within a fuzz is kept where it is the one installed.
E2E_IMAGEMAGICK_6=
[[ "$(convert -version 2>/dev/null | head -n 1)" == *"ImageMagick 6."* ]] && E2E_IMAGEMAGICK_6=1
e2e_pixels_differing() {
    local count
    if [[ -z "${3:-}" ]]; then
        count=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1; exit }') || true
    elif [[ -n "$E2E_IMAGEMAGICK_6" ]]; then
        count=$(compare -metric AE -fuzz "$(awk -v f="$3" 'BEGIN { print f * 100 }')%" "$1" "$2" \
            null: 2>&1 | awk '{ print $1; exit }') || true
    else
        count=$(convert "$1" "$2" -alpha off \
            -fx "sqrt(((u.r-v.r)^2+(u.g-v.g)^2+(u.b-v.b)^2)/3)>$3" \
            -format '%[fx:round(mean*w*h)]' info: | tail -n 1) || true # 7.1.1 says "list" first
    fi
    [[ "$count" =~ ^[0-9]+(\.[0-9]+)?$ ]] || e2e_fail "could not count the pixels in which $1 and $2 differ: $count"
    echo "$count"
}

# The share (0..1) of a sprite picture's opaque pixels that a screenshot shows differently
# when the sprite is laid with its top-left corner at (X, Y): near 0 where the game drew that
# sprite there (shots or text drawn over it add a little), large where it did not. Only the
# part of the sprite inside the screenshot counts.
e2e_sprite_mismatch() {
    local picture=$1 sprite=$2 x=$3 y=$4 size width height differing opaque
    size=$(identify -format '%w %h' "$sprite")
    width=${size% *}
    height=${size#* }
    ((x + width <= 640)) || width=$((640 - x))
    ((y + height <= 480)) || height=$((480 - y))
    convert "$sprite" -crop "${width}x${height}+0+0" +repage "$E2E_TMP/sprite.png"
    convert "$picture" -crop "${width}x${height}+$x+$y" +repage "$E2E_TMP/place.png"
    # The sprite laid over the screenshot changes it only where the sprite is not drawn.
    convert "$E2E_TMP/place.png" "$E2E_TMP/sprite.png" -compose over -composite "$E2E_TMP/laid.png"
    differing=$(e2e_pixels_differing "$E2E_TMP/place.png" "$E2E_TMP/laid.png" 0.08)
    opaque=$(convert "$E2E_TMP/sprite.png" -alpha extract -threshold 50% -format '%[fx:mean*w*h]' info:)
    awk -v d="$differing" -v o="$opaque" 'BEGIN { printf "%.3f", (o > 0 ? d / o : 1) }'
}

# Where the 640 x 480 picture lies in a window of WIDTH x HEIGHT, as WxH+X+Y: scaled
# uniformly, as large as fits, centred, on whole pixels (sides rounded down).
e2e_picture_rect() {
    awk -v W="$1" -v H="$2" 'BEGIN {
        if (W * 480 <= H * 640) { w = W; h = int(W * 480 / 640) } else { h = H; w = int(H * 640 / 480) }
        printf "%dx%d+%d+%d\n", w, h, int((W - w) / 2), int((H - h) / 2) }'
}

# A rectangle of the 640 x 480 picture, WxH+X+Y ($2), where it lies in a window of WIDTHxHEIGHT
# ($1), as WxH+X+Y.
e2e_in_window() {
    local rect
    rect=$(e2e_picture_rect "${1%x*}" "${1#*x}")
    awk -v r="$rect" -v g="$2" 'BEGIN {
        split(r, p, /[x+]/); split(g, q, /[x+]/); sx = p[1] / 640; sy = p[2] / 480
        printf "%dx%d+%d+%d\n", q[1] * sx, q[2] * sy, p[3] + q[3] * sx, p[4] + q[4] * sy }'
}

# A picture of WIDTHxHEIGHT ($3) that shows PICTURE ($2) as the game shows its title in such a
# window: scaled to its rectangle (e2e_picture_rect) with ImageMagick's FILTER ($4, default
# ImageMagick's own choice), black around it; written to $1.
e2e_letterboxed() {
    local out=$1 picture=$2 size=$3 filter=${4:-} rect
    rect=$(e2e_picture_rect "${size%x*}" "${size#*x}")
    local scale_args=(-resize "${rect%%+*}!")
    [[ -n "$filter" ]] && scale_args=(-filter "$filter" "${scale_args[@]}")
    convert "$picture" "${scale_args[@]}" "$E2E_TMP/letterboxed-picture.png"
    convert -size "$size" xc:black "$E2E_TMP/letterboxed-picture.png" \
        -geometry "+${rect#*+}" -composite "$out"
}

# The box around everything that is not black in a screenshot, WxH+X+Y ("" when all is black).
e2e_lit_box() {
    convert "$1" -alpha off -bordercolor black -border 1 -fuzz 6% -trim \
        -format '%wx%h %X %Y' info: 2>/dev/null |
        awk '{ x = $2 - 1; y = $3 - 1; if (x < 0) exit; printf "%s+%d+%d\n", $1, x, y }'
}

# Makes a copy of the data pack whose title picture is a plain COLOUR, for measuring where the
# picture lies in the window; prints its folder.
e2e_plain_title_data() {
    local colour=$1 dir="$E2E_TMP/plain-title-data"
    rm -rf "$dir"
    cp -r "$E2E_DATA" "$dir"
    convert -size 640x480 "xc:$colour" "PNG24:$dir/images/title.png"
    echo "$dir"
}
