#!/usr/bin/env bash
# A build folder that an older checkout configured for make: ./test and ./bench configure it
# again for Ninja, saying so in one line, instead of stopping at CMake's refusal to change a
# folder's generator; a folder not there yet, or already for Ninja, is configured without a
# word. Configure only, for the players' build folder, the checked build's and ./bench's, as
# the scripts run it (stopping at the first failing command).
# Usage: older_build_folder.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/clone_lib.sh" "$@"
clone="$work/clone"

configure() {
    (cd "$clone" && bash -c 'set -euo pipefail; source scripts/setup.sh; bw_configure "$1"' test "$1") \
        >"$work/out" 2>&1
}

# case: preset | its folder | what made the folder before (make, or none: not there)
cases=("game|build|none" "game|build|make" "checked|build-sanitize|make"
    "release|build-release|make")
for entry in "${cases[@]}"; do
    IFS='|' read -r preset folder before <<<"$entry"
    rm -rf "${clone:?}/$folder"
    if [[ "$before" == make ]]; then
        # What of a folder configured for make the configure looks at: its cache, naming the
        # generator as CMake writes it, and CMake's own folder.
        mkdir -p "$clone/$folder/CMakeFiles"
        printf '%s\n' 'CMAKE_HOME_DIRECTORY:INTERNAL='"$clone" \
            'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' >"$clone/$folder/CMakeCache.txt"
    fi
    configure "$preset" || fail "$preset, $before: configure failed: $(tail -n 3 "$work/out" | tr "\n" " ")"
    said=$(grep -c 'configuring it again for Ninja' "$work/out")
    expected=0
    [[ "$before" == none ]] || expected=1
    ((said == expected)) ||
        fail "$preset, $before: said $said times that $folder/ is configured again: $(head -n 3 "$work/out")"
    line=$(grep 'configuring it again for Ninja' "$work/out") || line="(nothing said)"
    grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$clone/$folder/CMakeCache.txt" ||
        fail "$preset, $before: $folder/ is not configured for Ninja"
    [[ -f "$clone/$folder/build.ninja" ]] || fail "$preset, $before: $folder/ has no build.ninja"
    if [[ "$before" == none ]]; then
        # Configured again, a folder already for Ninja is left as it is.
        configure "$preset" || fail "$preset, $before: the second configure failed"
        ! grep -q 'configuring it again' "$work/out" || fail "$preset: a folder for Ninja was configured afresh"
    fi
    echo "$preset, folder made by $before: $line"
done
echo "PASS: build folders made for make are configured again for Ninja, others as they are"
