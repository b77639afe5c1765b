# Shared by ./play and ./test (sourced, not run): installs the Debian packages the game and
# its tests need when any is missing, then configures and builds into build/.

# Everything the project needs from Debian, in one place.
BW_PACKAGES=(
    # building the game, the data pack and the tests
    build-essential cmake pkg-config
    libsfml-dev libopenal-dev libx11-dev libgl-dev
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    fonts-dejavu-core # the game's font is made from DejaVu Sans Bold
    # the end-to-end tests: a virtual display with software OpenGL, key presses, window
    # queries, screenshots and a look at captured sound
    xvfb xauth libgl1-mesa-dri xdotool x11-utils imagemagick sox
    zlib1g-dev # the bad-data test's writer of PNGs too large for a texture
    openbox    # a real window manager for the window test (x11-utils brings xmessage)
    i3-wm      # a tiling window manager, for the window-size test
    # the checked build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
    clang libclang-rt-dev
    # the install tests: checking the menu entry, and the Debian package's Depends line,
    # which CPack works out with dpkg-shlibdeps (on the files `file` finds to be programs)
    desktop-file-utils dpkg-dev file
)

BW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BW_BUILD="$BW_ROOT/build"
BW_SANITIZE_BUILD="$BW_ROOT/build-sanitize"

bw_missing_packages() {
    local package
    for package in "${BW_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$'; then
            echo "$package"
        fi
    done
}

bw_install_packages() {
    local missing
    mapfile -t missing < <(bw_missing_packages)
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
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

bw_build() {
    cmake -S "$BW_ROOT" -B "$BW_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BW_BUILD" -j2
}

# The checked build: the same game, tools and tests built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, plus the fuzz targets. Optimised lightly, with line tables for
# readable reports.
bw_build_sanitize() {
    cmake -S "$BW_ROOT" -B "$BW_SANITIZE_BUILD" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
        -DBRAMBLEWARD_SANITIZE=ON
    cmake --build "$BW_SANITIZE_BUILD" -j2
}

# Runs the checked build's tests: any sanitizer report (a leak at exit included) fails the
# test that caused it.
bw_test_sanitized() {
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir "$BW_SANITIZE_BUILD" --output-on-failure -j2 "$@"
}
