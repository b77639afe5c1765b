# The game's sound, for the end-to-end tests (sourced after game_lib.sh, not run): where it
# goes (a WAV file of the test's, a sound server of the test's own, or no device at all), the
# WAV files written as it comes, and how loud a stretch of one is. Sourced by lib.sh for
# tests/e2e/*.sh; e2e_stop_sound ends all of it, at a test's exit.
#
# Where the game's sound goes in the tests. Under SFML 2 the game plays through OpenAL Soft,
# whose WAV writer stands in for a sound card; under SFML 3 through SFML's own engine, which
# plays to a PulseAudio server of the test's own whose sink writes into the WAV file. Either
# way the file grows in real time from its start, whatever the game's frames do, and the game
# knows no difference. The SFML version is the build's (E2E_SFML_MAJOR, set by CMake).
E2E_SFML_MAJOR=${E2E_SFML_MAJOR:-2}
E2E_SOUND_PIDS=()
# Under SFML 3 the game's stream asks the sound server for about 10 ms of latency, and a
# PulseAudio server then spends a fifth of a processor on it (the game a tenth more): with
# several games at once on two processors, that was a good part of the tests' time. The tests'
# servers are asked for 40 ms instead (libpulse's own setting, which the game knows nothing
# of): a thirtieth of that work, and still under three frames.
E2E_PULSE_LATENCY=(PULSE_LATENCY_MSEC=40)

# Starts a PulseAudio server of the test's own in the background, with the sink the module
# SINK makes and a socket, DIR/socket, that takes anyone: every file of its own in the folder
# DIR, its log DIR/server.log; no desktop's. It ends by itself after ten minutes without a
# player, should the test that started it be killed.
e2e_run_pulseaudio() {
    local dir=$1 sink=$2
    (cd "$dir" && exec env -u DISPLAY HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" \
        pulseaudio --daemonize=no --use-pid-file=no --exit-idle-time=600 --disable-shm=yes -n \
        --log-target=file:"$dir/server.log" -L "$sink" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/socket") &
}

# Sends everything the game plays to the WAV file WAV: sets E2E_SOUND to the settings to start
# the game with (as e2e_start_game's arguments, or in `env`). The capture before it, if any,
# ends: one capture at a time in a shell.
e2e_sound_capture() {
    local wav=$1 dir
    e2e_sound_capture_stop
    dir=$(mktemp -d "$E2E_TMP/sound.XXXXXX")
    if ((E2E_SFML_MAJOR < 3)); then
        printf '[general]\ndrivers=wave\n\n[wave]\nfile=%s\n' "$wav" >"$dir/alsoft.conf"
        E2E_SOUND=(ALSOFT_CONF="$dir/alsoft.conf")
        return
    fi
    # A sound server with one sink, the default, that writes what it plays to a pipe at the
    # pace of the clock (silence while nothing plays); the pipe's reader puts it after a WAV
    # header of 44100 Hz 16-bit stereo. The server's own files stay in the folder. It ends
    # with the capture.
    e2e_run_pulseaudio "$dir" "module-pipe-sink file=$dir/pipe sink_name=capture format=s16le rate=44100 channels=2 use_system_clock_for_timing=yes"
    E2E_SOUND_PIDS+=($!)
    local deadline=$((SECONDS + E2E_HANG_SECONDS))
    until [[ -S "$dir/socket" && -p "$dir/pipe" ]]; do
        ((SECONDS < deadline)) || e2e_fail "the sound server did not start: $(tail -n 5 "$dir/server.log" 2>/dev/null)"
        e2e_pause
    done
    e2e_wav_header 44100 2 >"$wav"
    cat "$dir/pipe" >>"$wav" &
    E2E_SOUND_PIDS+=($!)
    E2E_SOUND=(PULSE_SERVER="unix:$dir/socket" "${E2E_PULSE_LATENCY[@]}")
}

# Ends the capture (its server and the pipe's reader), after the game that played into it.
e2e_sound_capture_stop() {
    local pid
    for pid in "${E2E_SOUND_PIDS[@]}"; do
        e2e_end "$pid"
    done
    E2E_SOUND_PIDS=()
}

