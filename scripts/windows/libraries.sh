# Sourced by scripts/windows/build and scripts/windows/test (after scripts/setup.sh): the
# packages the Windows build and its tests need, and the libraries the Windows game links,
# built from Debian's source packages with Debian's MinGW-w64 compilers.

BW_WINDOWS_BUILD_PACKAGES=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 # the cross compilers, windres
    dpkg-dev # dpkg-source, to unpack the libraries' source packages
    debian-archive-keyring # to check the source packages' indexes
    icoutils # icotool: the game's icon as an .ico
    nsis     # the installer
    zip
)
BW_WINDOWS_TEST_PACKAGES=(
    wine wine64 # Windows programs on Linux (Wine 8 on Debian 12)
    xvfb xauth libgl1-mesa-dri xdotool x11-utils x11-apps imagemagick unzip openbox
    pulseaudio pulseaudio-utils sox # the sound server the game plays on, and its recording
)

# The libraries, in the order they are built: each a Debian source package and the release
# it is taken from. SFML 2.5.1 is Debian 12's; its sound is OpenAL's, and OpenAL Soft comes
# from Debian 13 (1.24), whose source builds for Windows with the compilers of Debian 12 and
# 13 alike. The rest are Debian 12's (FreeType with its security updates).
BW_WINDOWS_SOURCES=(
    "libogg bookworm"
    "libvorbis bookworm"
    "flac bookworm"
    "freetype bookworm"
    "openal-soft trixie"
    "libsfml bookworm"
)

BW_WINDOWS_CACHE="${BRAMBLEWARD_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brambleward-windows}"
BW_MINGW=x86_64-w64-mingw32
BW_WINDOWS_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The folder the libraries of this recipe and compiler are installed into: named by a hash of
# the recipe (the sources, the fetching and building functions without their comments, the
# toolchain file) and of the compilers' versions, so that any change to them builds afresh.
bw_windows_prefix() {
    local recipe
    recipe=$( (
        printf '%s\n' "${BW_WINDOWS_SOURCES[@]}"
        declare -f bw_windows_fetch_source bw_logged bw_windows_cmake_library bw_windows_build_library
        cat "$BW_WINDOWS_SCRIPTS/toolchain.cmake"
        "$BW_MINGW-g++-posix" --version | head -n 1
        dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev
    ) | sha256sum | cut -c1-16)
    echo "$BW_WINDOWS_CACHE/libraries-$recipe"
}

# apt-get with the cache's own configuration: its deb-src lines and package lists, nothing of
# the machine's sources. The browser build keeps its own in its cache (BW_SOURCES_APT_DIR).
bw_windows_apt() {
    local apt_dir=${BW_SOURCES_APT_DIR:-$BW_WINDOWS_CACHE/apt} keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    [[ -f "$keyring" ]] || keyring=/usr/share/keyrings/debian-archive-keyring.pgp
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=$keyring] http://deb.debian.org/debian trixie main
EOF
    apt-get -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=- \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1 \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

# Fetches a source package into $1/ and unpacks it into $1/source with Debian's patches
# applied. apt-get checks every file against the release's signed index. Should the mirror
# offer the upstream tarball but not Debian's part of the package (its .dsc and debian/), the
# upstream tarball is unpacked alone, and the build says so.
bw_windows_fetch_source() {
    local dir=$1 name=$2 release=$3 dsc orig
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && bw_windows_apt source --download-only "$name/$release") >"$dir/fetch.log" 2>&1 || true
    dsc=$(find "$dir" -maxdepth 1 -name '*.dsc' | head -n 1)
    if [[ -n "$dsc" ]] && dpkg-source --no-check -x "$dsc" "$dir/source" >>"$dir/fetch.log" 2>&1; then
        basename "$dsc" .dsc >"$dir/version"
        return 0
    fi
    orig=$(find "$dir" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)
    if [[ -z "$orig" ]]; then
        cat "$dir/fetch.log" >&2
        echo "$(basename "$0"): cannot fetch the source package $name of Debian $release" >&2
        return 1
    fi
    echo "$(basename "$0"): note: the mirror has only the upstream tarball of $name ($(basename "$orig")), not Debian's patches; building it as released"
    mkdir -p "$dir/source"
    tar -xf "$orig" -C "$dir/source" --strip-components=1
    basename "$orig" >"$dir/version"
}

# Runs one step of a library's build with its output in LOG, and shows the log's end when the
# step fails.
bw_logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        return 1
    }
}

