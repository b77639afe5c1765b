#!/usr/bin/env bash
# The Debian package, made by CPack from the given build tree: lintian finds in it no error
# and no warning; it holds exactly the game's files under /usr in Debian's layout for games,
# its binaries stripped, a valid menu entry naming /usr/share/games/brambleward, an
# AppStream listing that appstreamcli validates, a machine-readable copyright file naming
# the game's licence and the font's, and a Depends line naming the package of every library
# the binaries link, SFML's among them. As root it is then installed with apt, runs from the PATH, and is removed and purged
# leaving nothing of its own behind. Not as root, that part is skipped (exit 77) after
# saying so.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

SECONDS=0
cpack --config "$INSTALL_BUILD/CPackConfig.cmake" -G DEB -B "$INSTALL_TMP/package" \
    >"$INSTALL_TMP/cpack.log" 2>&1 || install_fail "cpack failed: $(tail -n 5 "$INSTALL_TMP/cpack.log")"
shopt -s nullglob
debs=("$INSTALL_TMP"/package/brambleward_*.deb)
shopt -u nullglob
((${#debs[@]} == 1)) || install_fail "cpack made ${#debs[@]} packages named brambleward_*.deb"
deb=${debs[0]}
echo "made $(basename "$deb") in $SECONDS s"
arch=$(dpkg --print-architecture)
[[ "$(basename "$deb")" == brambleward_*_"$arch".deb ]] || install_fail "package named $(basename "$deb")"

# --- what the package holds ---------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == brambleward ]] || install_fail "Package: $(field Package)"
[[ "$(field Architecture)" == "$arch" ]] || install_fail "Architecture: $(field Architecture)"
[[ "$(field Section)" == games ]] || install_fail "Section: $(field Section)"
[[ -n "$(field Version)" && -n "$(field Description)" ]] || install_fail "no Version or Description"

dpkg-deb -c "$deb" >"$INSTALL_TMP/contents"
awk '$1 !~ /^d/ { print $6 }' "$INSTALL_TMP/contents" | sed 's|^\./||' | LC_ALL=C sort \
    >"$INSTALL_TMP/packaged"
install_expected_files debian | sed 's|^|usr/|' >"$INSTALL_TMP/expected"
install_expect_same_list "files in the package" "$INSTALL_TMP/expected" "$INSTALL_TMP/packaged"

unpacked="$INSTALL_TMP/unpacked"
dpkg-deb -x "$deb" "$unpacked"
install_check_desktop_entry "$unpacked/usr/share/applications/$INSTALL_APP_ID.desktop" \
    /usr/share/games/brambleward
install_check_metainfo "$unpacked/usr/share/metainfo/$INSTALL_APP_ID.metainfo.xml"

# The copyright file is in the machine-readable format and names the game's licence (the MIT
# licence, Expat in Debian's words) and the font's.
copyright="$unpacked/usr/share/doc/brambleward/copyright"
head -n 1 "$copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    install_fail "the copyright file is not in the machine-readable format"
for stanza in "Files: *" "Files: usr/share/games/brambleward/Eurostib.TTF" "License: Expat" "License: Apache-2.0"; do
    grep -qxF "$stanza" "$copyright" || install_fail "the copyright file has no line \"$stanza\""
done

# Debian's own checks. Their notes ("I:", "P:") are printed; an error or warning fails, but
# one: lintian runs `appstreamcli validate-tree` on the package and warns when it fails, as it
# does for the listing's accepted checks too (see lib.sh), without naming the check. That
# warning is accepted only when validate-tree, run here on the package's files, finds nothing
# but accepted checks.
lintian_status=0
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$INSTALL_TMP/lintian.log" 2>&1 ||
    lintian_status=$?
sed 's/^/  lintian: /' "$INSTALL_TMP/lintian.log"
lintian_said=$(grep -E '^[EW]: ' "$INSTALL_TMP/lintian.log" || true)
appstream_tag='^W: brambleward: appstream-metadata-validation-failed( |$)'
appstream_accepted=0
if grep -qE "$appstream_tag" <<<"$lintian_said"; then
    install_appstream_check validate-tree --no-net --no-color "$unpacked"
    ((INSTALL_APPSTREAM_ACCEPTED > 0)) ||
        install_fail "lintian: appstream-metadata-validation-failed, but validate-tree finds nothing here"
    lintian_said=$(grep -vE "$appstream_tag" <<<"$lintian_said" || true)
    appstream_accepted=1
fi
# Status 2: lintian found what --fail-on names.
if [[ -n "$lintian_said" ]] || ((lintian_status != 0 && (lintian_status != 2 || !appstream_accepted))); then
    install_fail "lintian (status $lintian_status): $(head -n 3 <<<"${lintian_said:-$(tail -n 1 "$INSTALL_TMP/lintian.log")}")"
fi
if ((appstream_accepted)); then
    echo "lintian: no error, no warning but appstream-metadata-validation-failed, for the accepted checks alone"
else
    echo "lintian: no error, no warning"
fi
for program in brambleward brambleward-trace; do
    binary="$unpacked/usr/libexec/brambleward/$program"
    ! readelf -S "$binary" | grep -q '\.debug_' || install_fail "$program is not stripped"
done

# Every library a binary links directly must come from a package the Depends line names.
depends=$(field Depends)
mapfile -t sonames < <(for program in brambleward brambleward-trace; do
    readelf -d "$unpacked/usr/libexec/brambleward/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
done | sort -u)
((${#sonames[@]} > 0)) || install_fail "the binaries link no libraries at all?"
patterns=()
for soname in "${sonames[@]}"; do
    patterns+=("*/$soname")
done
# Lines like "libfoo1:amd64, libfoo1:i386: /usr/lib/x86_64-linux-gnu/libfoo.so.1".
dpkg-query -S "${patterns[@]}" 2>/dev/null | grep -v '^diversion' >"$INSTALL_TMP/owners" || true
declare -A wanted=()
while IFS= read -r line; do
    soname=$(basename "${line##*: }")
    for owner in $(sed 's/: \/.*//; s/,/ /g' <<<"$line"); do
        wanted[$soname]+="${owner%%:*} "
    done
done <"$INSTALL_TMP/owners"
# The package names on the Depends line, one a line, without versions.
depend_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | grep -v '^$')
listed() { grep -qxF -- "$1" <<<"$depend_names"; }
for soname in "${sonames[@]}"; do
    [[ -n "${wanted[$soname]:-}" ]] || install_fail "no Debian package holds $soname"
    found=
    for owner in ${wanted[$soname]}; do
        listed "$owner" && found=$owner
    done
    [[ -n "$found" ]] || install_fail "Depends names none of ${wanted[$soname]}(for $soname): $depends"
done
# SFML's packages are named after its version (libsfml-graphics2.5 in Debian 12, 2.6 in 13).
for component in graphics window audio system; do
    grep -qxE -- "libsfml-$component[0-9.]+" <<<"$depend_names" ||
        install_fail "Depends names no libsfml-$component package: $depends"
done
echo "Depends: $depends"

# --- installed with apt, then removed and purged --------------------------------------------
skip() {
    echo "SKIP [$INSTALL_NAME]: the package checks passed; $* so it was not installed and removed"
    exit 77
}
((EUID == 0)) || skip "installing a package needs root"
if dpkg-query -W -f='${Status}' brambleward 2>/dev/null | grep -q ' installed$'; then
    skip "brambleward is already installed on this machine and stays as it is"
fi

# Which of the package's paths (files and folders) the system had before, to see afterwards
# that removing the package leaves the system as it found it.
awk '{ print $6 }' "$INSTALL_TMP/contents" | sed 's|^\./|/|; s|/$||' | grep -v '^$' |
    LC_ALL=C sort -u >"$INSTALL_TMP/paths"
while read -r path; do
    [[ -e "$path" || -L "$path" ]] && echo "$path"
done <"$INSTALL_TMP/paths" >"$INSTALL_TMP/before"

# apt reads the package as its own unprivileged user, so the package folder must be open.
chmod 755 "$INSTALL_TMP" "$INSTALL_TMP/package"
INSTALL_CLEANUP+=("dpkg --purge brambleward >/dev/null 2>&1")
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >"$INSTALL_TMP/apt.log" 2>&1 ||
        install_fail "apt-get $1 failed: $(grep -E '^(E|W):' "$INSTALL_TMP/apt.log" | head -n 3)"
}
# The libraries it depends on are those the game was built with, so apt must need nothing
# else (and nothing from the network): asked first without doing it.
SECONDS=0
apt_get install --simulate --no-install-recommends "$deb"
others=$(awk '$1 == "Inst" && $2 != "brambleward" { print $2 }' "$INSTALL_TMP/apt.log" | tr '\n' ' ')
[[ -z "$others" ]] || install_fail "installing the package would also install ${others% }"
apt_get install --no-install-recommends "$deb"
echo "installed with apt in $SECONDS s"

dpkg-query -W -f='${Status}' brambleward | grep -q ' installed$' || install_fail "not installed"
dpkg -L brambleward | LC_ALL=C sort >"$INSTALL_TMP/listed"
sed 's|^|/|' "$INSTALL_TMP/expected" | LC_ALL=C comm -23 - "$INSTALL_TMP/listed" >"$INSTALL_TMP/unlisted"
[[ ! -s "$INSTALL_TMP/unlisted" ]] || install_fail "dpkg -L lacks $(head -n 3 "$INSTALL_TMP/unlisted")"
while read -r file; do
    [[ -f "/$file" ]] || install_fail "/$file is not installed"
done <"$INSTALL_TMP/expected"

# The game from the PATH (Debian's PATH for users holds /usr/games; root's does not): without
# a display it says so in the game's own words.
export PATH="$PATH:/usr/games"
[[ "$(command -v brambleward)" == /usr/games/brambleward ]] || install_fail "brambleward is not on the PATH"
status=0
(cd "$INSTALL_TMP" && exec env -u DISPLAY brambleward) 2>"$INSTALL_TMP/err" || status=$?
[[ "$status" == 1 ]] && grep -qxF "brambleward: cannot open a window: no display (is DISPLAY set?)" \
    "$INSTALL_TMP/err" || install_fail "installed brambleward: status $status, $(cat "$INSTALL_TMP/err")"

SECONDS=0
apt_get remove brambleward
while read -r file; do
    [[ ! -e "/$file" && ! -L "/$file" ]] || install_fail "/$file is left after apt-get remove"
done <"$INSTALL_TMP/expected"
dpkg --purge brambleward >"$INSTALL_TMP/purge.log" 2>&1 || install_fail "dpkg --purge failed"
echo "removed and purged in $SECONDS s"
! dpkg-query -W -f='${Status}' brambleward 2>/dev/null | grep -q ' installed$' ||
    install_fail "still installed after purging"
while read -r path; do
    [[ -e "$path" || -L "$path" ]] && echo "$path"
done <"$INSTALL_TMP/paths" >"$INSTALL_TMP/after"
left=$(LC_ALL=C comm -13 "$INSTALL_TMP/before" "$INSTALL_TMP/after" | head -n 5 | tr '\n' ' ')
[[ -z "$left" ]] || install_fail "left behind after purging: $left"

install_pass "$(basename "$deb") ($(stat -c %s "$deb") bytes): $(wc -l <"$INSTALL_TMP/expected") files," \
    "installed with apt, run from the PATH, removed and purged without a trace"
