# Shared by the install tests (sourced, not run): a scratch folder, one-line verdicts, and
# the files an install must put under its prefix.
#
# Usage: <test>.sh BUILD_DIR
#   BUILD_DIR  a built build tree (the game, the data pack and the icon made)
set -euo pipefail

if (($# != 1)); then
    echo "usage: $(basename "$0") BUILD_DIR" >&2
    exit 2
fi
INSTALL_BUILD=$(realpath "$1")
INSTALL_NAME=$(basename "$0" .sh)
INSTALL_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brambleward-install.XXXXXX")
INSTALL_CLEANUP=() # commands run on exit, before the scratch folder goes

install_cleanup() {
    local command
    for command in "${INSTALL_CLEANUP[@]}"; do
        eval "$command" || true
    done
    rm -rf "$INSTALL_TMP"
}
trap install_cleanup EXIT

# Installing writes BUILD_DIR/install_manifest.txt, the list of the last install's files (and
# install_manifest_COMPONENT.txt for an install of one component, as cpack makes); those of
# the player's own installs are put back when the test ends.
for install_manifest in "$INSTALL_BUILD"/install_manifest{,_game,_debian}.txt; do
    if [[ -f "$install_manifest" ]]; then
        cp -p "$install_manifest" "$INSTALL_TMP/${install_manifest##*/}"
        INSTALL_CLEANUP+=("cp -p $(printf %q "$INSTALL_TMP/${install_manifest##*/}") $(printf %q "$install_manifest")")
    else
        INSTALL_CLEANUP+=("rm -f $(printf %q "$install_manifest")")
    fi
done

install_fail() {
    echo "FAIL [$INSTALL_NAME]: $*" >&2
    exit 1
}

install_pass() {
    echo "PASS [$INSTALL_NAME]: $*"
}

# The menu entry's and the AppStream listing's name.
INSTALL_APP_ID=invalid.brambleward.Brambleward

# The files and links an install puts under its prefix, relative to the prefix, sorted: the
# launcher, the game and the trace tool, what the game reads from the data pack (the font,
# images/ and sound/, but not the build's stamp), the menu entry, the AppStream listing, the
# icon in six sizes, the manual page and the documentation. LAYOUT is "prefix" (cmake
# --install: the launcher in bin/, the licences beside the copyright file) or "debian" (the
# package: the launcher in games/, a changelog beside the copyright file).
install_expected_files() {
    local layout=$1 data="$INSTALL_BUILD/data" size
    [[ -f "$data/images/title.png" && -f "$data/sound/poppy.wav" ]] ||
        install_fail "no built data pack in $data"
    {
        echo libexec/brambleward/brambleward
        echo libexec/brambleward/brambleward-trace
        (cd "$data" && find Eurostib.TTF images sound -type f) | sed 's|^|share/games/brambleward/|'
        echo "share/applications/$INSTALL_APP_ID.desktop"
        echo "share/metainfo/$INSTALL_APP_ID.metainfo.xml"
        for size in 16 32 48 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/brambleward.png"
        done
        echo share/man/man6/brambleward.6.gz
        echo share/doc/brambleward/copyright
        case $layout in
            prefix)
                echo bin/brambleward
                echo share/doc/brambleward/LICENSE
                echo share/doc/brambleward/Eurostib.LICENSE.txt
                ;;
            debian)
                echo games/brambleward
                echo share/doc/brambleward/changelog.gz
                ;;
            *) install_fail "no install layout $layout" ;;
        esac
    } | LC_ALL=C sort
}

# The files and links under a folder, relative to it, sorted.
install_files_under() {
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# Fails naming the differences when two sorted lists (files) differ.
install_expect_same_list() {
    local what=$1 expected=$2 found=$3 missing extra
    missing=$(LC_ALL=C comm -23 "$expected" "$found" | head -n 5 | tr '\n' ' ')
    extra=$(LC_ALL=C comm -13 "$expected" "$found" | head -n 5 | tr '\n' ' ')
    [[ -z "$missing" && -z "$extra" ]] ||
        install_fail "$what: missing [${missing% }], unexpected [${extra% }]"
}

# Checks a menu entry: desktop-file-validate has nothing to say, and the keys that launch the
# game from the menu are as they must be, its working folder being DATA_DIR.
install_check_desktop_entry() {
    local entry=$1 data_dir=$2 complaints key
    [[ -f "$entry" ]] || install_fail "no menu entry $entry"
    complaints=$(desktop-file-validate "$entry" 2>&1) ||
        install_fail "desktop-file-validate rejects the menu entry: $complaints"
    [[ -z "$complaints" ]] || install_fail "desktop-file-validate warns: $complaints"
    for key in "Type=Application" "Name=Brambleward" "Exec=brambleward" "Icon=brambleward" \
        "Categories=Game;ArcadeGame;" "Terminal=false" "Path=$data_dir"; do
        grep -qxF -- "$key" "$entry" || install_fail "the menu entry has no line $key"
    done
}

# The checks of appstreamcli the listing is allowed to fail, each with its reason. Newer
# validators (AppStream 1.0) warn of them; older ones (0.16, Debian 12) know no such check,
# so validate's --override, which rejects a check it does not know, cannot lower them.
declare -A INSTALL_METAINFO_ACCEPTED=(
    [url-homepage-missing]="the game has no web site yet to name as its home page"
)

# Runs `appstreamcli COMMAND ARGS...` (validate or validate-tree) and fails if it reports an
# error or a warning other than the accepted ones above, or fails for another reason (it
# fails, with status 3, for any warning). Its notes ("I:" and "P:" lines) and the accepted
# warnings, with their reasons, are printed, and counted in INSTALL_APPSTREAM_ACCEPTED.
install_appstream_check() {
    local said status=0 line tag issues=() accepted=()
    said=$(appstreamcli "$@" 2>&1) || status=$?
    # An issue's line: "W: ID:LINE: TAG [DETAILS]", indented under its file by validate-tree.
    while IFS= read -r line; do
        line=${line#"${line%%[![:space:]]*}"}
        tag=$(sed -E 's/^[EW]: [^ ]*: ([^ ]+).*/\1/' <<<"$line")
        if [[ "${line:0:1}" == W && -n "${INSTALL_METAINFO_ACCEPTED[$tag]:-}" ]]; then
            accepted+=("$line (accepted: ${INSTALL_METAINFO_ACCEPTED[$tag]})")
        else
            issues+=("$line")
        fi
    done < <(grep -E '^[[:space:]]*[EW]: ' <<<"$said")
    if ((${#issues[@]} > 0)) || ((status != 0 && (status != 3 || ${#accepted[@]} == 0))); then
        ((${#issues[@]} > 0)) || issues=("$(tail -n 1 <<<"$said")")
        install_fail "appstreamcli $1 (status $status): $(printf '%s\n' "${issues[@]:0:3}")"
    fi
    INSTALL_APPSTREAM_ACCEPTED=${#accepted[@]}
    {
        grep -E '^[[:space:]]*[IP]: ' <<<"$said" | sed 's/^[[:space:]]*//' || true
        ((${#accepted[@]} == 0)) || printf '%s\n' "${accepted[@]}"
    } | sed "s/^/  appstreamcli $1: /"
}

# Checks an AppStream listing: `appstreamcli validate` finds no error and no warning but the
# accepted ones, and the listing names the menu entry as its launchable under the same name.
install_check_metainfo() {
    local listing=$1
    [[ -f "$listing" ]] || install_fail "no AppStream listing $listing"
    install_appstream_check validate --no-net --pedantic --no-color "$listing"
    grep -qF "<id>$INSTALL_APP_ID</id>" "$listing" || install_fail "the listing's id is not $INSTALL_APP_ID"
    grep -qF "<launchable type=\"desktop-id\">$INSTALL_APP_ID.desktop</launchable>" "$listing" ||
        install_fail "the listing does not launch $INSTALL_APP_ID.desktop"
}

# Checks a compressed manual page: it decompresses, man formats it without a warning, and it
# has the sections a player looks for.
install_check_manual_page() {
    local page=$1 warnings section
    [[ -f "$page" ]] || install_fail "no manual page $page"
    gzip -t "$page" 2>/dev/null || install_fail "$page is not a whole gzip file"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 \
        >"$INSTALL_TMP/manual.txt") || install_fail "man could not format $page: $warnings"
    [[ -z "$warnings" ]] || install_fail "man warns about $page: $(head -n 3 <<<"$warnings")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "THE TRACE TOOL" "EXIT STATUS"; do
        grep -qxF "$section" "$INSTALL_TMP/manual.txt" || install_fail "the manual page has no section $section"
    done
}
