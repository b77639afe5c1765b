#!/usr/bin/env bash
# A packager's build: -DBUILD_TESTING=OFF with every test package hidden from CMake, as on a
# machine that has only SFML, OpenAL, X11 and the font. The configure must pass and declare the
# game, the trace tool and the data pack, no test and no benchmark, and none of those targets
# may link a test library. The same configure with the tests on must fail, which shows that the
# packages really were hidden.
#
# This is a configure-only check: building those targets compiles the same sources as the
# build this test runs in (no source of the game, the tool or the generator includes a test
# header), so a second full build would cost minutes of the test run and catch nothing more.
# Usage: without_test_tools.sh SOURCE_DIR
set -uo pipefail
source_dir=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON)

cmake -S "$source_dir" -B "$work/game" -DBUILD_TESTING=OFF "${hidden[@]}" >"$work/game.log" 2>&1 ||
    fail "configure without the test tools failed: $(grep -m3 -A3 'Error' "$work/game.log")"

targets=$(cmake --build "$work/game" --target help 2>/dev/null)
for target in brambleward brambleward-trace brambleward-datagen datapack; do
    grep -qx "\.\.\. $target" <<<"$targets" || fail "no target $target without the tests"
done
for target in brambleward_tests brambleward-datapack-tests brambleward-soak brambleward_logic_bench; do
    ! grep -qx "\.\.\. $target" <<<"$targets" || fail "test target $target declared without the tests"
done
grep -q '^BRAMBLEWARD_BENCHMARKS:BOOL=OFF$' "$work/game/CMakeCache.txt" ||
    fail "the benchmarks are not off by default without the tests"
tests=$(ctest --test-dir "$work/game" -N 2>/dev/null | grep -c '^ *Test *#')
((tests == 0)) || fail "$tests tests declared without the tests"
for link in "$work"/game/src/media/CMakeFiles/brambleward.dir/link.txt \
    "$work"/game/CMakeFiles/brambleward-trace.dir/link.txt \
    "$work"/game/tools/datagen/CMakeFiles/brambleward-datagen.dir/link.txt; do
    [[ -f "$link" ]] || fail "no link line at $link"
    ! grep -Eq 'gtest|benchmark|libz\.|nlohmann' "$link" || fail "a test library is linked: $link"
done
echo "configure with BUILD_TESTING=OFF and the test packages hidden: passed"

# The same tree with the tests turned on (configured again, not from scratch).
if cmake -S "$source_dir" -B "$work/game" -DBUILD_TESTING=ON "${hidden[@]}" >"$work/tests.log" 2>&1; then
    fail "the configure with the tests on passed with GoogleTest hidden: nothing was hidden"
fi
grep -q GTest "$work/tests.log" || fail "the configure with the tests on failed, but not for GoogleTest"
echo "the same configure with BUILD_TESTING=ON stops at GoogleTest, as it should"
echo "PASS: the game, the trace tool and the data pack configure without the test tools"
