#!/usr/bin/env bash
# Where the game finds its data: the folder "data" beside its executable, else the working
# directory, as on Windows.
#   - started from an unrelated folder (a file manager's double click, a console elsewhere),
#     the built game reads build/data beside it: the title picture shows, nothing is said;
#   - a copy of the game with no data beside it, started in the data folder, reads it there;
#   - one with no data beside it nor in its working directory says where it looked in one
#     line and runs on (a black title screen), ending with status 0 on Escape.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

title_picture="$E2E_DATA/images/title.png"
[[ -f "$title_picture" ]] || e2e_fail "the data pack has no images/title.png"
said() { grep -v 'no audio device' "$E2E_TMP/game.err" || true; }

# The screen shows the title picture, drawn whole at (0, 0): prints the difference (RMSE).
title_difference() {
    e2e_rmse "$(e2e_screenshot "data-beside-$1")" "$title_picture"
}

e2e_start_display
elsewhere="$E2E_TMP/somewhere else"
mkdir -p "$elsewhere"

# 1. The built game from another folder.
E2E_WORKDIR=$elsewhere e2e_start_game
e2e_wait_window
e2e_wait_frame 30
folder=$(readlink "/proc/$E2E_GAME_PID/cwd")
[[ "$folder" == "$E2E_DATA" ]] || e2e_fail "started elsewhere, the game reads its data in $folder"
difference=$(title_difference elsewhere)
e2e_greater 0.02 "$difference" ||
    e2e_fail "started elsewhere, the screen is not the title picture (RMSE $difference)"
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
[[ -z "$(said)" ]] || e2e_fail "started elsewhere, the game said: $(said)"
echo "started elsewhere: the data beside the game read (title RMSE $difference)"

# 2. A copy of the game alone in a folder, started in the data folder.
lone="$E2E_TMP/lone game"
mkdir -p "$lone"
cp "$E2E_GAME" "$lone/brambleward"
E2E_GAME="$lone/brambleward" e2e_start_game
e2e_wait_window
e2e_wait_frame 30
difference=$(title_difference working)
e2e_greater 0.02 "$difference" ||
    e2e_fail "in the data folder, the screen is not the title picture (RMSE $difference)"
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
[[ -z "$(said)" ]] || e2e_fail "started in the data folder, the game said: $(said)"
echo "no data beside the game: the working directory's read"

# 3. No data anywhere: one line, and the game runs on.
E2E_GAME="$lone/brambleward" E2E_WORKDIR=$elsewhere e2e_start_game
e2e_wait_window
e2e_wait_frame 30
e2e_key space # on into the story, where nothing is drawn either
e2e_wait_state 8
e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
expected="brambleward: found none of the game's data files in \"$lone/data\" beside the game, nor in the working directory \"$elsewhere\"; it runs without its pictures, sounds and texts"
[[ "$(said)" == "$expected" ]] || e2e_fail "without data, the game said: $(said | head -n 5)"
e2e_pass "data found beside the game from elsewhere and in the working directory; without" \
    "any: $(said)"