# Configures, builds and installs one library's CMake project into the prefix.
bw_windows_cmake_library() {
    local source=$1 build=$2 prefix=$3
    shift 3
    bw_logged "$build.configure.log" cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$BW_WINDOWS_SCRIPTS/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" &&
        bw_logged "$build.build.log" nice -n 15 cmake --build "$build" -j2 &&
        cmake --install "$build" >/dev/null
}

# Copies a library's licence texts into the prefix's licences/<name>/: Debian's copyright
# file and the upstream ones.
bw_windows_licences() {
    local source=$1 name=$2 prefix=$3 file
    mkdir -p "$prefix/licences/$name"
    for file in debian/copyright COPYING COPYING.Xiph LICENSE license.md LICENSE.md \
        docs/FTL.TXT docs/GPLv2.TXT docs/LICENSE.TXT; do
        if [[ -f "$source/$file" ]]; then
            cp "$source/$file" "$prefix/licences/$name/$(echo "$file" | tr / -)"
        fi
    done
}

# Builds one library (its source unpacked in $2) in $3 and installs it into the prefix $4.
bw_windows_build_library() {
    local name=$1 source=$2 build=$3 prefix=$4
    case "$name" in
    libogg)
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=OFF \
            -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
        ;;
    libvorbis)
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=OFF \
            -DBUILD_TESTING=OFF
        ;;
    flac)
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=OFF \
            -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
            -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
            -DINSTALL_CMAKE_CONFIG_MODULE=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_OGG=ON
        ;;
    freetype)
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=OFF \
            -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
            -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
        ;;
    openal-soft)
        # Under the LGPL: a DLL of its own, which a player may replace.
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=ON \
            -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
            -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
            -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF \
            -DALSOFT_INSTALL_UTILS=OFF
        ;;
    libsfml)
        # SFML as DLLs, with FreeType, FLAC, Vorbis and Ogg linked into them; FLAC's
        # static library is said to be one (FLAC__NO_DLL).
        bw_windows_cmake_library "$source" "$build" "$prefix" -DBUILD_SHARED_LIBS=ON \
            -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF \
            -DSFML_BUILD_NETWORK=OFF -DCMAKE_CXX_FLAGS="-DFLAC__NO_DLL" \
            -DOPENAL_INCLUDE_DIR="$prefix/include/AL"
        ;;
    esac
}

# Makes the libraries unless this recipe's are in the cache already; sets BW_WINDOWS_PREFIX.
bw_windows_libraries() {
    BW_WINDOWS_PREFIX=$(bw_windows_prefix)
    if [[ -f "$BW_WINDOWS_PREFIX/complete" ]]; then
        return 0
    fi
    local work=$BW_WINDOWS_CACHE/work prefix=$BW_WINDOWS_PREFIX.partial entry name release
    local started=$SECONDS
    echo "$(basename "$0"): building the Windows libraries from Debian's sources into $BW_WINDOWS_PREFIX (once)"
    rm -rf "$work" "$prefix" && mkdir -p "$work" "$prefix"
    bw_windows_apt update >"$work/update.log" 2>&1 || {
        cat "$work/update.log" >&2
        return 1
    }
    for entry in "${BW_WINDOWS_SOURCES[@]}"; do
        read -r name release <<<"$entry"
        echo "$(basename "$0"): $name (Debian $release)"
        bw_windows_fetch_source "$work/$name" "$name" "$release"
        echo "$name $release $(cat "$work/$name/version")" >>"$prefix/versions.txt"
        bw_windows_build_library "$name" "$work/$name/source" "$work/$name/build" "$prefix"
        bw_windows_licences "$work/$name/source" "$name" "$prefix"
        if [[ "$name" == openal-soft ]]; then
            # Under the LGPL: its source goes with the DLL.
            mkdir -p "$prefix/sources/$name"
            find "$work/$name" -maxdepth 1 -type f \( -name '*.tar.*' -o -name '*.dsc' \) \
                ! -name '*.asc' -exec cp {} "$prefix/sources/$name/" \;
        fi
    done
    echo "built in $((SECONDS - started)) s on $(date -u +%Y-%m-%d)" >"$prefix/complete"
    rm -rf "$BW_WINDOWS_PREFIX" && mv "$prefix" "$BW_WINDOWS_PREFIX"
    rm -rf "$work"
    echo "$(basename "$0"): the Windows libraries took $((SECONDS - started)) s"
}
