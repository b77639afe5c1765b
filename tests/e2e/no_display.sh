#!/usr/bin/env bash
# Without a display to open the window on, the game says so in one line and ends with a
# non-zero status: no abort, no core dump, no window attempt.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# case name | DISPLAY setting (- for unset) | what the one line must say
cases=(
    "unset|-|no display (is DISPLAY set?)"
    "empty||no display (is DISPLAY set?)"
    "unreachable|:999|cannot connect to display"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name display expected <<<"$entry"
    workdir="$E2E_TMP/$name"
    mkdir -p "$workdir"
    status=0
    if [[ "$display" == - ]]; then
        (cd "$workdir" && exec env -u DISPLAY "$E2E_GAME") \
            >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    else
        (cd "$workdir" && exec env DISPLAY="$display" "$E2E_GAME") \
            >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    fi
    ((status != 0)) || e2e_fail "$name: exit status 0 without a display"
    ((status < 128)) || e2e_fail "$name: killed by signal $((status - 128)) (abort or crash)"
    lines=$(wc -l <"$E2E_TMP/err")
    ((lines == 1)) || e2e_fail "$name: $lines lines on standard error, expected one: $(cat "$E2E_TMP/err")"
    grep -qF "brambleward: cannot open a window: $expected" "$E2E_TMP/err" ||
        e2e_fail "$name: unexpected message: $(cat "$E2E_TMP/err")"
    [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "$name: wrote to standard output: $(cat "$E2E_TMP/out")"
    if compgen -G "$workdir/core*" >/dev/null; then e2e_fail "$name: left a core dump"; fi
    echo "$name: status $status, \"$(cat "$E2E_TMP/err")\""
done
e2e_pass "one clear line and a non-zero status in every case"
