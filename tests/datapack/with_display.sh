#!/usr/bin/env bash
# Runs a command on a private virtual display and exits with its status. SFML lays text out
# with glyphs it keeps in OpenGL textures, and takes its OpenGL context from an X display.
# Xvfb picks a free display number itself (-displayfd), so runs side by side never share one.
# Usage: with_display.sh COMMAND [ARGUMENTS...]
set -euo pipefail

tmp=$(mktemp -d "${TMPDIR:-/tmp}/brambleward-display.XXXXXX")
xvfb=
cleanup() {
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

number=
for attempt in 1 2 3; do
    : >"$tmp/displayfd"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset \
        3>"$tmp/displayfd" 2>"$tmp/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        number=$(tr -dc '0-9' <"$tmp/displayfd")
        [[ -n "$number" ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$number" ]] && break
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
    echo "with_display.sh: Xvfb did not start (attempt $attempt): $(tail -n 1 "$tmp/xvfb.log")" >&2
done
[[ -n "$number" ]] || exit 1

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
