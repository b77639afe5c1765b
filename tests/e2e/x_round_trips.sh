#!/usr/bin/env bash
# A steady frame costs the game no round trip to the X server of its own: over a slow
# connection (a remote desktop, `ssh -X`) each one would hold every frame up by the time a
# request takes there and back. The game runs through a relay (brambleward-x-relay) that
# writes down every reply the server sends and when; its pacing log says when each frame
# began and ended, so every reply is laid to the frame that waited for it. In the first story,
# with X and Right held (Ivette firing, then standing at the field's right edge), 120 frames
# may each have only the OpenGL driver's own replies: its look at the window's size
# (GetGeometry) and its wait until the server has taken the frame's picture (Xlib's XSync, a
# GetInputFocus); no keyboard read (QueryKeymap), focus or pointer query, no other question.
# Which replies each frame had is printed either way.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/field_lib.sh"
relay=${BRAMBLEWARD_X_RELAY:-}
[[ -x "$relay" ]] || e2e_fail "BRAMBLEWARD_X_RELAY does not name the brambleward-x-relay tool"

relay_pid=
stop_relay() {
    [[ -n "$relay_pid" ]] && kill "$relay_pid" 2>/dev/null
    [[ -n "$relay_pid" ]] && wait "$relay_pid" 2>/dev/null
    relay_pid=
}
trap 'release_keys; stop_relay || true; e2e_cleanup' EXIT

e2e_start_display
replies="$E2E_TMP/replies.log"
pacing="$E2E_TMP/pacing.log"
coproc RELAY { exec "$relay" --log "$replies"; }
relay_pid=$RELAY_PID
relayed=
read -r -t 30 -u "${RELAY[0]}" relayed || true
[[ "$relayed" =~ ^[0-9]+$ ]] || e2e_fail "the X relay did not start: $relayed"

# Only the game talks to the server through the relay; the test's own tools go straight to it.
e2e_start_game DISPLAY="127.0.0.1:$relayed" BRAMBLEWARD_PACING_LOG="$pacing"
e2e_wait_window
e2e_wait_frame 30 # the title screen
e2e_key space
wait_story_start
hold x Right
wait_in_story "Ivette at the right edge with X and Right held" ivette_at "611.0 128.0"
first=$(($(e2e_frame) + 1))
e2e_wait_frames 121
last=$((first + 119))
still_story "the frames measured"
e2e_key Escape
e2e_wait_exit 60
e2e_expect_status 0
stop_relay

# Frame N began when frame N - 1's wait for its deadline ended (the second number of the
# pacing log's line N - 1) and ended with its own; the replies in between are its.
report=$(awk -v first="$first" -v last="$last" '
    function name(major, minor) {
        if (major == 14) return "GetGeometry"
        if (major == 43) return "GetInputFocus"
        if (major == 44) return "QueryKeymap"
        if (major == 38) return "QueryPointer"
        if (major == 3) return "GetWindowAttributes"
        if (major == 20) return "GetProperty"
        if (major >= 128) return "extension " major "." minor
        return "request " major
    }
    FNR == NR { ends[FNR] = $2; frames = FNR; next }
    {
        while (frame <= frames && $1 > ends[frame]) ++frame
        if (frame >= first && frame <= last) count[frame, name($3, $4)]++
    }
    BEGIN { frame = 1 }
    END {
        if (frames < last) { print "the pacing log ends at frame " frames; exit }
        for (key in count) {
            split(key, part, SUBSEP)
            total[part[2]] += count[key]
            allowed = part[2] == "GetGeometry" || part[2] == "GetInputFocus"
            if (!allowed || count[key] > 1) {
                bad[part[2]]++
                if (!(part[2] in from) || part[1] < from[part[2]]) from[part[2]] = part[1]
            }
        }
        for (n in total) printf "%s %.2f a frame%s; ", n, total[n] / (last - first + 1),
            (n in bad) ? " (too many in " bad[n] " frames, the first " from[n] ")" : ""
        for (n in bad) { print "FAULT"; exit }
        print "ok"
    }' "$pacing" "$replies")
echo "replies over frames $first to $last: $report"
[[ "$report" == *ok ]] ||
    e2e_fail "steady frames wait on the X server: $report"
e2e_pass "frames $first to $last in the story with keys held: ${report%ok}"
