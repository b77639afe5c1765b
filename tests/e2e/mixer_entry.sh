#!/usr/bin/env bash
# How a desktop's sound mixer shows the game: its sound's stream on the sound server
# (PulseAudio; PipeWire's stands in for it on the same protocol) names the game
# "Brambleward", with the installed icon's name "brambleward", and the game, the client,
# plays in the role "game". What the player sets in the environment for the server
# (PULSE_PROP, PULSE_PROP_OVERRIDE) stays theirs.
#
# Each case starts the game on a sound server of the test's own, runs ten frames of the title
# screen (whose music opens the stream) and reads the stream's and the client's properties.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# The player's settings; the application.name and application.icon_name the stream must have.
cases=(
    "|Brambleward|brambleward"
    "PULSE_PROP=application.icon_name=ivette|Brambleward|ivette"
    "PULSE_PROP_OVERRIDE=application.name=\"Ivette's shooter\"|Ivette's shooter|brambleward"
)

e2e_start_display
e2e_sound_server_start
shown=
for case in "${cases[@]}"; do
    IFS='|' read -r setting name icon <<<"$case"
    settings=("${E2E_PULSE[@]}")
    [[ -z "$setting" ]] || settings+=("$setting")
    e2e_start_scripted_game "${settings[@]}"
    e2e_wait_window
    e2e_play "- - 10"
    e2e_wait_until 10 "the game has no stream on the sound server" e2e_game_streaming
    stream_name=$(e2e_game_property sink-inputs application.name)
    stream_icon=$(e2e_game_property sink-inputs application.icon_name)
    stream_role=$(e2e_game_property sink-inputs media.role)
    media_name=$(e2e_game_property sink-inputs media.name)
    client_role=$(e2e_game_property clients media.role)
    e2e_quit_scripted_game
    what="with ${setting:-no setting}:"
    [[ "$stream_name" == "$name" ]] ||
        e2e_fail "$what the stream's application.name is \"$stream_name\", not \"$name\""
    [[ "$stream_icon" == "$icon" ]] ||
        e2e_fail "$what the stream's application.icon_name is \"$stream_icon\", not \"$icon\""
    [[ "$client_role" == game ]] ||
        e2e_fail "$what the client's media.role is \"$client_role\", not \"game\""
    # The stream takes the client's role, unless the sound library gives it one (OpenAL Soft
    # 1.19 gives it an empty one, which pactl shows as "hex:").
    [[ "$stream_role" == game || "$stream_role" == hex: ]] ||
        e2e_fail "$what the stream's media.role is \"$stream_role\""
    [[ -n "$shown" ]] || shown="application.name \"$stream_name\", application.icon_name \"$stream_icon\", media.role \"$stream_role\" (the client's \"$client_role\"), media.name \"$media_name\""
    rm -f "$E2E_TMP/input"
done
e2e_pass "the game's stream: $shown; a player's own name and icon stay"
