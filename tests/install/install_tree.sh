#!/usr/bin/env bash
# `cmake --install` with DESTDIR and a prefix with a space in it: exactly the game's files
# land under DESTDIR/PREFIX with the right modes, the menu entry passes
# desktop-file-validate and names PREFIX/share/games/brambleward (not the DESTDIR) as its
# working folder, the AppStream listing passes appstreamcli validate, the manual page reads
# without a warning, and the staged tree runs from where it is, although that is not its prefix: the
# launcher finds the game (seen by the game's own no-display message and status), through a
# symbolic link or the PATH too, passes arguments through and says in one line what is
# missing from a damaged tree; the installed trace tool reads the installed data pack.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

prefix="/opt/bramble ward"
stage="$INSTALL_TMP/stage"
root="$stage$prefix"
DESTDIR="$stage" cmake --install "$INSTALL_BUILD" --prefix "$prefix" >"$INSTALL_TMP/install.log" 2>&1 ||
    install_fail "cmake --install failed: $(tail -n 3 "$INSTALL_TMP/install.log")"

install_expected_files prefix >"$INSTALL_TMP/expected"
install_files_under "$stage" >"$INSTALL_TMP/staged"
sed "s|^|${prefix#/}/|" "$INSTALL_TMP/expected" >"$INSTALL_TMP/expected-staged"
install_expect_same_list "files under DESTDIR" "$INSTALL_TMP/expected-staged" "$INSTALL_TMP/staged"

# Programs are executable by everyone, everything else is readable by everyone and not
# executable.
while read -r file; do
    mode=$(stat -c %a "$root/$file")
    case $file in
        bin/* | libexec/*) wanted=755 ;;
        *) wanted=644 ;;
    esac
    [[ "$mode" == "$wanted" ]] || install_fail "$file has mode $mode, expected $wanted"
done <"$INSTALL_TMP/expected"

install_check_desktop_entry "$root/share/applications/$INSTALL_APP_ID.desktop" \
    "$prefix/share/games/brambleward"
install_check_metainfo "$root/share/metainfo/$INSTALL_APP_ID.metainfo.xml"
install_check_manual_page "$root/share/man/man6/brambleward.6.gz"

for size in 16 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/brambleward.png"
    found=$(identify -format '%m %wx%h' "$icon" 2>&1) || install_fail "icon $size: $found"
    [[ "$found" == "PNG ${size}x${size}" ]] || install_fail "icon $size is $found"
done

# --- the launcher, run without a display from a folder of its own -----------------------
elsewhere="$INSTALL_TMP/elsewhere"
mkdir -p "$elsewhere" "$INSTALL_TMP/links"
ln -s "$root/bin/brambleward" "$INSTALL_TMP/links/bramble"
# Damaged copies of the tree: one without the data folder, one without the game.
cp -a "$root" "$INSTALL_TMP/no data"
rm -r "$INSTALL_TMP/no data/share/games/brambleward"
cp -a "$root" "$INSTALL_TMP/no game"
rm "$INSTALL_TMP/no game/libexec/brambleward/brambleward"

no_display="brambleward: cannot open a window: no display (is DISPLAY set?)"
# expect_launch NAME STATUS LINE... -- COMMAND...: runs COMMAND in $elsewhere without a
# display and expects that exit status and exactly those lines on standard error.
expect_launch() {
    local name=$1 status=$2 found=0
    shift 2
    local lines=()
    while [[ "$1" != -- ]]; do
        lines+=("$1")
        shift
    done
    shift
    (cd "$elsewhere" && exec env -u DISPLAY "$@") >"$INSTALL_TMP/out" 2>"$INSTALL_TMP/err" ||
        found=$?
    [[ "$found" == "$status" ]] ||
        install_fail "$name: exit status $found, expected $status; said: $(head -n 3 "$INSTALL_TMP/err")"
    printf '%s\n' "${lines[@]}" >"$INSTALL_TMP/expected-err"
    cmp -s "$INSTALL_TMP/expected-err" "$INSTALL_TMP/err" ||
        install_fail "$name: said \"$(head -n 3 "$INSTALL_TMP/err")\", expected \"${lines[*]}\""
    [[ ! -s "$INSTALL_TMP/out" ]] || install_fail "$name: wrote to standard output"
    echo "$name: status $found, \"$(head -n 1 "$INSTALL_TMP/err")\""
}

expect_launch "by its path" 1 "$no_display" -- "$root/bin/brambleward"
expect_launch "through a link" 1 "$no_display" -- "$INSTALL_TMP/links/bramble"
expect_launch "on the PATH" 1 "$no_display" -- env PATH="$root/bin:$PATH" brambleward
expect_launch "with arguments" 2 \
    "brambleward: unknown argument '--fast'" "Usage: brambleward [--help | --version]" -- \
    "$root/bin/brambleward" --fast "two words"
expect_launch "without its data" 1 \
    "brambleward: the game's data is missing: no folder $INSTALL_TMP/no data/share/games/brambleward" -- \
    "$INSTALL_TMP/no data/bin/brambleward"
expect_launch "without the game" 127 \
    "brambleward: the game is missing: no $INSTALL_TMP/no game/libexec/brambleward/brambleward" -- \
    "$INSTALL_TMP/no game/bin/brambleward"

# --- the installed trace tool reads the installed data pack -----------------------------
# Its output does not show the pack, but a missing pack folder makes it name, in one line,
# the folder it looked for (and run on with empty pictures).
trace() { (cd "$elsewhere" && exec "$@" --frames 3 </dev/null) >"$INSTALL_TMP/out" 2>"$INSTALL_TMP/err"; }
trace "$root/libexec/brambleward/brambleward-trace" ||
    install_fail "the installed trace tool failed: $(head -n 2 "$INSTALL_TMP/err")"
[[ $(wc -l <"$INSTALL_TMP/out") == 4 && ! -s "$INSTALL_TMP/err" ]] ||
    install_fail "the installed trace tool printed $(wc -l <"$INSTALL_TMP/out") lines for 3 frames"
status=0
trace "$INSTALL_TMP/no data/libexec/brambleward/brambleward-trace" || status=$?
wanted="brambleward-trace: no data folder '$INSTALL_TMP/no data/share/games/brambleward'; every picture is empty"
[[ "$status" == 0 && $(wc -l <"$INSTALL_TMP/err") == 1 ]] && grep -qxF "$wanted" "$INSTALL_TMP/err" ||
    install_fail "trace tool without its data: status $status, said $(head -n 2 "$INSTALL_TMP/err")"

install_pass "$(wc -l <"$INSTALL_TMP/expected") files under DESTDIR/PREFIX, menu entry valid," \
    "launcher runs the game from a moved tree, trace tool reads the installed pack"
