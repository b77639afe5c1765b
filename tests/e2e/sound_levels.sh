#!/usr/bin/env bash
# The loudness of the game's sound: each sound plays at the level the game gives it, the same
# through every SFML and sound library. At volume V each output channel carries V/100 of the
# file's own level: the music, at 40, 0.40 of it; the fire sound, at 100, all of it.
#
# The game plays a data pack whose music is a steady tone of 441 Hz and whose fire sound is a
# second of 1500 Hz, so that any stretch of a recording has the file's level and the fire
# sound can be told from the music by its pitch. Each case of the table plays the music from a
# file of its own channel count (a mono file as the game's own, a stereo one as a player may
# give); under it the game goes on to the story and fires once. What the sound server's output
# plays is recorded, and each channel's level is compared with the file's, within 1 dB.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# The level of a sound file ($1) as the game gives it out: its first channel's RMS amplitude.
file_level() {
    sox "$1" -n remix 1 stat 2>&1 | awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# Records what the server's output plays from now until the recording WAV holds SECONDS.
record_for() {
    local wav=$1 seconds=$2
    e2e_record speakers "$wav"
    e2e_wait_sound "$wav" "$seconds" || e2e_fail "the recording $wav did not reach $seconds s"
    e2e_record_stop
}

figures=()
failures=()
# Compares each channel of a recording's stretch with WANTED, noting the figures as NAME.
check_level() {
    local name=$1 wanted=$2 wav=$3 start=$4 length=$5 channel level off
    shift 5
    for channel in 1 2; do
        level=$(e2e_channel_rms_of "$wav" "$channel" "$start" "$length" "$@")
        [[ -n "$level" ]] || e2e_fail "sox could not read the recording $wav"
        off=$(e2e_decibels "$level" "$wanted")
        figures+=("$name channel $channel: $level for $wanted ($off dB)")
        e2e_within_a_decibel "$off" || failures+=("$name channel $channel at $level, $off dB from $wanted")
    done
}

e2e_start_display
e2e_sound_server_start
e2e_game_on_working_data # each run on a tone pack of its own

# One run of the game on the tone pack whose music has CHANNELS channels.
play_tones() {
    local channels=$1 data="$E2E_TMP/tones-$1" music fire held
    rm -rf "$data"
    cp -r "$E2E_DATA" "$data"
    sox -n -r 22050 -b 16 -c "$channels" "$data/sound/poppy.wav" synth 4 sine 441 vol 0.5
    sox -n -r 22050 -b 16 -c 1 "$data/sound/pluck1.wav" synth 1 sine 1500 vol 0.5
    music=$(file_level "$data/sound/poppy.wav")
    fire=$(file_level "$data/sound/pluck1.wav")

    E2E_WORKDIR=$data e2e_start_scripted_game "${E2E_PULSE[@]}"
    e2e_wait_window
    e2e_play "- - 10"
    e2e_wait_until 10 "the game has no stream on the sound server" e2e_game_streaming
    local wav="$E2E_ARTIFACTS/sound-levels-music-$channels.wav"
    record_for "$wav" 1.5
    # Past the first quarter second, where the stream may still be starting.
    check_level "music ($channels-channel file) at 40" "$(awk -v f="$music" 'BEGIN { print 0.4 * f }')" \
        "$wav" 0.25 1

    # The story, and one shot: the fire sound's second, told from the music by a high pass.
    e2e_play "key:Space - 1" "- - 30"
    wav="$E2E_ARTIFACTS/sound-levels-fire-$channels.wav"
    e2e_record speakers "$wav"
    # X held until the first launch (the fire key's rhythm wants it held for some frames).
    for ((held = 0; ; held++)); do
        ((held < 60)) || e2e_fail "no shot after X was held for 60 frames"
        e2e_play "- X 1"
        ((E2E_LOG_SHOTS > 0)) && break
    done
    e2e_play "- - 1"
    e2e_wait_sound "$wav" 2 || e2e_fail "the recording $wav did not reach 2 s"
    e2e_record_stop
    # From where the tone starts (silence trims what comes before it), half a second.
    check_level "fire sound at 100 (under the $channels-channel music)" "$fire" "$wav" 0.1 0.5 sinc 1000 silence 1 0.005 1%

    e2e_quit_scripted_game
}

for channels in 1 2; do
    play_tones "$channels"
done

printf '%s\n' "${figures[@]}"
((${#failures[@]} == 0)) || e2e_fail "$(printf '%s; ' "${failures[@]}")"
e2e_pass "every channel within 1 dB of the level the game gives its sound (SFML $E2E_SFML_MAJOR)"