# A WAV header for 16-bit samples at RATE Hz on CHANNELS channels, of a length not known yet
# (the largest it can say): the samples follow as they come.
e2e_wav_header() {
    local rate=$1 channels=$2
    printf RIFF
    e2e_le32 $((0x7fffffff))
    printf 'WAVEfmt '
    e2e_le32 16
    e2e_le16 1 # integer samples
    e2e_le16 "$channels"
    e2e_le32 "$rate"
    e2e_le32 $((rate * channels * 2))
    e2e_le16 $((channels * 2))
    e2e_le16 16
    printf data
    e2e_le32 $((0x7fffffff - 36))
}
# VALUE as two or four bytes, least significant first.
e2e_le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"; }
e2e_le32() {
    e2e_le16 $(($1 & 65535))
    e2e_le16 $((($1 >> 16) & 65535))
}

# Leaves the game without a sound device: sets E2E_NO_SOUND to the settings for it. Under
# SFML 2, OpenAL is given a driver that does not exist; under SFML 3, the sound server is one
# that does not exist and ALSA's sound card one that is not there.
e2e_no_sound_device() {
    if ((E2E_SFML_MAJOR < 3)); then
        E2E_NO_SOUND=(ALSOFT_DRIVERS=none-such)
    else
        E2E_NO_SOUND=(PULSE_SERVER="unix:$E2E_TMP/no-sound-server" ALSA_CARD=Brambleward_no_card
            JACK_NO_START_SERVER=1)
    fi
}

# A sound server of the test's own that the test can end and start again while the game plays
# on it, as a desktop's sound server restarts: PulseAudio, with one sink to start with,
# "speakers", that plays into nothing at the pace of the clock; its monitor is what the tests
# record. Its files (the socket among them) stay in one folder of the test's for all its runs,
# so that the game finds it again where it was. E2E_PULSE is set to the settings that start
# the game on it (and that pactl and parec run with, through e2e_pactl and e2e_record); under
# SFML 2 these make OpenAL play through PulseAudio. Nothing ever spawns a server of its own.
E2E_SERVER_DIR=
E2E_SERVER_PID=
e2e_sound_server_start() {
    if [[ -z "$E2E_SERVER_DIR" ]]; then
        E2E_SERVER_DIR=$(mktemp -d "$E2E_TMP/server.XXXXXX")
        printf 'autospawn = no\n' >"$E2E_SERVER_DIR/client.conf"
    fi
    local dir=$E2E_SERVER_DIR deadline=$((SECONDS + E2E_HANG_SECONDS))
    E2E_PULSE=(PULSE_SERVER="unix:$dir/socket" PULSE_CLIENTCONFIG="$dir/client.conf")
    if ((E2E_SFML_MAJOR >= 3)); then
        E2E_PULSE+=("${E2E_PULSE_LATENCY[@]}")
    else
        E2E_PULSE+=(ALSOFT_DRIVERS=pulse)
    fi
    rm -f "$dir/socket"
    e2e_run_pulseaudio "$dir" "module-null-sink sink_name=speakers"
    E2E_SERVER_PID=$!
    until [[ -S "$dir/socket" ]] && e2e_pactl info >/dev/null 2>&1; do
        kill -0 "$E2E_SERVER_PID" 2>/dev/null ||
            e2e_fail "the sound server ended: $(tail -n 3 "$dir/server.log" 2>/dev/null)"
        ((SECONDS < deadline)) || e2e_fail "the sound server did not start"
        e2e_pause
    done
}
# Ends the test's sound server (and so every stream on it).
e2e_sound_server_stop() {
    e2e_end "$E2E_SERVER_PID"
    E2E_SERVER_PID=
}
e2e_pactl() { env "${E2E_PULSE[@]}" pactl "$@"; }

# Whether the game's sound has a stream (a sink-input) on the test's server, where the game
# is the only player.
e2e_game_streaming() {
    [[ -n "$(e2e_pactl list short sink-inputs 2>/dev/null)" ]]
}
# Whether the game's stream plays into the sink named $1.
e2e_game_stream_on() {
    local index
    index=$(e2e_pactl list short sinks 2>/dev/null | awk -v name="$1" '$2 == name { print $1 }')
    [[ -n "$index" ]] && e2e_pactl list short sink-inputs 2>/dev/null |
        awk -v sink="$index" '$2 == sink { found = 1 } END { exit !found }'
}
# The value of the property KEY ($2) in pactl's listing of sink-inputs or clients ($1) for the
# one whose application.process.binary is the game's, printed ("" when it has none).
e2e_game_property() {
    e2e_pactl list "$1" 2>/dev/null | awk -v key="$2" '
        /^[A-Z].* #[0-9]+$/ { if (game) exit; value = "" }
        $1 == key && $2 == "=" { v = $0; sub(/^[^=]*= /, "", v); gsub(/^"|"$/, "", v); value = v }
        $1 == "application.process.binary" && $3 == "\"brambleward\"" { game = 1 }
        END { if (game) print value }'
}

