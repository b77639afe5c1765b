# Shared by ./play, ./test and ./bench (sourced, not run): installs the Debian packages the
# game and its tests need when any is missing, then configures and builds into build/.

# Everything the project needs from Debian, in one place, in two lists: what a player needs
# to build and run the game and its data pack (./play installs only these), and what the
# tests, the checked build and the benchmarks add (./test and ./bench install both).
BW_PLAYER_PACKAGES=(
    # building the game and its data pack (Ninja: less work and more side by side than make)
    build-essential cmake ninja-build pkg-config
    libsfml-dev libopenal-dev libx11-dev libxext-dev libxss-dev libxrandr-dev libgl-dev
    libdbus-1-dev # the desktop's screen saver, asked through the session bus
    fonts-roboto-unhinted # the data pack's font is Roboto Condensed Bold
)
BW_TEST_BUILD_PACKAGES=(
    # building the test programs and the benchmarks
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    zlib1g-dev # the bad-data test's writer of PNGs too large for a texture
)
BW_CHECKED_BUILD_PACKAGES=(
    # the checked build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
    clang libclang-rt-dev
    llvm # llvm-symbolizer of the same version, for the sanitizers' reports
)
BW_TEST_RUN_PACKAGES=(
    # the end-to-end tests: a virtual display with software OpenGL, key presses, window
    # queries, screenshots and a look at captured sound
    xvfb xauth libgl1-mesa-dri xdotool x11-utils x11-apps imagemagick sox
    pulseaudio # under SFML 3, the sound server the tests capture the game's sound from
    pulseaudio-utils # pactl and parec: the game's stream on a test's own sound server
    # xset, to set the screen saver going in the screen-saver test; xrandr, to lay out monitors
    x11-xserver-utils
    dbus-daemon # dbus-run-session: a session bus of the screen-saver test's own
    openbox # a real window manager for the window test (x11-utils brings xmessage)
    # the install tests: checking the menu entry, and the Debian package's Depends line,
    # which CPack works out with dpkg-shlibdeps (on the files `file` finds to be programs);
    # Debian's checks of the package (lintian), of the AppStream listing (appstream) and of
    # the manual page (man-db)
    desktop-file-utils dpkg-dev file lintian appstream man-db
    git # the ./play test starts from a fresh clone
)
BW_TEST_PACKAGES=("${BW_TEST_BUILD_PACKAGES[@]}" "${BW_CHECKED_BUILD_PACKAGES[@]}"
    "${BW_TEST_RUN_PACKAGES[@]}")

BW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BW_BUILD="$BW_ROOT/build"
BW_SANITIZE_BUILD="$BW_ROOT/build-sanitize"
BW_RELEASE_BUILD="$BW_ROOT/build-release"

