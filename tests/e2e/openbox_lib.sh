# A real window manager (Openbox) on the private display, for the end-to-end tests that need
# one, sourced after lib.sh. e2e_start_openbox starts it after e2e_start_display, with its
# defaults but without the animation of minimising and restoring (so that a screenshot right
# after shows the window, not a shrinking outline) and with new windows focused, and waits
# until it manages the screen; e2e_stop_openbox ends it (a test calls it from its EXIT trap).

command -v openbox >/dev/null || e2e_fail "openbox is not installed"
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
}

e2e_stop_openbox() {
    if [[ -n "$E2E_WM_PID" ]]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    E2E_WM_PID=
}

# Whether the game's window has the keyboard focus (asked afresh on every call).
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$E2E_WINDOW" ]]; }
not_focused() { ! focused; }
map_state() { xwininfo -id "$E2E_WINDOW" | awk '/Map State:/ { print $3 }'; }
has_map_state() { [[ "$(map_state)" == "$1" ]]; }
