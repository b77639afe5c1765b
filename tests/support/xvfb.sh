# Starts a private virtual display (sourced, not run). Xvfb picks a free display number itself
# (-displayfd), so runs side by side never share or fight over one.
#
# xvfb_start TMP SCREEN [XVFB ARGUMENTS...]: SCREEN is WIDTHxHEIGHTxDEPTH; further arguments
# go to Xvfb as they stand (more screens, -extension GLX ...). On success DISPLAY is exported
# and XVFB_PID holds the server's process; after three failed tries it says why on standard
# error and returns 1. The server's log is TMP/xvfb.log.
xvfb_start() {
    local tmp=$1 screen=$2 attempt number= deadline
    shift 2
    XVFB_PID=
    for attempt in 1 2 3; do
        : >"$tmp/displayfd"
        Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp -noreset \
            3>"$tmp/displayfd" 2>"$tmp/xvfb.log" &
        XVFB_PID=$!
        # The server writes its number once it is ready; a server still starting after
        # XVFB_HANG_SECONDS (two minutes) counts as hung. One that ends is tried again.
        deadline=$((SECONDS + ${XVFB_HANG_SECONDS:-120}))
        while ((SECONDS < deadline)); do
            number=$(tr -dc '0-9' <"$tmp/displayfd")
            [[ -n "$number" ]] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if [[ -n "$number" ]]; then
            export DISPLAY=":$number"
            # The display's OpenGL is Mesa's software renderer, which draws with a thread per
            # processor by default. The tests run several games at once on few processors,
            # where handing every frame to those threads costs more than it gains: drawn in
            # the game's own thread, the end-to-end tests take a tenth less processor time.
            export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
        echo "Xvfb did not start (attempt $attempt): $(tail -n 1 "$tmp/xvfb.log")" >&2
    done
    return 1
}
