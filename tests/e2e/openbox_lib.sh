# A real window manager (Openbox) on the private display, for the end-to-end tests that need
# one, sourced after game_lib.sh (by way of lib.sh, or by scripts/windows/test).
# e2e_start_openbox starts it after e2e_start_display, with its defaults but without the
# animation of minimising and restoring (so that a screenshot right after shows the window,
# not a shrinking outline) and with new windows focused, and waits until it frames new
# windows; e2e_stop_openbox ends it (a test calls it from its EXIT trap).
command -v openbox >/dev/null || e2e_fail "openbox is not installed"
command -v xmessage >/dev/null || e2e_fail "xmessage is not installed"
E2E_WM_PID=
E2E_WM_LOG=

e2e_start_openbox() {
    cat >"$E2E_TMP/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><animateIconify>no</animateIconify></theme>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
</openbox_config>
XML
    E2E_WM_LOG="$E2E_TMP/openbox.log"
    openbox --sm-disable --config-file "$E2E_TMP/openbox.xml" >"$E2E_WM_LOG" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_for_window_manager "$E2E_WM_PID" "$E2E_WM_LOG" openbox
    e2e_wait_for_openbox_frames
}

# Waits until the Openbox started as E2E_WM_PID (its log E2E_WM_LOG) frames new windows.
# Openbox 3.6 names its check window early in its start, before it has read its settings and
# theme and taken in the windows already there. A window mapped in that time is not framed
# until something else happens on the display: Openbox has read the request off its connection
# while starting, and then waits for the next one. (A slow start, as in a freshly installed
# system, made that time long enough for the game's window to fall into it.) So a window of
# the tests' own is mapped and, until Openbox has framed it, a property of the root window is
# set again and again, which Openbox hears; then the window goes, and the game's window comes
# to an Openbox that waits for it.
e2e_wait_for_openbox_frames() {
    local probe deadline=$((SECONDS + E2E_HANG_SECONDS))
    xmessage -title brambleward-wm-probe -geometry +0+0 "a window for the window manager" \
        2>/dev/null &
    probe=$!
    until e2e_framed_by_window_manager brambleward-wm-probe; do
        if ! kill -0 "$E2E_WM_PID" 2>/dev/null || ((SECONDS >= deadline)); then
            kill "$probe" 2>/dev/null || true
            e2e_fail "openbox did not frame a new window within $E2E_HANG_SECONDS s$(
                e2e_window_manager_state)"
        fi
        xprop -root -f BRAMBLEWARD_TESTS_WAKE 32c -set BRAMBLEWARD_TESTS_WAKE 1 2>/dev/null || true
        e2e_pause 0.1
    done
    e2e_end "$probe"
}

# Whether a window titled $1 is shown in a frame of the window manager's.
e2e_framed_by_window_manager() {
    local window
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || return 1
    [[ -n "$window" ]] && e2e_in_frame "$window"
}

e2e_stop_openbox() {
    e2e_end "$E2E_WM_PID"
    E2E_WM_PID=
}

# Whether the game's window has the keyboard focus (asked afresh on every call).
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$E2E_WINDOW" ]]; }
not_focused() { ! focused; }
map_state() { xwininfo -id "$E2E_WINDOW" | awk '/Map State:/ { print $3 }'; }
has_map_state() { [[ "$(map_state)" == "$1" ]]; }
