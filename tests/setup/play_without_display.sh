#!/usr/bin/env bash
# ./play in a fresh clone without a display: one line, status 1, and nothing installed, built
# or configured (no build/ folder left behind). The commands ./play would install and build
# with are replaced by stand-ins that write down every call.
# Usage: play_without_display.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/clone_lib.sh" "$@"

mkdir "$work/stand-ins"
for tool in apt-get apt sudo dpkg-query cmake make ninja ctest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/called" >"$work/stand-ins/$tool"
    chmod +x "$work/stand-ins/$tool"
done

# case name | DISPLAY setting (- for unset)
cases=("unset|-" "empty|")
for entry in "${cases[@]}"; do
    IFS='|' read -r name display <<<"$entry"
    settings=(-u WAYLAND_DISPLAY -u DISPLAY)
    [[ "$display" == - ]] || settings+=("DISPLAY=$display")
    settings+=("PATH=$work/stand-ins:$PATH")
    status=0
    (cd "$work" && env "${settings[@]}" ./clone/play) >"$work/out" 2>"$work/err" </dev/null ||
        status=$?
    ((status == 1)) || fail "$name: exit status $status, expected 1 ($(cat "$work/err"))"
    lines=$(wc -l <"$work/err")
    ((lines == 1)) || fail "$name: $lines lines on standard error, expected one: $(cat "$work/err")"
    grep -q "no display" "$work/err" || fail "$name: the line does not say there is no display: $(cat "$work/err")"
    [[ ! -s "$work/out" ]] || fail "$name: wrote to standard output: $(cat "$work/out")"
    [[ ! -e "$work/clone/build" ]] || fail "$name: left a build folder behind"
    [[ ! -e "$work/called" ]] || fail "$name: ran before giving up: $(cat "$work/called")"
    [[ -z "$(git -C "$work/clone" status --porcelain --ignored)" ]] ||
        fail "$name: changed the clone: $(git -C "$work/clone" status --porcelain --ignored)"
    echo "$name: status 1, \"$(cat "$work/err")\""
done
echo "PASS: ./play without a display stops at once, in one line, leaving the clone as it was"
