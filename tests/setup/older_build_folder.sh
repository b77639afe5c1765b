#!/usr/bin/env bash
# A build folder that an older checkout configured for make: ./test configures it again for
# Ninja, saying so in one line, instead of stopping at CMake's refusal to change a folder's
# generator. Configure only, for the players' build folder and the checked build's.
# Usage: older_build_folder.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/clone_lib.sh" "$@"
clone="$work/clone"

# case: preset | its folder
cases=("game|build" "checked|build-sanitize")
for entry in "${cases[@]}"; do
    IFS='|' read -r preset folder <<<"$entry"
    cmake -S "$clone" -B "$clone/$folder" -G "Unix Makefiles" -DBUILD_TESTING=OFF \
        >"$work/make.log" 2>&1 || fail "$preset: the configure for make failed: $(tail -n 3 "$work/make.log")"
    status=0
    (cd "$clone" && bash -c 'source scripts/setup.sh && bw_configure "$1"' older "$preset") \
        >"$work/out" 2>"$work/err" || status=$?
    ((status == 0)) || fail "$preset: configure failed (status $status): $(grep -m 3 -i error "$work/err" "$work/out")"
    said=$(grep -c 'configuring it again for Ninja' "$work/out")
    ((said == 1)) || fail "$preset: said $said times that $folder/ is configured again: $(head -n 3 "$work/out")"
    line=$(grep 'configuring it again for Ninja' "$work/out")
    grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$clone/$folder/CMakeCache.txt" ||
        fail "$preset: $folder/ is not configured for Ninja"
    [[ -f "$clone/$folder/build.ninja" ]] || fail "$preset: $folder/ has no build.ninja"
    # Configured again, it is left as it is.
    (cd "$clone" && bash -c 'source scripts/setup.sh && bw_configure "$1"' older "$preset") \
        >"$work/out" 2>&1 || fail "$preset: the second configure failed"
    ! grep -q 'configuring it again' "$work/out" || fail "$preset: configured afresh a second time"
    echo "$preset: \"$line\""
done
echo "PASS: build folders made for make are configured again for Ninja"
