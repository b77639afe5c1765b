# shellcheck shell=bash disable=SC2034 # the lists and settings are used by the scripts sourcing it
# Sourced by scripts/web/build and scripts/web/test (after scripts/setup.sh): the packages the
# browser build needs, and the libraries it links that Debian does not ship built for
# WebAssembly, built with Debian's emscripten: FreeType from Debian's source package, cut to
# what the game's TrueType font needs, and GoogleTest from Debian's googletest sources.

BW_WEB_BUILD_PACKAGES=(
    emscripten # emcc, emcmake, and the C and C++ libraries built for WebAssembly
    googletest # GoogleTest's sources (/usr/src/googletest), for the headless tests
    nlohmann-json3-dev # the tests' JSON reader (headers only)
    libstb-dev # stb_image, the game's PNG decoder in the page (headers only)
    dpkg-dev debian-archive-keyring # fetching and unpacking FreeType's source package
)
BW_WEB_TEST_PACKAGES=(
    libfreetype-dev # the machine's FreeType, which the browser build's is held against
    chromium # the page and sound tests' browser, headless, driven by playwright-core
)

BW_WEB_CACHE="${BRAMBLEWARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brambleward-web}"
BW_WEB_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# FreeType's source package, fetched as the Windows build fetches its libraries'.
# shellcheck source=../windows/libraries.sh
source "$BW_WEB_SCRIPTS/../windows/libraries.sh"
BW_SOURCES_APT_DIR=$BW_WEB_CACHE/apt
# FreeType of the machine's own release, the one the desktop game's SFML uses, so that the
# browser's glyphs are the desktop's (Debian 12's or 13's; on a later Debian, 13's).
BW_WEB_FREETYPE_RELEASE=$(
    # shellcheck source=/dev/null
    . /etc/os-release 2>/dev/null || true
    case "${VERSION_CODENAME:-}" in
    bookworm | trixie) echo "$VERSION_CODENAME" ;;
    *) echo trixie ;;
    esac
)

# emcc runs on node; a node that is not Debian's own (as on some machine images) does not look
# in Debian's folder of node modules, where emscripten's (acorn) are.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The node the programs for node run under: BRAMBLEWARD_NODE, or the one on the path.
bw_web_node() {
    local node=${BRAMBLEWARD_NODE:-$(command -v node || command -v nodejs || true)}
    if [[ -z "$node" ]]; then
        echo "$(basename "$0"): no node to run the browser build's programs (install nodejs)" >&2
        return 1
    fi
    echo "$node"
}

# FreeType's modules in the browser build: TrueType fonts (the pack's font is one), the
# autohinter (SFML loads every glyph with it: without it, the glyphs and their advances are
# not the desktop's) and the smooth renderer; no other font formats, no compressed fonts, no
# PNG glyphs.
bw_web_freetype_modules() {
    cat <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
}

# Configures, builds and installs a CMake project for WebAssembly into the prefix.
bw_web_cmake_library() {
    local source=$1 build=$2 prefix=$3
    shift 3
    bw_logged "$build.configure.log" emcmake cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
        bw_logged "$build.build.log" nice -n 15 cmake --build "$build" -j2 &&
        cmake --install "$build" >/dev/null
}

# The folder the libraries of this recipe and compiler are installed into, named by a hash of
# the recipe and of emscripten's and GoogleTest's versions, so that any change builds afresh.
bw_web_prefix() {
    local recipe
    recipe=$( (
        echo "freetype $BW_WEB_FREETYPE_RELEASE"
        declare -f bw_windows_fetch_source bw_logged bw_web_freetype_modules bw_web_cmake_library \
            bw_web_build_libraries
        emcc --version | head -n 1
        dpkg-query -W -f='${Version}\n' emscripten googletest nlohmann-json3-dev
    ) | sha256sum | cut -c1-16)
    echo "$BW_WEB_CACHE/libraries-$recipe"
}

# Builds the libraries into the prefix $2, working in $1.
bw_web_build_libraries() {
    local work=$1 prefix=$2
    echo "$(basename "$0"): FreeType (Debian $BW_WEB_FREETYPE_RELEASE)"
    bw_windows_apt update >"$work/update.log" 2>&1 || {
        cat "$work/update.log" >&2
        return 1
    }
    bw_windows_fetch_source "$work/freetype" freetype "$BW_WEB_FREETYPE_RELEASE"
    echo "freetype $BW_WEB_FREETYPE_RELEASE $(cat "$work/freetype/version")" >>"$prefix/versions.txt"
    bw_web_freetype_modules >"$work/freetype/source/include/freetype/config/ftmodule.h"
    bw_web_cmake_library "$work/freetype/source" "$work/freetype/build" "$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    bw_windows_licences "$work/freetype/source" freetype "$prefix"

    echo "$(basename "$0"): GoogleTest (Debian's googletest $(dpkg-query -W -f='${Version}' googletest))"
    echo "googletest $(dpkg-query -W -f='${Version}' googletest)" >>"$prefix/versions.txt"
    bw_web_cmake_library /usr/src/googletest "$work/googletest" "$prefix" -DBUILD_GMOCK=OFF \
        -Dgtest_disable_pthreads=ON

    # nlohmann-json is headers only: its headers and CMake package, copied into the prefix,
    # where the browser build looks (never among the machine's own headers).
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

# Makes the libraries unless this recipe's are in the cache already; sets BW_WEB_PREFIX.
bw_web_libraries() {
    BW_WEB_PREFIX=$(bw_web_prefix)
    if [[ -f "$BW_WEB_PREFIX/complete" ]]; then
        return 0
    fi
    local work=$BW_WEB_CACHE/work prefix=$BW_WEB_PREFIX.partial started=$SECONDS
    echo "$(basename "$0"): building the browser build's libraries into $BW_WEB_PREFIX (once)"
    rm -rf "$work" "$prefix" && mkdir -p "$work" "$prefix"
    bw_web_build_libraries "$work" "$prefix"
    echo "built in $((SECONDS - started)) s on $(date -u +%Y-%m-%d)" >"$prefix/complete"
    rm -rf "$BW_WEB_PREFIX" && mv "$prefix" "$BW_WEB_PREFIX"
    rm -rf "$work"
    echo "$(basename "$0"): the browser build's libraries took $((SECONDS - started)) s"
}
