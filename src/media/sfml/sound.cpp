// The sound of the SFML layer: the buffers, the effects and the music, and their way back
// after the audio device was lost.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "media/sfml/audio_probe.h"
#include "media/sfml/sfml_media_private.h"

namespace bw {

SoundBuffers::SoundBuffers() {
    for (int i = 0; i < kSoundBuffers; ++i) {
        (void)each[i].loadFromFile(soundFile(static_cast<Sound>(i + 1)));
    }
#if BRAMBLEWARD_SFML3
    const std::vector<std::int16_t> zeros(kHeartbeatSamples, 0);
    (void)silence.loadFromSamples(zeros.data(), zeros.size(), 1, 44100, {sf::SoundChannel::Mono});
#endif
}

#if BRAMBLEWARD_SFML3
Audio::Audio() {
    sfml::setLooping(heartbeat, true);
    heartbeat.play();
}
#endif

void openSounds(SoundRoom& room) {
    if (!audioDeviceAvailable()) {
        std::fprintf(stderr, "brambleward: no audio device; playing without sound\n");
        return;
    }
    room.audio.emplace();
}

void stopSounds(SoundRoom& room) {
    if (!room.audio) return;
    room.audio->music.stop(); // the music stops before anything is released
    room.audio->fireSound.stop();
    room.audio->pickupSound.stop();
}

namespace {

// Gives the music the buffer, loop and volume `state` says (giving it a buffer stops it).
void applyMusic(Audio& audio, const MusicState& state) {
    audio.music.stop();
    audio.music.setBuffer(state.buffer > 0 ? audio.buffers.each[state.buffer - 1]
                                           : audio.buffers.none);
    sfml::setLooping(audio.music, state.looping);
    audio.music.setVolume(state.volume);
}

// Where the music would be now, had it played on since it was started: nothing when it has
// ended (or was never started).
std::optional<sf::Time> musicPosition(const Audio& audio, const MusicState& state) {
    if (!state.playing || state.buffer == 0) return std::nullopt;
    const std::int64_t length = audio.buffers.each[state.buffer - 1].getDuration().asMicroseconds();
    const std::int64_t played = state.sincePlay.getElapsedTime().asMicroseconds();
    if (length <= 0) return std::nullopt;
    if (played < length) return sf::microseconds(played);
    if (!state.looping) return std::nullopt;
    return sf::microseconds(played % length);
}

// Whether the device the sounds play on is gone: OpenAL says so under SFML 2; under SFML 3
// the heartbeat has stood still since the last look.
bool soundsLost(SoundRoom& room) {
#if BRAMBLEWARD_SFML3
    HeartbeatWatch& watch = room.heartbeat;
    if (watch.sinceLook.getElapsedTime() < sf::milliseconds(500)) return false;
    const sf::Time position = room.audio->heartbeat.getPlayingOffset();
    const bool still = position == watch.position;
    const bool lost = still && watch.moved;
    watch.moved = watch.moved || !still;
    watch.position = position;
    watch.sinceLook.restart();
    return lost;
#else
    (void)room;
    return audioDeviceLost();
#endif
}

// Makes the sounds anew on a device opened anew, the music taken up where it would be.
void remakeAudio(SoundRoom& room) {
    room.audioLost = false;
#if BRAMBLEWARD_SFML3
    room.heartbeat = HeartbeatWatch{};
#endif
    Audio& audio = room.audio.emplace();
    applyMusic(audio, room.music);
    if (const std::optional<sf::Time> position = musicPosition(audio, room.music)) {
        audio.music.play();
        audio.music.setPlayingOffset(*position);
    }
}

} // namespace

// Once a second, counted in frames: whether the device the sounds play on is still there.
// A lost one is said once, and its sounds are all released (only then does SFML 2 let its
// device go); from then on, every check looks for a device again, and the sounds are made
// anew on the first that opens, on whatever server or output is there now.
void watchAudioDevice(SoundRoom& room) {
    if (--room.framesToAudioCheck > 0) return;
    room.framesToAudioCheck = kAudioCheckFrames;
    if (room.audio && soundsLost(room)) {
        if (!room.audioLost) {
            std::fprintf(stderr,
                         "brambleward: the sound device was lost; the sound comes back when "
                         "it does\n");
        }
        room.audioLost = true;
        const DroppedStandardError dropped;
        room.audio.reset();
    }
    if (room.audioLost && !room.audio && audioDeviceAvailable(true)) remakeAudio(room);
}

void mediaSound(Media& media, SoundOp op, int arg) {
    MusicState& music = media.sound.music;
    switch (op) {
    case SoundOp::MusicStop:
        music.playing = false;
        break;
    case SoundOp::MusicBuffer:
        music.playing = false; // giving the music a buffer stops it
        music.buffer = arg > 0 && arg <= kSoundBuffers ? arg : 0;
        break;
    case SoundOp::MusicLoop:
        music.looping = arg != 0;
        break;
    case SoundOp::MusicVolume:
        music.volume = static_cast<float>(arg);
        break;
    case SoundOp::MusicPlay:
        if (music.buffer > 0) {
            music.playing = true;
            music.sincePlay.restart();
        }
        break;
    default:
        break;
    }
    if (!media.sound.audio) return;
    Audio& a = *media.sound.audio;
    switch (op) {
    case SoundOp::PlayFire:
        a.fireSound.play(); // from the beginning, also when it is still playing
        break;
    case SoundOp::PlayPickup:
        a.pickupSound.play();
        break;
    case SoundOp::MusicStop:
        a.music.stop();
        break;
    case SoundOp::MusicBuffer:
        applyMusic(a, music);
        break;
    case SoundOp::MusicLoop:
        sfml::setLooping(a.music, music.looping);
        break;
    case SoundOp::MusicVolume:
        a.music.setVolume(music.volume);
        break;
    case SoundOp::MusicPlay:
        if (music.buffer > 0) a.music.play();
        break;
    }
}

} // namespace bw
