#!/usr/bin/env bash
# The game's command line, run without a display (so any attempt at a window would end in
# "cannot open a window" and status 1):
#   - --help prints the usage, what the game is, its keys and where it reads its data, on
#     standard output, and ends with status 0;
#   - --version prints "brambleward VERSION" (BRAMBLEWARD_VERSION, the project's) and 0;
#   - any other argument gets one line naming it and the usage line on standard error, and 2;
#   - help that cannot be written (standard output on /dev/full) ends with 1 and one line.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -n "${BRAMBLEWARD_VERSION:-}" ]] || e2e_fail "BRAMBLEWARD_VERSION is not set"
usage="Usage: brambleward [--help | --version]"

# run ARGUMENT...: runs the game in a folder of its own without a display; keeps its status
# in $status and its output in $E2E_TMP/out and $E2E_TMP/err.
run() {
    status=0
    (cd "$E2E_TMP" && exec env -u DISPLAY "$E2E_GAME" "$@") >"$E2E_TMP/out" 2>"$E2E_TMP/err" ||
        status=$?
}
said() { head -n 3 "$E2E_TMP/err"; }

for help in "--help" "--help --help" "--version --help"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run $help
    ((status == 0)) || e2e_fail "$help: exit status $status; said: $(said)"
    [[ ! -s "$E2E_TMP/err" ]] || e2e_fail "$help: wrote to standard error: $(said)"
    [[ "$(head -n 1 "$E2E_TMP/out")" == "$usage" ]] ||
        e2e_fail "$help: the help does not begin with the usage line: $(head -n 1 "$E2E_TMP/out")"
    for wanted in "shoot-'em-up" "Keys:" "Space" "arrow keys" "X  " "P  " "Escape" \
        "Eurostib.TTF" "images/" "sound/" "working directory" "--version"; do
        grep -qF -- "$wanted" "$E2E_TMP/out" || e2e_fail "$help: the help does not say \"$wanted\""
    done
    width=$(awk '{ if (length($0) > w) w = length($0) } END { print w }' "$E2E_TMP/out")
    ((width <= 92)) || e2e_fail "$help: a line of the help is $width characters wide"
done
echo "--help: status 0, $(wc -l <"$E2E_TMP/out") lines on standard output"

run --version
((status == 0)) || e2e_fail "--version: exit status $status; said: $(said)"
[[ "$(cat "$E2E_TMP/out")" == "brambleward $BRAMBLEWARD_VERSION" && ! -s "$E2E_TMP/err" ]] ||
    e2e_fail "--version printed \"$(cat "$E2E_TMP/out")\" and \"$(said)\""
echo "--version: \"$(cat "$E2E_TMP/out")\""

# argument list (| between arguments) | the argument named
bad=(
    "--fast|--fast"
    "-h|-h"
    "help|help"
    "|"
    "--version=2|--version=2"
    "--help|extra|extra"
    "two words|--help|two words"
)
for entry in "${bad[@]}"; do
    IFS='|' read -r -a arguments <<<"$entry|"
    named=${arguments[-1]}
    unset 'arguments[-1]'
    [[ "$entry" == "|" ]] && arguments=("")
    run "${arguments[@]}"
    ((status == 2)) || e2e_fail "${arguments[*]}: exit status $status, expected 2; said: $(said)"
    printf "brambleward: unknown argument '%s'\n%s\n" "$named" "$usage" >"$E2E_TMP/expected"
    cmp -s "$E2E_TMP/expected" "$E2E_TMP/err" ||
        e2e_fail "${arguments[*]}: said \"$(said)\", expected \"$(cat "$E2E_TMP/expected")\""
    [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "${arguments[*]}: wrote to standard output"
done
echo "${#bad[@]} bad argument lists: status 2, the argument named and the usage line"

if [[ -w /dev/full ]]; then
    status=0
    (cd "$E2E_TMP" && exec env -u DISPLAY "$E2E_GAME" --help) >/dev/full 2>"$E2E_TMP/err" ||
        status=$?
    ((status == 1)) || e2e_fail "--help to a full device: exit status $status, expected 1"
    (($(wc -l <"$E2E_TMP/err") == 1)) && grep -q '^brambleward: cannot write' "$E2E_TMP/err" ||
        e2e_fail "--help to a full device said: $(said)"
    echo "--help to a full device: status 1, \"$(cat "$E2E_TMP/err")\""
fi
e2e_pass "--help and --version without a display, status 0; bad arguments, status 2"
