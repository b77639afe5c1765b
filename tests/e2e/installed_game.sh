#!/usr/bin/env bash
# The game as a player who built it from source runs it: installed with
# `cmake --install BUILD --prefix PREFIX` (a prefix with a space in it) and started through
# the installed launcher from an unrelated working folder. The game runs the installed
# binary in the installed data folder, shows the title picture and quits with status 0 on a
# real Escape.
#
# BRAMBLEWARD_BUILD_DIR names the build tree to install from.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

[[ -n "${BRAMBLEWARD_BUILD_DIR:-}" ]] || e2e_fail "BRAMBLEWARD_BUILD_DIR is not set"
# Installing writes BUILD/install_manifest.txt, the list of the last install's files; the one
# of the player's own install is put back when the test ends.
manifest="$BRAMBLEWARD_BUILD_DIR/install_manifest.txt"
if [[ -f "$manifest" ]]; then
    cp -p "$manifest" "$E2E_TMP/install_manifest.txt"
    restore_manifest() { cp -p "$E2E_TMP/install_manifest.txt" "$manifest"; }
else
    restore_manifest() { rm -f "$manifest"; }
fi
trap 'restore_manifest; e2e_cleanup' EXIT
prefix="$E2E_TMP/installed games/usr"
cmake --install "$BRAMBLEWARD_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 3 "$E2E_TMP/install.log")"
title_picture="$prefix/share/games/brambleward/images/title.png"
[[ -f "$title_picture" ]] || e2e_fail "no installed images/title.png"

E2E_GAME="$prefix/bin/brambleward"
E2E_WORKDIR="$E2E_TMP/somewhere else"
mkdir -p "$E2E_WORKDIR"
e2e_start_display
e2e_start_game
e2e_wait_window

# The launcher hands over to the game itself (exec), in the data folder.
game=$(readlink "/proc/$E2E_GAME_PID/exe")
[[ "$game" == "$prefix/libexec/brambleward/brambleward" ]] || e2e_fail "the running program is $game"
folder=$(readlink "/proc/$E2E_GAME_PID/cwd")
[[ "$folder" == "$prefix/share/games/brambleward" ]] || e2e_fail "the game runs in $folder"

e2e_wait_frame 30 # the title screen, Area 1 already loaded
title=$(e2e_screenshot installed-title-screen)
[[ $(e2e_image_size "$title") == 640x480 ]] || e2e_fail "title screenshot is $(e2e_image_size "$title")"
title_mean=$(e2e_mean "$title")
e2e_greater "$title_mean" 0.05 || e2e_fail "title screen is (nearly) black: mean brightness $title_mean"
# The title screen is the title picture, drawn whole at (0, 0).
difference=$(e2e_rmse "$title" "$title_picture")
e2e_greater 0.02 "$difference" ||
    e2e_fail "the screen is not the title picture (RMSE $difference)"

e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
e2e_pass "launcher from \"$E2E_WORKDIR\" ran $game in $folder; title brightness $title_mean," \
    "RMSE to the title picture $difference, exit 0; screenshot $title"
