#!/usr/bin/env bash
# The game hears only keys meant for it, under a real window manager (Openbox), in the first
# story (no enemy comes in there):
#   - another window (xmessage) takes the focus: the story pauses, "PAUSED" over a still field;
#   - P sent to the game's window resumes it there, the focus staying with the other window;
#     X and Right held then (XTEST, so they go to the focused window) fire nothing and leave
#     Ivette at her start;
#   - the focus given back, a hot-key program (brambleward-desktop grab-key) takes a press of
#     the volume key, and the window is dragged by its title bar, each grabbing the keyboard
#     for that moment: nothing pauses, and the same held keys fire and bring her to the right
#     edge;
#   - minimised during play and restored, it shows "PAUSED" over a still field, Ivette where
#     she was; P resumes;
#   - rolled up by the window manager (shaded: it keeps the focus), Left held does nothing,
#     and rolled down it shows "PAUSED" over a still field, Ivette where she was; P resumes;
#   - Escape quits with status 0.
# Where Ivette is, whether her bolts fly and whether the game runs or is paused are read from
# the game's frame log; the screenshots show PAUSED over a still field, her bolts and her place
# (field_lib.sh says why: the story runs out).
# The screenshots are kept in the artifacts folder as focus-*.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/openbox_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/field_lib.sh"
desktop=${BRAMBLEWARD_DESKTOP:-}
[[ -x "$desktop" ]] || e2e_fail "BRAMBLEWARD_DESKTOP does not name the brambleward-desktop tool"

other_pid=
grab_pid=
stop_windows() {
    release_keys
    e2e_end "$other_pid"
    e2e_end "$grab_pid"
    e2e_stop_openbox
}
trap 'stop_windows || true; e2e_cleanup' EXIT

