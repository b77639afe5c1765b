# A real window manager (Openbox) on the private display, for the end-to-end tests that need
# one, sourced after lib.sh. e2e_start_openbox starts it after e2e_start_display, with its
# defaults but without the animation of minimising and restoring (so that a screenshot right
# after shows the window, not a shrinking outline) and with new windows focused, and waits
# until it frames new windows; e2e_stop_openbox ends it (a test calls it from its EXIT trap).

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
    local attempt probe
    for attempt in 1 2 3 4 5; do
        openbox --sm-disable --config-file "$E2E_TMP/openbox.xml" >"$E2E_WM_LOG" 2>&1 &
        E2E_WM_PID=$!
        e2e_wait_for_window_manager "$E2E_WM_PID" "$E2E_WM_LOG" openbox
        # Openbox names its check window early in its start, before it has read its settings
        # and theme and taken in the windows already there. It is ready for the game once it
        # has framed a window of the tests' own, which then goes. Now and then, in a freshly
        # installed system, an Openbox frames nothing at all and sits idle: after half a minute
        # (it takes milliseconds) it is started again, four times at most.
        xmessage -title brambleward-wm-probe -geometry +0+0 "a window for the window manager" \
            2>/dev/null &
        probe=$!
        local deadline=$((SECONDS + 30)) framed=0
        until e2e_framed_by_window_manager brambleward-wm-probe && framed=1; do
            ((SECONDS < deadline)) || break
            e2e_pause 0.1
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
        ((framed)) && return 0
        echo "openbox did not frame a new window within 30 s (attempt $attempt)$(e2e_window_manager_state)" >&2
        e2e_stop_openbox
    done
    e2e_fail "openbox did not frame a new window, five times"
}

# Whether a window titled $1 is shown in a frame of the window manager's.
e2e_framed_by_window_manager() {
    local window
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || return 1
    [[ -n "$window" ]] && e2e_in_frame "$window"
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
