#!/usr/bin/env bash
# Runs one fuzz target for a while from its seeds, growing its corpus in the build folder.
# A finding stops the run with a non-zero status and leaves the input that caused it in
# <work folder>/findings/.
# Usage: run_fuzz.sh TARGET SEED_DIR WORK_DIR SECONDS [libFuzzer options...]
# SECONDS 0 sets no time limit: the tests give a number of inputs instead (-runs=N) and a fixed
# seed (-seed=N), so that a run does the same work on a slow machine as on a fast one. With
# FUZZ_FRESH_CORPUS=1 (the tests) the corpus starts again from the seeds alone, so that the
# same inputs run every time; a long run by hand keeps growing it.
set -euo pipefail
if (($# < 4)); then
    echo "usage: $(basename "$0") TARGET SEED_DIR WORK_DIR SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
[[ "${FUZZ_FRESH_CORPUS:-0}" == 1 ]] && rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/findings"
exec "$target" "$work/corpus" "$seeds" -max_total_time="$seconds" -max_len=512 -timeout=20 \
    -artifact_prefix="$work/findings/" -print_final_stats=1 "$@"
