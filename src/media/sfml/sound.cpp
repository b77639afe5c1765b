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

namespace {

// The volume to give a sound on BUFFER for the game's VOLUME, so that it plays at that level.
float levelled(const SoundLevels& levels, const sf::SoundBuffer& buffer, int volume) {
    return static_cast<float>(volume) * levels.of(buffer.getChannelCount());
}

} // namespace

Audio::Audio(const SoundLevels& levels) {
    for (int i = 0; i < kEffects; ++i) {
        const EffectInfo& effect = effectInfo(static_cast<Effect>(i));
        effects[i].emplace(buffers.of(effect.sound));
        effects[i]->setVolume(levelled(levels, buffers.of(effect.sound), effect.volume));
    }
#if BRAMBLEWARD_SFML3
    // SFML 3's engine places every sound in space, one at the listener too, and a stereo sound
    // then plays at half its level in each channel (SFML 3.1); the game places none of its
    // sounds, and each plays as its file has it.
    for (auto& effect : effects)
        effect->setSpatializationEnabled(false);
    music.setSpatializationEnabled(false);
    sfml::setLooping(heartbeat, true);
    heartbeat.play();
#endif
}

namespace {

// How long a look for a device made apart may take before it counts as none.
constexpr ClockNs kLookPatience = 2'000'000'000;

// Makes the buffers and sounds; the first time, once the library's own levels are measured.
Audio& makeAudio(SoundRoom& room) {
    if (!room.started) {
        room.started = true;
        room.levels = measureSoundLevels();
#if !BRAMBLEWARD_SFML3
        // SFML 2 keeps the listener's volume for every device it opens, also after a lost one.
        sf::Listener::setGlobalVolume(100 * room.levels.master);
#endif
    }
    return room.audio.emplace(room.levels);
}

} // namespace

void openSounds(SoundRoom& room) {
#if BRAMBLEWARD_SFML3
    const bool device = audioDeviceAvailable();
#else
    const bool device = room.look.ask([] { return audioDeviceAvailableNow(); }, kLookPatience);
#endif
    if (!device) {
        std::fprintf(stderr, "brambleward: no audio device; playing without sound\n");
        room.seeking = true; // a sound server that starts later, a headset plugged in
        return;
    }
    makeAudio(room);
}

void stopSounds(SoundRoom& room) {
    if (!room.audio) return;
    room.audio->music.stop(); // the music stops before anything is released
    for (auto& effect : room.audio->effects)
        effect->stop();
}

