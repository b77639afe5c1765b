#!/usr/bin/env bash
# ./test on a machine that lacks every package: it installs what the build needs first, then
# the checked build's compiler and after it what the tests run while the build compiles, and
# runs no test before that last install has ended. When either of the later installs fails,
# ./test fails: it shows the install's output, says so in a line of its own and runs no test. The commands ./test would install, build and test with
# are replaced by stand-ins that write down every call (the stand-in apt-get also writes down
# the end of each install).
# Usage: test_packages.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/clone_lib.sh" "$@"
calls="$work/called"
stand_ins="$work/stand-ins"
mkdir "$stand_ins"

# No package is installed.
printf '#!/bin/sh\nexit 1\n' >"$stand_ins/dpkg-query"
# sudo runs the command (./test asks for it only when not run as root).
# shellcheck disable=SC2016 # expanded by the stand-in, not here
printf '#!/bin/sh\necho "sudo $*" >>"%s"\n[ "$1" = -v ] && exit 0\nexec "$@"\n' "$calls" \
    >"$stand_ins/sudo"
# apt-get installs succeed unless BW_TEST_FAILING_PACKAGE is among them.
cat >"$stand_ins/apt-get" <<EOF
#!/bin/bash
echo "apt-get \$*" >>"$calls"
if [[ "\$1" == install && " \$* " == *" \${BW_TEST_FAILING_PACKAGE:-none} "* ]]; then
    echo "E: Unable to locate package \$BW_TEST_FAILING_PACKAGE"
    echo "apt-get: install failed" >>"$calls"
    exit 100
fi
[[ "\$1" == install ]] && echo "apt-get: install ended" >>"$calls"
exit 0
EOF
# cmake configures and builds at once (making the build folders), ctest passes. The build
# goes on until it sees the tests' packages being installed or an install failing (for a
# minute at most: in a ./test that installs them only after the build, it would wait in vain).
cat >"$stand_ins/cmake" <<EOF
#!/bin/bash
echo "cmake \$*" >>"$calls"
mkdir -p "$work/clone/build" "$work/clone/build-sanitize"
if [[ "\$*" == "--build --preset default" ]]; then
    for _ in \$(seq 600); do
        grep -q -e '^apt-get install .* xvfb ' -e '^apt-get: install failed' "$calls" && break
        sleep 0.1
    done
    grep -q '^apt-get install .* xvfb ' "$calls" &&
        echo "cmake: the tests' packages were being installed during the build" >>"$calls"
fi
exit 0
EOF
printf '#!/bin/sh\necho "ctest $*" >>"%s"\nexit 0\n' "$calls" >"$stand_ins/ctest"
chmod +x "$stand_ins"/*

run_test() {
    rm -f "$calls"
    status=0
    (cd "$work/clone" && env PATH="$stand_ins:$PATH" "$@" ./test) >"$work/out" 2>"$work/err" \
        </dev/null || status=$?
}

# The install lines of the calls, in order.
installs() { grep '^apt-get install ' "$calls" | sed 's/^apt-get install -y --no-install-recommends //'; }

# --- every install succeeds ---------------------------------------------------------------
run_test
((status == 0)) || fail "with every install succeeding: exit status $status ($(tail -n 3 "$work/err"))"
mapfile -t lines < <(installs)
((${#lines[@]} == 3)) || fail "${#lines[@]} installs, expected three: $(cat "$calls")"
[[ " ${lines[0]} " == *" cmake "* && " ${lines[0]} " == *" libgtest-dev "* ]] ||
    fail "the first install lacks the build's packages: ${lines[0]}"
[[ " ${lines[0]} " != *" xvfb "* && " ${lines[0]} " != *" clang "* ]] ||
    fail "the first install holds packages only the tests run: ${lines[0]}"
[[ " ${lines[1]} " == *" clang "* && " ${lines[1]} " != *" xvfb "* ]] ||
    fail "the second install is not the checked build's compiler alone: ${lines[1]}"
[[ " ${lines[2]} " == *" xvfb "* && " ${lines[2]} " == *" lintian "* ]] ||
    fail "the last install lacks the packages the tests run: ${lines[2]}"
for line in "${lines[1]}" "${lines[2]}"; do
    [[ " $line " != *" cmake "* ]] || fail "a later install repeats the build's packages: $line"
done
[[ " ${lines[2]} " != *" clang "* ]] || fail "the last install repeats the compiler: ${lines[2]}"
updates=$(grep -c '^apt-get update' "$calls")
((updates == 1)) || fail "apt-get update ran $updates times, expected once"
# The second install ran during the build and ended before the first test run.
grep -q "^cmake: the tests' packages were being installed during the build" "$calls" ||
    fail "the tests' packages were not installed beside the build: $(cat "$calls")"
last_end=$(grep -n '^apt-get: install ended' "$calls" | tail -n 1 | cut -d: -f1)
first_test=$(grep -n -m 1 '^ctest' "$calls" | cut -d: -f1)
[[ -n "$first_test" ]] || fail "no test run: $(cat "$calls")"
((last_end < first_test)) || fail "a test ran before the tests' packages were installed: $(cat "$calls")"
echo "every install succeeding: the build's packages first, the compiler and the tests' beside the build, tests after"

# --- a later install fails ----------------------------------------------------------------
for failing in clang xvfb; do
    run_test BW_TEST_FAILING_PACKAGE=$failing
    ((status != 0)) || fail "$failing failed to install, yet ./test passed"
    grep -q "Unable to locate package $failing" "$work/err" ||
        fail "the failed install's output was not shown ($failing): $(cat "$work/err")"
    grep -q 'installing the test packages failed' "$work/err" ||
        fail "no line says the install failed ($failing): $(cat "$work/err")"
    ! grep -q '^ctest' "$calls" || fail "tests ran after $failing failed to install: $(cat "$calls")"
    echo "$failing failing to install: status $status, the install's output shown, no test run"
done
echo "PASS: ./test installs the build's packages first and the tests' beside the build"
