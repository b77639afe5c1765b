#!/usr/bin/env bash
# Runs a command on a private virtual display and exits with its status. SFML lays text out
# with glyphs it keeps in OpenGL textures, and takes its OpenGL context from an X display.
# Usage: with_display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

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

xvfb_start "$tmp" 640x480x24 || exit 1
xvfb=$XVFB_PID

status=0
"$@" || status=$?
exit "$status"