namespace {

// Whether the music has one of the game's sound files to play.
bool hasBuffer(const Music& music) {
    const auto i = static_cast<int>(music.buffer);
    return i > 0 && i <= kSoundBuffers;
}

// The buffer the music plays as `music` says.
const sf::SoundBuffer& musicBuffer(const Audio& audio, const Music& music) {
    return hasBuffer(music) ? audio.buffers.of(music.buffer) : audio.buffers.none;
}

// Gives the music the buffer, loop and volume the game gave it (giving it a buffer stops it).
void applyMusic(const SoundRoom& room, Audio& audio) {
    const Music& music = room.music;
    audio.music.stop();
    audio.music.setBuffer(musicBuffer(audio, music));
    sfml::setLooping(audio.music, music.loop);
    audio.music.setVolume(levelled(room.levels, musicBuffer(audio, music), music.volume));
}

// Where the music would be now, had it played on since it was started: nothing when it has
// ended (or was never started).
std::optional<sf::Time> musicPosition(const SoundRoom& room, const Audio& audio) {
    const Music& music = room.music;
    if (!music.playing || !hasBuffer(music)) return std::nullopt;
    const std::int64_t length = audio.buffers.of(music.buffer).getDuration().asMicroseconds();
    const std::int64_t played = room.sincePlay.getElapsedTime().asMicroseconds();
    if (length <= 0) return std::nullopt;
    if (played < length) return sf::microseconds(played);
    if (!music.loop) return std::nullopt;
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

// Whether a device to play on has come: asked apart under SFML 2 until OpenAL has played
// here, at most once a second.
bool deviceCame(SoundRoom& room) {
#if !BRAMBLEWARD_SFML3
    if (!room.started) {
        if (!room.look.asking() && room.sinceLook.getElapsedTime() < sf::seconds(1)) return false;
        const std::optional<bool> answer =
            room.look.poll([] { return audioDeviceAvailableNow(true); }, kLookPatience);
        if (!answer) return false;
        room.sinceLook.restart();
        return *answer;
    }
#else
    (void)room;
#endif
    return audioDeviceAvailable(true);
}

// Makes the sounds anew on a device opened anew, the music taken up where it would be. After a
// loss, what the libraries say of a device that fails again as it opens is not said: the game
// has said it in its line.
void remakeAudio(SoundRoom& room) {
    std::optional<DroppedStandardError> dropped;
    if (room.started) dropped.emplace();
#if BRAMBLEWARD_SFML3
    room.heartbeat = HeartbeatWatch{};
#endif
    Audio& audio = makeAudio(room);
#if !BRAMBLEWARD_SFML3
    // SFML could not make its context on it (Windows: the device opened, and its output did
    // not): the device is looked for again at the next check.
    if (audioDeviceLost()) {
        room.audio.reset();
        return;
    }
#endif
    room.seeking = false;
    applyMusic(room, audio);
    if (const std::optional<sf::Time> position = musicPosition(room, audio)) {
        audio.music.play();
        audio.music.setPlayingOffset(*position);
    }
}

} // namespace

// Once a second, counted in frames: whether the device the sounds play on is still there.
// A lost one is said once, and its sounds are all released (only then does SFML 2 let its
// device go); from then on, as when there was none at the start, every check looks for a
// device, and the sounds are made anew on the first that opens, on whatever server or output
// is there now.
void watchAudioDevice(SoundRoom& room) {
#if !BRAMBLEWARD_SFML3
    // Before OpenAL has played here, the look made apart is taken up in the frame it answers.
    if (room.seeking && !room.started) {
        if (deviceCame(room)) remakeAudio(room);
        return;
    }
#endif
    if (--room.framesToAudioCheck > 0) return;
    room.framesToAudioCheck = kAudioCheckFrames;
    if (room.audio && soundsLost(room)) {
        if (!room.lossSaid) {
            std::fprintf(stderr,
                         "brambleward: the sound device was lost; the sound comes back when "
                         "it does\n");
        }
        room.lossSaid = true;
        room.seeking = true;
        const DroppedStandardError dropped;
        room.audio.reset();
    } else if (room.audio) {
        room.lossSaid = false; // it plays: a later loss is said again
    }
    if (room.seeking && !room.audio && deviceCame(room)) remakeAudio(room);
}

void mediaPlay(Media& media, Effect effect) {
    const auto i = static_cast<int>(effect);
    if (!media.sound.audio || i < 0 || i >= kEffects) return;
    media.sound.audio->effects[i]->play(); // from the beginning, also when it is still playing
}

void mediaMusic(Media& media, SoundOp op, const Music& music) {
    SoundRoom& room = media.sound;
    room.music = music;
    if (op == SoundOp::MusicPlay) room.sincePlay.restart();
    if (!room.audio) return;
    sf::Sound& playing = room.audio->music;
    switch (op) {
    case SoundOp::MusicStop:
        playing.stop();
        break;
    case SoundOp::MusicBuffer:
        applyMusic(room, *room.audio);
        break;
    case SoundOp::MusicLoop:
        sfml::setLooping(playing, music.loop);
        break;
    case SoundOp::MusicVolume:
        playing.setVolume(levelled(room.levels, musicBuffer(*room.audio, music), music.volume));
        break;
    case SoundOp::MusicPlay:
        if (hasBuffer(music)) playing.play();
        break;
    default:
        break;
    }
}

} // namespace bw