# Prints those of the packages named (all of both lists when none is named) that are not
# installed.
bw_missing_packages() {
    local package
    (($# > 0)) || set -- "${BW_PLAYER_PACKAGES[@]}" "${BW_TEST_PACKAGES[@]}"
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$'; then
            echo "$package"
        fi
    done
}

# Installs those of the packages named (all of both lists when none is named) that are
# missing.
bw_install_packages() {
    local missing
    mapfile -t missing < <(bw_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    local as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "$(basename "$0"): missing packages (${missing[*]}); run as root or install sudo" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "$(basename "$0"): installing ${missing[*]}"
    if [[ -z "${BW_APT_UPDATED:-}" ]]; then
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
        BW_APT_UPDATED=1
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# Starts installing those of the packages named that are missing in the background, into the
# log $BW_PACKAGE_LOG, so that a build can go on meanwhile; bw_packages_installed waits for it.
# Where sudo is needed, it asks for the password here, before the work goes to the background.
bw_install_packages_meanwhile() {
    local missing
    BW_PACKAGE_JOB=
    mapfile -t missing < <(bw_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if ((EUID != 0)) && command -v sudo >/dev/null 2>&1; then
        sudo -v || return 1
    fi
    BW_PACKAGE_LOG=$(mktemp "${TMPDIR:-/tmp}/brambleward-packages.XXXXXX")
    echo "$(basename "$0"): installing ${missing[*]} while the build compiles"
    bw_install_packages "$@" </dev/null >"$BW_PACKAGE_LOG" 2>&1 &
    BW_PACKAGE_JOB=$!
}

# Waits for bw_install_packages_meanwhile; on failure prints its log and fails.
bw_packages_installed() {
    local status=0
    if [[ -n "${BW_PACKAGE_JOB:-}" ]]; then
        wait "$BW_PACKAGE_JOB" || status=$?
        BW_PACKAGE_JOB=
        if ((status != 0)); then
            cat "$BW_PACKAGE_LOG" >&2
            echo "$(basename "$0"): installing the test packages failed (status $status)" >&2
        fi
        rm -f "$BW_PACKAGE_LOG"
    fi
    return "$status"
}

# The build kinds are CMake presets (CMakePresets.json): default (build/), game (the same
# folder without the tests), checked (build-sanitize/) and release (build-release/, ./bench's).
# Editors and `cmake --preset NAME` see the same ones.
# A build folder that an older checkout configured for make is configured afresh for Ninja
# (CMake refuses to change a folder's generator): its cache goes, its sources stay.
bw_configure() {
    local folder=$BW_BUILD generator=
    case "$1" in
    checked) folder=$BW_SANITIZE_BUILD ;;
    release) folder=$BW_RELEASE_BUILD ;;
    esac
    if [[ -f "$folder/CMakeCache.txt" ]]; then
        generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$folder/CMakeCache.txt")
    fi
    if [[ -n "$generator" && "$generator" != Ninja ]]; then
        echo "$(basename "$0"): ${folder#"$BW_ROOT"/}/ was configured for $generator; configuring it again for Ninja"
        rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
    fi
    (cd "$BW_ROOT" && cmake --preset "$1")
}

# Everything, the tests included.
bw_build() {
    bw_configure default && (cd "$BW_ROOT" && cmake --build --preset default)
}

# Only the game and its data pack, into the same build/. A new build folder is configured
# without the tests, so that the test packages are not needed; one that ./test configured
# keeps its tests (not configured again: the build reconfigures by itself when a CMake file
# changed), and a later ./test turns them on in place.
bw_build_game() {
    if [[ ! -f "$BW_BUILD/CMakeCache.txt" ]]; then
        bw_configure game
    elif [[ ! -f "$BW_BUILD/Makefile" && ! -f "$BW_BUILD/build.ninja" ]]; then
        cmake -S "$BW_ROOT" -B "$BW_BUILD" # an earlier configure stopped half-way
    fi
    cmake --build "$BW_BUILD" -j2 --target brambleward
}

# The checked build: the same game, tools and tests built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, plus the fuzz targets; only what its own tests run is built.
bw_build_sanitize() {
    bw_configure checked
    (cd "$BW_ROOT" && cmake --build --preset checked)
}

# Runs the checked build's tests: any sanitizer report (a leak at exit included) fails the
# test that caused it.
bw_test_sanitized() {
    (cd "$BW_ROOT" && ctest --preset checked "$@")
}

# Builds what the headless tests need in build/ (configured by ./test or bw_build) and runs
# them: the unit and scenario tests, the data pack's checks and the allocation test. The quick
# loop of editing, building and testing; ./test runs everything. A first argument that is not
# an option is a GoogleTest filter ('*Weapon*') for the cases of every program; the rest go
# to ctest.
bw_quick_test() {
    local filter='*'
    if (($# > 0)) && [[ "$1" != -* ]]; then
        filter=$1
        shift
    fi
    [[ -f "$BW_BUILD/CMakeCache.txt" ]] || bw_configure default
    (cd "$BW_ROOT" && cmake --build --preset quick && GTEST_FILTER="$filter" ctest --preset quick "$@")
}
