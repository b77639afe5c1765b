#!/usr/bin/env bash
# Checked build only: the leak check at the game's exit still runs, with every thread of the
# real game alive (the OpenGL driver's, the sound mixer's), and reports what leaked. A block of
# 4242 bytes is leaked on purpose by a preloaded library (BRAMBLEWARD_FORGOTTEN_BLOCK); after
# a short game the report must name that block and nothing else.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

forgotten=${BRAMBLEWARD_FORGOTTEN_BLOCK:?the library that leaks a block on purpose}
[[ -f "$forgotten" ]] || e2e_fail "no such library: $forgotten"

e2e_start_display
e2e_sound_capture "$E2E_TMP/sound.wav"
e2e_start_game LD_PRELOAD="${LD_PRELOAD:-} $forgotten" "${E2E_SOUND[@]}"
e2e_wait_window
e2e_wait_frame 30
e2e_key space # from the title into the first Area's story
e2e_wait_state 8
e2e_wait_frames 120
e2e_key Escape
e2e_wait_exit 60

err="$E2E_TMP/game.err"
grep -q 'Tracer caught signal' "$err" && e2e_fail "the leak check's tracer crashed"
((E2E_STATUS != 0)) || e2e_fail "exit status 0, though a block was leaked on purpose"
grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$err" ||
    e2e_fail "exit status $E2E_STATUS but no leak report"
grep -q '^Direct leak of 4242 byte(s) in 1 object(s) allocated from:' "$err" ||
    e2e_fail "the report does not name the block leaked on purpose"
summary=$(grep '^SUMMARY: AddressSanitizer:' "$err" || true)
[[ "$summary" == 'SUMMARY: AddressSanitizer: 4242 byte(s) leaked in 1 allocation(s).' ]] ||
    e2e_fail "the report names more than the block leaked on purpose: $summary"
e2e_pass "the leak check reported the 4242-byte block and nothing else (exit status $E2E_STATUS)"
