# The end-to-end test harness, sourced by every tests/e2e/*.sh. Each test runs the real game
# binary in its data folder on a private virtual display (Xvfb, started by the test), talks to
# it through real X key presses and looks at it through screenshots, the window's properties,
# captured sound and the exit status. What it offers comes in three files by what they serve,
# sourced here: the display and the game on it (game_lib.sh), pictures (picture_lib.sh) and
# sound (sound_lib.sh).
#
# Usage: <test>.sh GAME DATA_DIR ARTIFACTS_DIR
#   GAME           the game binary (build/brambleward)
#   DATA_DIR       the data pack, the game's working directory (build/data)
#   ARTIFACTS_DIR  where screenshots and sound captures are kept (build/artifacts)
set -euo pipefail

if (($# != 3)); then
    echo "usage: $(basename "$0") GAME DATA_DIR ARTIFACTS_DIR" >&2
    exit 2
fi
E2E_GAME=$(realpath "$1")
E2E_DATA=$(realpath "$2")
E2E_ARTIFACTS=$3
E2E_NAME=$(basename "$0" .sh)
mkdir -p "$E2E_ARTIFACTS"
E2E_ARTIFACTS=$(realpath "$E2E_ARTIFACTS")
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brambleward-e2e.XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/game_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/picture_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"

# At the test's end, however it ends: the game, its sound and the display go, and the scratch
# folder with them.
e2e_cleanup() {
    e2e_stop_game
    e2e_stop_sound
    e2e_stop_display
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