# Ivette at the right edge of the field in her starting row.
at_right_edge() { e2e_greater 0.2 "$(e2e_sprite_mismatch "$1" "$heroine" 611 248)"; }
no_bolts() { (($(colour_count "$1" "$shot_band" "$bolt_orange") < 32)); }
# The same place in the frame log's words.
right_edge="611.0 128.0"
# Fails with MESSAGE unless every frame after frame FIRST left Ivette at PLACE and, with
# no-bolts, no bolt of hers in flight: the log has a line for every frame, so none can slip
# between two looks. Usage: stayed FIRST PLACE MESSAGE [no-bolts]
stayed() {
    local first=$1 place=$2 message=$3 most=1000000 moved
    [[ "${4:-}" == no-bolts ]] && most=0
    moved=$(awk -v first="$first" -v place="$place" -v most="$most" '
        NF == 6 && $1 > first && ($4 " " $5 != place || $6 > most) {
            printf "frame %d: Ivette at %s %s, %d bolts", $1, $4, $5, $6; exit }' "$E2E_FRAME_LOG")
    [[ -z "$moved" ]] || e2e_fail "$message ($moved)"
}

shaded() { xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_SHADED; }
not_shaded() { ! shaded; }

e2e_start_display
e2e_start_openbox
e2e_start_game
e2e_wait_window
e2e_wait_until 10 "the game's window did not get the focus" focused
e2e_wait_frame 30 # the title screen
e2e_key space
wait_story_start

# 1. Another window takes the focus: the story pauses.
# In the screen's bottom-right corner, clear of the game's window.
xmessage -geometry -0-0 "Another window" &
other_pid=$!
e2e_wait_until 10 "the other window did not take the focus" not_focused
e2e_wait_state 15
still_story "step 1 (another window took the focus)"
forget_screens
lost=$(poll focus-lost 10 "no still field under PAUSED when another window took the focus" is_frozen)

# 2. Resumed without the focus: the keys held for the other window do nothing in the game.
e2e_key p
e2e_wait_state 8
resumed=$(e2e_frame)
not_focused || e2e_fail "the game's window took the focus back by itself"
hold x Right
e2e_wait_frames 90 # she would be 144 px on, with her bolts across the band
unfocused=$(e2e_screenshot focus-unfocused)
no_bolts "$unfocused" || e2e_fail "bolts flew while X was held for another window: $unfocused"
still_story "step 2 (keys held for another window)"
stayed "$resumed" "$start_place" \
    "Ivette left her start or fired while X and Right were held for another window" no-bolts

# 3. The focus back: a hot-key program takes one key press, grabbing the keyboard for that
# moment (the window keeps the focus, though X tells it of a focus-out); then the same held
# keys fire and move her, without P.
xdotool windowactivate --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.err" ||
    e2e_fail "could not give the game the focus again: $(tail -n 1 "$E2E_TMP/xdotool.err")"
e2e_wait_until 10 "the game did not get the focus back" focused
coproc GRAB { exec "$desktop" grab-key XF86AudioRaiseVolume 2>&1; }
grab_pid=$GRAB_PID
said=
read -r -t 10 -u "${GRAB[0]}" said || true
[[ "$said" == grabbed ]] || e2e_fail "the hot-key program did not grab its key: $said"
xdotool key XF86AudioRaiseVolume || e2e_fail "could not press the volume key"
said=
read -r -t 10 -u "${GRAB[0]}" said || true
[[ "$said" == pressed ]] || e2e_fail "the hot-key program did not take the key press: $said"
focused || e2e_fail "the game's window lost the focus to the hot-key program"
# Openbox grabs the keyboard too while the window is dragged by its title bar.
window_at() {
    xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        END { print x, y }'
}
read -r left top < <(window_at)
title_bar=$(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | awk -F', *' '{ print $3 }')
moved_away() { [[ "$(window_at)" != "$left $top" ]]; }
# Openbox starts a move on the first motion past its threshold and follows the later ones:
# the pointer goes on, a step at a time, until the window has moved.
xdotool mousemove $((left + 100)) $((top - title_bar / 2)) mousedown 1 ||
    e2e_fail "could not press the mouse button on the title bar"
for step in $(seq 50); do
    xdotool mousemove $((left + 100 + 4 * step)) $((top - title_bar / 2 + 2 * step)) ||
        e2e_fail "could not move the pointer"
    moved_away && break
    e2e_pause 0.1
done
xdotool mouseup 1 || e2e_fail "could not release the mouse button"
moved_away || e2e_fail "Openbox did not move the window dragged by its title bar"
focused || e2e_fail "the game's window lost the focus when it was dragged"
wait_in_story "bolts with the focus back and X held (after another program took a key)" bolts_flying
firing=$(poll focus-back-firing 10 "no bolts drawn with the focus back and X held" shots_out)
wait_in_story "Ivette at the right edge with the focus back" ivette_at "$right_edge"
moved=$(poll focus-back-moved 10 "Ivette is not drawn at the right edge ($right_edge)" at_right_edge)
release_keys
still_story "step 3 (the focus back)"
at_edge=$(e2e_frame)

# 4. Minimised during play: paused when restored; P resumes.
xdotool windowminimize "$E2E_WINDOW" || e2e_fail "could not minimise the window"
e2e_wait_until 10 "the window was not minimised" has_map_state IsUnMapped
e2e_wait_frames 60
xdotool windowactivate --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.err" ||
    e2e_fail "could not restore the window: $(tail -n 1 "$E2E_TMP/xdotool.err")"
e2e_wait_until 10 "the window was not restored" has_map_state IsViewable
e2e_wait_state 15
forget_screens
restored=$(poll focus-restored 10 "no still field under PAUSED after the window was restored" is_frozen)
stayed "$at_edge" "$right_edge" "Ivette moved while the window was minimised"
e2e_wait_until 5 "the restored game does not have the focus" focused
e2e_key p
e2e_wait_state 8
still_story "step 4 (minimised and restored)"

# 5. Rolled up by the window manager, keeping the focus: paused, and keys held meanwhile do
# nothing; rolled down, still paused; P resumes.
"$desktop" shade "$E2E_WINDOW" on || e2e_fail "could not ask for the window to be rolled up"
e2e_wait_until 10 "the window was not rolled up" shaded
rolled=$(e2e_frame)
hold Left
e2e_wait_frames 60 # she would be 96 px on
release_keys
"$desktop" shade "$E2E_WINDOW" off || e2e_fail "could not ask for the window to be rolled down"
e2e_wait_until 10 "the window was not rolled down" not_shaded
e2e_wait_state 15
forget_screens
unrolled=$(poll focus-unrolled 10 "no still field under PAUSED after the window was rolled up" is_frozen)
stayed "$rolled" "$right_edge" "Ivette moved while the window was rolled up"
e2e_key p
e2e_wait_state 8
still_story "step 5 (rolled up and down)"

e2e_key Escape
e2e_wait_exit 10
e2e_expect_status 0
e2e_pass "paused when another window took the focus; keys held for it did nothing; with the" \
    "focus back and a key taken by a hot-key program they moved and fired; minimised or" \
    "rolled up, paused until P; status 0; screenshots $lost $unfocused $firing $moved" \
    "$restored $unrolled"
