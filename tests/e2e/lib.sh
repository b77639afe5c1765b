# The end-to-end test harness, sourced by every tests/e2e/*.sh. Each test runs the real game
# binary in its data folder on a private virtual display (Xvfb, started by the test), talks to
# it through real X key presses and looks at it through screenshots, the window's properties,
# captured sound and the exit status.
#
# Usage: <test>.sh GAME DATA_DIR ARTIFACTS_DIR
#   GAME           the game binary (build/brambleward)
#   DATA_DIR       the data pack, the game's working directory (build/data)
#   ARTIFACTS_DIR  where screenshots and sound captures are kept (build/artifacts)
# shellcheck disable=SC2119,SC2120 # e2e_frame and e2e_state read another frame log if given one
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

if (($# != 3)); then
    echo "usage: $(basename "$0") GAME DATA_DIR ARTIFACTS_DIR" >&2
    exit 2
fi
E2E_GAME=$(realpath "$1")
E2E_DATA=$(realpath "$2")
E2E_ARTIFACTS=$3
E2E_NAME=$(basename "$0" .sh)
mkdir -p "$E2E_ARTIFACTS"
E2E_ARTIFACTS=$(realpath "$E2E_ARTIFACTS")
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brambleward-e2e.XXXXXX")
E2E_XVFB_PID=
E2E_GAME_PID=
E2E_WINDOW=
E2E_STATUS=

e2e_fail() {
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [[ -s "$E2E_TMP/game.err" ]]; then
        echo "--- the game's standard error:" >&2
        tail -n 20 "$E2E_TMP/game.err" >&2
    fi
    exit 1
}

e2e_cleanup() {
    if [[ -n "$E2E_GAME_PID" ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        kill "$E2E_GAME_PID" 2>/dev/null || true
        wait "$E2E_GAME_PID" 2>/dev/null || true
    fi
    e2e_sound_capture_stop
    e2e_record_stop
    e2e_sound_server_stop
    if [[ -n "$E2E_XVFB_PID" ]]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# A pause of $1 seconds (a twentieth when not given) that starts no process: a read that times
# out on a pipe nobody writes to. The waits below poll many times a second, for minutes in
# all, and a sleep process each time costs a busy machine more than the polling itself.
exec {E2E_PAUSE_FD}<> <(:)
e2e_pause() { read -r -t "${1:-0.05}" -u "$E2E_PAUSE_FD" _ || true; }

# Starts a private Xvfb and points DISPLAY at it. Xvfb picks a free display number itself
# (-displayfd), so tests running side by side never share or fight over one. The screen is
# 1024 x 768 at 24 bits, or WIDTHxHEIGHTxDEPTH as given; further arguments go to Xvfb as they
# stand (more screens, -extension GLX ...).
e2e_start_display() {
    local screen=${1:-1024x768x24}
    (($# == 0)) || shift
    xvfb_start "$E2E_TMP" "$screen" "$@" || e2e_fail "no virtual display"
    E2E_XVFB_PID=$XVFB_PID
}

# Stops the private Xvfb, so that another can be started.
e2e_stop_display() {
    [[ -n "$E2E_XVFB_PID" ]] || return 0
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    E2E_XVFB_PID=
}

# Starts the game in the data folder (or in the folder given by E2E_WORKDIR), in the
# background. Arguments are extra environment settings, NAME=VALUE. The game writes a line
# for every frame it presents into E2E_FRAME_LOG ("FRAME STATE AREA X Y SHOTS"), which the
# waits below read. A desktop scale of the shell that runs the tests (GDK_SCALE) is left out
# unless given here.
E2E_FRAME_LOG=
e2e_start_game() {
    E2E_FRAME_LOG="$E2E_TMP/frames.log"
    e2e_forget_log "$E2E_FRAME_LOG"
    : >"$E2E_FRAME_LOG"
    (cd "${E2E_WORKDIR:-$E2E_DATA}" &&
        exec env -u GDK_SCALE BRAMBLEWARD_FRAME_LOG="$E2E_FRAME_LOG" "$@" "$E2E_GAME") \
        >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
}

# Starts the game (as e2e_start_game, with the same arguments) taking its input from a script
# fed through a pipe (BRAMBLEWARD_INPUT_SCRIPT) instead of the keyboard: e2e_play sends it
# lines. The game waits for each next line, showing its last frame meanwhile; the pipe's
# end (e2e_end_script) ends the game's script, and so the game.
E2E_INPUT=
E2E_SCRIPTED=0
e2e_start_scripted_game() {
    mkfifo "$E2E_TMP/input"
    # Opened for reading too, so that this never waits for the game to open it.
    exec {E2E_INPUT}<>"$E2E_TMP/input"
    E2E_SCRIPTED=0
    e2e_start_game BRAMBLEWARD_INPUT_SCRIPT="$E2E_TMP/input" "$@"
}
# Sends script lines ("EVENTS HELD COUNT", the count always given) and waits until the game
# has presented their frames.
e2e_play() {
    local line
    for line in "$@"; do
        echo "$line" >&"$E2E_INPUT"
        E2E_SCRIPTED=$((E2E_SCRIPTED + ${line##* }))
    done
    e2e_wait_frame "$E2E_SCRIPTED"
}
e2e_end_script() {
    [[ -n "$E2E_INPUT" ]] && exec {E2E_INPUT}>&-
    E2E_INPUT=
    rm -f "$E2E_TMP/input"
}

# The game's frame log has a line for every frame it presents: "FRAME STATE AREA X Y SHOTS"
# (after a first "window ID" line). E2E_LOG_FRAME and E2E_LOG_STATE are set from one such
# LINE: the frame's number and the game state after it, both 0 for any other line or one
# still being written; E2E_LOG_PLACE to Ivette's place in the play field as the log writes
# it ("40.0 128.0"), E2E_LOG_SHOTS to the number of her shots in flight. (The Windows game,
# under Wine, ends its lines with CR LF.)
e2e_parse_log_line() {
    local frame state area x y shots rest
    E2E_LOG_FRAME=0 E2E_LOG_STATE=0 E2E_LOG_PLACE= E2E_LOG_SHOTS=0
    read -r frame state area x y shots rest <<<"${1%$'\r'}" || true
    if [[ -n "$shots" && -z "$rest" && "$frame" =~ ^[0-9]+$ && "$state" =~ ^[0-9]+$ &&
        "$shots" =~ ^[0-9]+$ ]]; then
        E2E_LOG_FRAME=$((10#$frame)) E2E_LOG_STATE=$((10#$state))
        E2E_LOG_PLACE="$x $y" E2E_LOG_SHOTS=$((10#$shots))
    fi
}

# The last frame presented and the state after it, from the frame log LOG (the game's
# E2E_FRAME_LOG when none is given), printed: for a look now and then, in a subshell.
e2e_frame() { e2e_parse_log_line "$(tail -n 1 "${1:-$E2E_FRAME_LOG}" 2>/dev/null)" && echo "$E2E_LOG_FRAME"; }
e2e_state() { e2e_parse_log_line "$(tail -n 1 "${1:-$E2E_FRAME_LOG}" 2>/dev/null)" && echo "$E2E_LOG_STATE"; }

# For the waits, which look many times a second: the log LOG is followed through a descriptor
# kept open by this shell, so that each look reads only the lines written since the last and
# starts no process. Sets E2E_LOG_FRAME and E2E_LOG_STATE from its newest whole line. Call it
# in the shell that waits, not in a subshell (which would read lines away from it).
declare -A E2E_FOLLOW_FD=() E2E_FOLLOW_LAST=() E2E_FOLLOW_PART=()
e2e_read_log() {
    local log=${1:-$E2E_FRAME_LOG} fd line last part
    fd=${E2E_FOLLOW_FD[$log]:-}
    if [[ -z "$fd" ]]; then
        [[ -r "$log" ]] || { e2e_parse_log_line ""; return 0; }
        exec {fd}<"$log"
        E2E_FOLLOW_FD[$log]=$fd E2E_FOLLOW_LAST[$log]= E2E_FOLLOW_PART[$log]=
    fi
    last=${E2E_FOLLOW_LAST[$log]} part=${E2E_FOLLOW_PART[$log]}
    while IFS= read -r -u "$fd" line; do
        last=$part$line part=
    done
    # At the end of what is written, LINE holds the start of a line still being written.
    E2E_FOLLOW_LAST[$log]=$last E2E_FOLLOW_PART[$log]=$part$line
    e2e_parse_log_line "$last"
}
# Stops following LOG (before it is emptied for another game).
e2e_forget_log() {
    local fd=${E2E_FOLLOW_FD[$1]:-}
    [[ -z "$fd" ]] || exec {fd}<&-
    unset "E2E_FOLLOW_FD[$1]" "E2E_FOLLOW_LAST[$1]" "E2E_FOLLOW_PART[$1]"
}
e2e_frame_reached() { e2e_read_log && ((E2E_LOG_FRAME >= $1)); }
e2e_state_is() { e2e_read_log && [[ "$E2E_LOG_STATE" == "$1" ]]; }

# How long a wait for the game's own progress may last before it counts as a hang: far longer
# than any wait takes on a slow, busy machine, with the sanitizers.
E2E_HANG_SECONDS=${E2E_HANG_SECONDS:-120}

# Waits while the game runs until the command CHECK (with its arguments) succeeds; fails
# naming WHAT when the game ends first, or hangs. Usage: e2e_wait_game WHAT CHECK [ARGUMENT...]
e2e_wait_game() {
    local what=$1 deadline=$((SECONDS + E2E_HANG_SECONDS))
    shift
    until "$@"; do
        kill -0 "$E2E_GAME_PID" 2>/dev/null ||
            e2e_fail "the game ended at frame $(e2e_frame) (state $(e2e_state)), before $what"
        ((SECONDS < deadline)) ||
            e2e_fail "the game was still at frame $(e2e_frame) (state $(e2e_state)) after $E2E_HANG_SECONDS s, waiting for $what"
        e2e_pause
    done
}

# Waits until the game has presented frame N.
e2e_wait_frame() { e2e_wait_game "frame $1" e2e_frame_reached "$1"; }

# Waits until the game has presented N more frames than it has now.
e2e_wait_frames() { e2e_wait_frame $(($(e2e_frame) + $1)); }

# Waits until the game state after the last frame is STATE (a number: 0 the title, 8 the
# story, 10 play, 15 paused ...).
e2e_wait_state() { e2e_wait_game "state $1" e2e_state_is "$1"; }

# Waits for the game's window (by its exact title) and keeps its id in E2E_WINDOW.
e2e_wait_window() {
    local deadline=$((SECONDS + E2E_HANG_SECONDS))
    while true; do
        E2E_WINDOW=$(xdotool search --onlyvisible --name '^Brambleward$' 2>/dev/null | head -n 1) || true
        [[ -n "$E2E_WINDOW" ]] && return 0
        if [[ -n "$E2E_GAME_PID" ]] && ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
            e2e_fail "the game ended before its window was shown; its standard error:" \
                "$(head -n 5 "$E2E_TMP/game.err")"
        fi
        ((SECONDS < deadline)) ||
            e2e_fail "no window titled \"Brambleward\" was shown within $E2E_HANG_SECONDS s;" \
                "the game's log: $(head -n 3 "$E2E_FRAME_LOG" 2>/dev/null | tr '\n' ' ');" \
                "its windows: $(e2e_unshown_windows);" \
                "the game's process: $(e2e_process_state "$E2E_GAME_PID");" \
                "a window manager: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)" \
                "$(e2e_window_manager_state);" \
                "standard error: $(head -n 5 "$E2E_TMP/game.err")"
        e2e_pause 0.1
    done
}

# The parent of window $1 (the root window, or a window manager's frame), and whether it is
# a frame: a window manager has taken the window in.
e2e_window_parent() {
    xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ { print $4 }'
}
e2e_in_frame() {
    local parent
    parent=$(e2e_window_parent "$1")
    [[ -n "$parent" && "$parent" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ]]
}

# What a window that was never shown tells: the windows named Brambleward, each with its
# place, its map state and its parent (the root, or a window manager's frame).
e2e_unshown_windows() {
    local window parent found=none
    for window in $(xdotool search --name '^Brambleward$' 2>/dev/null | head -n 3); do
        parent=$(e2e_window_parent "$window")
        found=$(xwininfo -id "$window" 2>&1 | awk -v id="$window" -v parent="$parent" \
            '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
             /Map State:/ { state = $3 }
             END { printf "0x%x at %s,%s, %s, parent %s", id, x, y, state, parent }')
        echo -n "$found "
    done
    [[ "$found" != none ]] || echo -n "none"
}

# A process's state (R running, S sleeping ...), the kernel function it waits in, and the CPU
# time it has used, in seconds; a game that spins waiting for something shows R and many
# seconds.
e2e_process_state() {
    [[ -n "$1" && -r "/proc/$1/stat" ]] || { echo "gone"; return; }
    awk -v hz="$(getconf CLK_TCK 2>/dev/null || echo 100)" \
        -v wchan="$(tr -d '\0' <"/proc/$1/wchan" 2>/dev/null)" \
        '{ sub(/^.*\) /, ""); printf "state %s%s, %.1f s of CPU", $1,
           (wchan == "" || wchan == "0") ? "" : " in " wchan, ($12 + $13) / hz }' \
        "/proc/$1/stat"
}

# Whether the window manager a test started (E2E_WM_PID, openbox_lib.sh) still runs, and the
# end of its log.
e2e_window_manager_state() {
    [[ -n "${E2E_WM_PID:-}" ]] || return 0
    if kill -0 "$E2E_WM_PID" 2>/dev/null; then
        echo -n " (running, $(e2e_process_state "$E2E_WM_PID"))"
    else
        echo -n " (ended)"
    fi
    [[ -s "${E2E_WM_LOG:-}" ]] && echo -n " its log: $(tail -n 3 "$E2E_WM_LOG" | tr '\n' ' ')"
    return 0
}

# Waits for the game to end and keeps its exit status in E2E_STATUS. The game ends within a
# frame or two of what ends it; the limit, $1 seconds (at least 60), only catches a hang.
e2e_wait_exit() {
    local limit=$1
    ((limit >= 60)) || limit=60
    for _ in $(seq $((limit * 10))); do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        e2e_pause 0.1
    done
    if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        e2e_fail "the game was still running ${limit} s later"
    fi
    E2E_STATUS=0
    wait "$E2E_GAME_PID" || E2E_STATUS=$?
    E2E_GAME_PID=
}

e2e_expect_status() {
    [[ "$E2E_STATUS" == "$1" ]] || e2e_fail "exit status $E2E_STATUS, expected $1"
}

# Sends a real key press and release to the game window. A key that ends the game (Escape)
# may close the window between the press and the release; xdotool's complaint about the
# vanished window is then no failure (e2e_wait_exit judges how the game ended).
e2e_key() {
    if ! xdotool key --window "$E2E_WINDOW" "$1" 2>"$E2E_TMP/xdotool.err"; then
        sleep 0.2
        if kill -0 "$E2E_GAME_PID" 2>/dev/null &&
            xwininfo -id "$E2E_WINDOW" >/dev/null 2>&1; then
            e2e_fail "key $1 not sent: $(head -n 2 "$E2E_TMP/xdotool.err")"
        fi
    fi
}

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

# The mean brightness of a picture, 0..1.
e2e_mean() {
    convert "$1" -alpha off -colorspace Gray -format '%[fx:mean]' info:
}

# The share (0..1) of the pixels inside GEOMETRY (WxH+X+Y) of a picture within 12% of COLOUR.
e2e_colour_share() {
    local picture=$1 geometry=$2 colour=$3
    convert "$picture" -crop "$geometry" +repage -alpha off -fuzz 12% \
        -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:mean]' info:
}

# The share (0..1) of a sprite picture's opaque pixels that a screenshot shows differently
# when the sprite is laid with its top-left corner at (X, Y): near 0 where the game drew that
# sprite there (shots or text drawn over it add a little), large where it did not. Only the
# part of the sprite inside the screenshot counts.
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

# Waits until the window manager just started (process PID, writing to LOG) has taken the
# screen; fails naming it (NAME) when it ends or does not come up (a hang).
e2e_wait_for_window_manager() {
    local pid=$1 log=$2 name=$3 deadline=$((SECONDS + E2E_HANG_SECONDS))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "$name ended: $(tail -n 2 "$log")"
        ((SECONDS < deadline)) || e2e_fail "$name did not come up within $E2E_HANG_SECONDS s"
        e2e_pause 0.1
    done
}

# Polls until the command CHECK (with its arguments) succeeds; fails with MESSAGE otherwise.
# LIMIT seconds is what the wait should take at most on a quiet machine; it waits at least
# E2E_HANG_SECONDS all the same, so that only a hang fails it. Usage: e2e_wait_until LIMIT
# MESSAGE CHECK [ARGUMENT...]
e2e_wait_until() {
    local limit=$1 message=$2 deadline
    shift 2
    ((limit >= E2E_HANG_SECONDS)) || limit=$E2E_HANG_SECONDS
    deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "$message"
        e2e_pause 0.1
    done
}

# The game window's size, WIDTHxHEIGHT, and its place and size on the screen, WxH+X+Y (asked
# afresh on every call).
e2e_window_size() {
    xwininfo -id "$E2E_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
e2e_window_geometry() {
    xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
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

# The root-mean-square difference (0..1) between two pictures of the same size.
e2e_rmse() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

# Succeeds when the decimal number $1 is greater than $2.
e2e_greater() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}

# Where the game's sound goes in the tests. Under SFML 2 the game plays through OpenAL Soft,
# whose WAV writer stands in for a sound card; under SFML 3 through SFML's own engine, which
# plays to a PulseAudio server of the test's own whose sink writes into the WAV file. Either
# way the file grows in real time from its start, whatever the game's frames do, and the game
# knows no difference. The SFML version is the build's (E2E_SFML_MAJOR, set by CMake).
E2E_SFML_MAJOR=${E2E_SFML_MAJOR:-2}
E2E_SOUND_PIDS=()
# Under SFML 3 the game's stream asks the sound server for about 10 ms of latency, and a
# PulseAudio server then spends a fifth of a processor on it (the game a tenth more): with
# several games at once on two processors, that was a good part of the tests' time. The tests'
# servers are asked for 40 ms instead (libpulse's own setting, which the game knows nothing
# of): a thirtieth of that work, and still under three frames.
E2E_PULSE_LATENCY=(PULSE_LATENCY_MSEC=40)

# Sends everything the game plays to the WAV file WAV: sets E2E_SOUND to the settings to start
# the game with (as e2e_start_game's arguments, or in `env`). The capture before it, if any,
# ends: one capture at a time in a shell.
e2e_sound_capture() {
    local wav=$1 dir
    e2e_sound_capture_stop
    dir=$(mktemp -d "$E2E_TMP/sound.XXXXXX")
    if ((E2E_SFML_MAJOR < 3)); then
        printf '[general]\ndrivers=wave\n\n[wave]\nfile=%s\n' "$wav" >"$dir/alsoft.conf"
        E2E_SOUND=(ALSOFT_CONF="$dir/alsoft.conf")
        return
    fi
    # A sound server with one sink, the default, that writes what it plays to a pipe at the
    # pace of the clock (silence while nothing plays); the pipe's reader puts it after a WAV
    # header of 44100 Hz 16-bit stereo. The server's own files stay in the folder. It ends
    # with the capture, or by itself after ten minutes without a player, should the test
    # that started it be killed.
    (cd "$dir" && exec env -u DISPLAY HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" \
        pulseaudio --daemonize=no --use-pid-file=no --exit-idle-time=600 --disable-shm=yes -n \
        --log-target=file:"$dir/server.log" \
        -L "module-pipe-sink file=$dir/pipe sink_name=capture format=s16le rate=44100 channels=2 use_system_clock_for_timing=yes" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/socket") &
    E2E_SOUND_PIDS+=($!)
    local deadline=$((SECONDS + E2E_HANG_SECONDS))
    until [[ -S "$dir/socket" && -p "$dir/pipe" ]]; do
        ((SECONDS < deadline)) || e2e_fail "the sound server did not start: $(tail -n 5 "$dir/server.log" 2>/dev/null)"
        e2e_pause
    done
    e2e_wav_header 44100 2 >"$wav"
    cat "$dir/pipe" >>"$wav" &
    E2E_SOUND_PIDS+=($!)
    E2E_SOUND=(PULSE_SERVER="unix:$dir/socket" "${E2E_PULSE_LATENCY[@]}")
}

# Ends the capture (its server and the pipe's reader), after the game that played into it.
e2e_sound_capture_stop() {
    local pid
    for pid in "${E2E_SOUND_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    E2E_SOUND_PIDS=()
}

# A WAV header for 16-bit samples at RATE Hz on CHANNELS channels, of a length not known yet
# (the largest it can say): the samples follow as they come.
e2e_wav_header() {
    local rate=$1 channels=$2
    printf RIFF
    e2e_le32 $((0x7fffffff))
    printf 'WAVEfmt '
    e2e_le32 16
    e2e_le16 1 # integer samples
    e2e_le16 "$channels"
    e2e_le32 "$rate"
    e2e_le32 $((rate * channels * 2))
    e2e_le16 $((channels * 2))
    e2e_le16 16
    printf data
    e2e_le32 $((0x7fffffff - 36))
}
# VALUE as two or four bytes, least significant first.
e2e_le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"; }
e2e_le32() {
    e2e_le16 $(($1 & 65535))
    e2e_le16 $((($1 >> 16) & 65535))
}

# Leaves the game without a sound device: sets E2E_NO_SOUND to the settings for it. Under
# SFML 2, OpenAL is given a driver that does not exist; under SFML 3, the sound server is one
# that does not exist and ALSA's sound card one that is not there.
e2e_no_sound_device() {
    if ((E2E_SFML_MAJOR < 3)); then
        E2E_NO_SOUND=(ALSOFT_DRIVERS=none-such)
    else
        E2E_NO_SOUND=(PULSE_SERVER="unix:$E2E_TMP/no-sound-server" ALSA_CARD=Brambleward_no_card
            JACK_NO_START_SERVER=1)
    fi
}

# A sound server of the test's own that the test can end and start again while the game plays
# on it, as a desktop's sound server restarts: PulseAudio, with one sink to start with,
# "speakers", that plays into nothing at the pace of the clock; its monitor is what the tests
# record. Its files (the socket among them) stay in one folder of the test's for all its runs,
# so that the game finds it again where it was. E2E_PULSE is set to the settings that start
# the game on it (and that pactl and parec run with, through e2e_pactl and e2e_record); under
# SFML 2 these make OpenAL play through PulseAudio. Nothing ever spawns a server of its own.
E2E_SERVER_DIR=
E2E_SERVER_PID=
e2e_sound_server_start() {
    if [[ -z "$E2E_SERVER_DIR" ]]; then
        E2E_SERVER_DIR=$(mktemp -d "$E2E_TMP/server.XXXXXX")
        printf 'autospawn = no\n' >"$E2E_SERVER_DIR/client.conf"
    fi
    local dir=$E2E_SERVER_DIR deadline=$((SECONDS + E2E_HANG_SECONDS))
    E2E_PULSE=(PULSE_SERVER="unix:$dir/socket" PULSE_CLIENTCONFIG="$dir/client.conf")
    if ((E2E_SFML_MAJOR >= 3)); then
        E2E_PULSE+=("${E2E_PULSE_LATENCY[@]}")
    else
        E2E_PULSE+=(ALSOFT_DRIVERS=pulse)
    fi
    rm -f "$dir/socket"
    (cd "$dir" && exec env -u DISPLAY HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" \
        pulseaudio --daemonize=no --use-pid-file=no --exit-idle-time=600 --disable-shm=yes -n \
        --log-target=file:"$dir/server.log" \
        -L "module-null-sink sink_name=speakers" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/socket") &
    E2E_SERVER_PID=$!
    until [[ -S "$dir/socket" ]] && e2e_pactl info >/dev/null 2>&1; do
        kill -0 "$E2E_SERVER_PID" 2>/dev/null ||
            e2e_fail "the sound server ended: $(tail -n 3 "$dir/server.log" 2>/dev/null)"
        ((SECONDS < deadline)) || e2e_fail "the sound server did not start"
        e2e_pause
    done
}
# Ends the test's sound server (and so every stream on it).
e2e_sound_server_stop() {
    [[ -n "$E2E_SERVER_PID" ]] || return 0
    kill "$E2E_SERVER_PID" 2>/dev/null || true
    wait "$E2E_SERVER_PID" 2>/dev/null || true
    E2E_SERVER_PID=
}
e2e_pactl() { env "${E2E_PULSE[@]}" pactl "$@"; }

# Whether the game's sound has a stream (a sink-input) on the test's server, where the game
# is the only player.
e2e_game_streaming() {
    [[ -n "$(e2e_pactl list short sink-inputs 2>/dev/null)" ]]
}
# Whether the game's stream plays into the sink named $1.
e2e_game_stream_on() {
    local index
    index=$(e2e_pactl list short sinks 2>/dev/null | awk -v name="$1" '$2 == name { print $1 }')
    [[ -n "$index" ]] && e2e_pactl list short sink-inputs 2>/dev/null |
        awk -v sink="$index" '$2 == sink { found = 1 } END { exit !found }'
}
# The value of the property KEY ($2) in pactl's listing of sink-inputs or clients ($1) for the
# one whose application.process.binary is the game's, printed ("" when it has none).
e2e_game_property() {
    e2e_pactl list "$1" 2>/dev/null | awk -v key="$2" '
        /^[A-Z].* #[0-9]+$/ { if (game) exit; value = "" }
        $1 == key && $2 == "=" { v = $0; sub(/^[^=]*= /, "", v); gsub(/^"|"$/, "", v); value = v }
        $1 == "application.process.binary" && $3 == "\"brambleward\"" { game = 1 }
        END { if (game) print value }'
}

# Records what the test server's sink SINK plays (its monitor) into the WAV file WAV, from
# now on, until e2e_record_stop: 44100 Hz 16-bit stereo, as it comes.
E2E_RECORD_PID=
e2e_record() {
    local sink=$1 wav=$2
    e2e_record_stop
    e2e_wav_header 44100 2 >"$wav"
    env "${E2E_PULSE[@]}" parec --raw --format=s16le --rate=44100 --channels=2 \
        --device="$sink.monitor" >>"$wav" 2>>"$E2E_TMP/parec.err" &
    E2E_RECORD_PID=$!
}
e2e_record_stop() {
    [[ -n "$E2E_RECORD_PID" ]] || return 0
    kill "$E2E_RECORD_PID" 2>/dev/null || true
    wait "$E2E_RECORD_PID" 2>/dev/null || true
    E2E_RECORD_PID=
}

# The bytes a second of sound takes in the WAV file being written (from its header), printed;
# fails while the file or its header is not there yet.
e2e_wav_byte_rate() {
    local rate
    [[ -f "$1" ]] && rate=$(od -An -tu4 -j28 -N4 "$1" 2>/dev/null) || return 1
    rate=${rate// /}
    [[ "$rate" =~ ^[1-9][0-9]*$ ]] || return 1
    echo "$rate"
}

# The seconds of sound a WAV file being written holds so far: its bytes past the 44-byte
# header over the bytes a second of its format takes.
e2e_captured_seconds() {
    local rate
    rate=$(e2e_wav_byte_rate "$1") || { echo 0; return; }
    awk -v b="$(stat -c %s "$1")" -v r="$rate" 'BEGIN { printf "%.3f", (b > 44 ? (b - 44) / r : 0) }'
}

# Waits until the capture WAV holds more than SECONDS of sound: OpenAL renders it as time
# passes, whatever the game's frames do. Returns 1 on a hang. The header's byte rate is read
# once; then only the file's size is looked at.
e2e_wait_sound() {
    local wav=$1 least=$2 deadline=$((SECONDS + E2E_HANG_SECONDS)) rate bytes size
    until rate=$(e2e_wav_byte_rate "$wav"); do
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
    # More than LEAST seconds: more bytes than the header and LEAST seconds' worth.
    bytes=$(awk -v l="$least" -v r="$rate" 'BEGIN { printf "%d", 44 + l * r }')
    until size=$(stat -c %s "$wav" 2>/dev/null) && ((size > bytes)); do
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
}

# The RMS amplitude and the largest amplitude (0..1) of a stretch of a WAV file, from START
# seconds for LENGTH seconds (to its end without one).
e2e_rms_of() {
    sox "$1" -n trim "$2" ${3:+"$3"} stat 2>&1 | awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}
e2e_max_of() {
    sox "$1" -n trim "$2" ${3:+"$3"} stat 2>&1 | awk -F: '/^Maximum amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# The RMS amplitude (0..1) of a WAV file.
e2e_rms() {
    sox "$1" -n stat 2>&1 | awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}

e2e_pass() {
    echo "PASS [$E2E_NAME]: $*"
}
