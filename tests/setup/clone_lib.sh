# Shared by the set-up tests (sourced): SOURCE_DIR ($1) cloned into $work/clone, a scratch
# folder removed at exit, and fail. Skips (status 77) when SOURCE_DIR is not a git work tree.
set -uo pipefail
source_dir=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $source_dir is not a git work tree to clone"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet "$source_dir" "$work/clone" || fail "git clone of $source_dir failed"