# Records what the test server's sink SINK plays (its monitor) into the WAV file WAV, from
# now on, until e2e_record_stop: 44100 Hz 16-bit stereo, as it comes.
E2E_RECORD_PID=
e2e_record() {
    local sink=$1 wav=$2
    e2e_record_stop
    e2e_wav_header 44100 2 >"$wav"
    env "${E2E_PULSE[@]}" parec --raw --format=s16le --rate=44100 --channels=2 \
        --device="$sink.monitor" >>"$wav" 2>>"$E2E_TMP/parec.err" &
    E2E_RECORD_PID=$!
}
e2e_record_stop() {
    e2e_end "$E2E_RECORD_PID"
    E2E_RECORD_PID=
}

# Ends every capture, recording and sound server of the test's.
e2e_stop_sound() {
    e2e_sound_capture_stop
    e2e_record_stop
    e2e_sound_server_stop
}

# The bytes a second of sound takes in the WAV file being written (from its header), printed;
# fails while the file or its header is not there yet.
e2e_wav_byte_rate() {
    local rate
    [[ -f "$1" ]] && rate=$(od -An -tu4 -j28 -N4 "$1" 2>/dev/null) || return 1
    rate=${rate// /}
    [[ "$rate" =~ ^[1-9][0-9]*$ ]] || return 1
    echo "$rate"
}

# The seconds of sound a WAV file being written holds so far: its bytes past the 44-byte
# header over the bytes a second of its format takes.
e2e_captured_seconds() {
    local rate
    rate=$(e2e_wav_byte_rate "$1") || { echo 0; return; }
    awk -v b="$(stat -c %s "$1")" -v r="$rate" 'BEGIN { printf "%.3f", (b > 44 ? (b - 44) / r : 0) }'
}

# Waits until the capture WAV holds more than SECONDS of sound: OpenAL renders it as time
# passes, whatever the game's frames do. Returns 1 on a hang. The header's byte rate is read
# once; then only the file's size is looked at.
e2e_wait_sound() {
    local wav=$1 least=$2 deadline=$((SECONDS + E2E_HANG_SECONDS)) rate bytes size
    until rate=$(e2e_wav_byte_rate "$wav"); do
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
    # More than LEAST seconds: more bytes than the header and LEAST seconds' worth.
    bytes=$(awk -v l="$least" -v r="$rate" 'BEGIN { printf "%d", 44 + l * r }')
    until size=$(stat -c %s "$wav" 2>/dev/null) && ((size > bytes)); do
        ((SECONDS < deadline)) || return 1
        e2e_pause
    done
}

# The RMS amplitude and the largest amplitude (0..1) of a stretch of a WAV file, from START
# seconds for LENGTH seconds (to its end without one).
e2e_rms_of() {
    sox "$1" -n trim "$2" ${3:+"$3"} stat 2>&1 | awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}
e2e_max_of() {
    sox "$1" -n trim "$2" ${3:+"$3"} stat 2>&1 | awk -F: '/^Maximum amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# The RMS amplitude (0..1) of a whole WAV file.
e2e_rms() { e2e_rms_of "$1" 0; }

# The RMS amplitude (0..1) of one channel of a stretch of a WAV file, after any further sox
# effects (a filter, a trim of what comes before a sound): the level a sound plays at.
# Usage: e2e_channel_rms_of WAV CHANNEL START LENGTH [EFFECT...]
e2e_channel_rms_of() {
    local wav=$1 channel=$2 start=$3 length=$4
    shift 4
    sox "$wav" -n remix "$channel" "$@" trim "$start" "$length" stat 2>&1 |
        awk -F: '/^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}
# How far the level $1 is from the level $2, in dB, printed with its sign ("-inf": silence).
e2e_decibels() {
    awk -v l="$1" -v w="$2" 'BEGIN { if (l <= 0) print "-inf"; else printf "%+.2f", 20 * log(l / w) / log(10) }'
}
# Whether a difference in dB, as e2e_decibels prints it, is at most 1 dB either way.
e2e_within_a_decibel() {
    [[ "$1" != -inf ]] && awk -v d="$1" 'BEGIN { exit !(d >= -1 && d <= 1) }'
}
