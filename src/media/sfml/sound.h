// The sound room of the SFML layer: the six sound buffers, the two effects and the music, and
// the watch over the audio device they play on. Part of the SFML layer (sfml_media_private.h);
// no other code includes it.
//
// The buffers and sounds are made once, when the window opens, and made anew, once, when the
// audio device was lost and opens again (a sound server that restarted): that is no steady
// frame. Whether the device is still there is asked once a second, a question that costs next
// to nothing.
#pragma once

#include <SFML/Audio.hpp>

#include <array>
#include <optional>

#include "media/media.h"
#include "media/platform.h"
#include "media/sfml/sfml_versions.h"
#include "media/sfml/sound_levels.h"

namespace bw {

inline constexpr int kSoundBuffers = static_cast<int>(Sound::Count) - 1; // Sound::None has none

#if BRAMBLEWARD_SFML3
// The length of the silence that SFML 3's engine plays over and over to show that it still
// plays (Audio::heartbeat): a second and a frame, a prime number of sample frames, so that
// no whole number of the device's periods brings its position back to where it was.
inline constexpr std::size_t kHeartbeatSamples = 44101;
#endif

// The six sound buffers, loaded from the data pack as they are made; a missing file leaves
// its buffer empty (SFML says why) and its sound silent. `none` is the music's until the
// first Area load gives it one of the game's.
struct SoundBuffers {
    std::array<sf::SoundBuffer, kSoundBuffers> each{};
    sf::SoundBuffer none;
#if BRAMBLEWARD_SFML3
    sf::SoundBuffer silence;
#endif

    SoundBuffers();
    const sf::SoundBuffer& of(Sound sound) const {
        return each[static_cast<int>(sound) - 1];
    }
};

inline constexpr int kEffects = static_cast<int>(Effect::Count);

// The sound buffers, a sound for each effect (on its file, at its volume: the table of
// effects) and the music; they exist only when there is an audio device.
struct Audio {
    SoundBuffers buffers; // first: every sound is made with its buffer
    std::array<std::optional<sf::Sound>, kEffects> effects;
    sf::Sound music{buffers.none};
#if BRAMBLEWARD_SFML3
    // SFML 3's engine keeps its sounds "playing" when its device stops taking sound (its
    // sound server gone), and says nothing: their positions stand still. This silence, played
    // over and over for as long as the sounds live, shows whether they still move.
    sf::Sound heartbeat{buffers.silence};
#endif

    explicit Audio(const SoundLevels& levels);
};

// How often, in frames, the game asks whether the audio device is still there.
inline constexpr int kAudioCheckFrames = 60;

#if BRAMBLEWARD_SFML3
// What was last seen of the heartbeat (Audio::heartbeat), and when. Its position is compared
// only after half a second has passed (frames run faster than the clock in tests), and a
// standstill counts only once it has been seen moving on this device: a device that never
// took sound (a suspended output) is not lost, and is not opened again and again.
struct HeartbeatWatch {
    sf::Time position;
    sf::Clock sinceLook;
    bool moved = false;
};
#endif

struct SoundRoom {
    // What undoes the sound library's own changes to the levels: measured before the first
    // sound is made, and kept for the whole run.
    SoundLevels levels;
    std::optional<Audio> audio;
    // The music as the game last told it, and the time since it was last started: kept apart
    // from the sounds, so that it is taken up again where it would be when the sounds are made
    // anew.
    Music music;
    sf::Clock sincePlay;
    // Set while there is no device to play on (none at the start, or the one played on was
    // lost): the game then looks for one at every check.
    bool seeking = false;
    // Set once the loss of the device has been said, until the sound has played again through
    // a whole check: a device that opens and fails again at once is no news.
    bool lossSaid = false;
    int framesToAudioCheck = kAudioCheckFrames;
    // Whether the sound library has played in this process yet. Under SFML 2, until it has,
    // every look for a device is made apart, at most once a second: OpenAL started while the
    // sound server is not up would never play through it once it is.
    bool started = false;
#if !BRAMBLEWARD_SFML3
    QuestionApart look;
    sf::Clock sinceLook;
#endif
#if BRAMBLEWARD_SFML3
    HeartbeatWatch heartbeat;
#endif
};

// Makes the buffers and sounds where there is an audio device; without one, says so in a line
// and leaves them out: the game plays silently until one comes (watchAudioDevice).
void openSounds(SoundRoom& room);
// Counted in frames, once a second: whether the device is still there (see sound.cpp).
void watchAudioDevice(SoundRoom& room);
// Stops every sound, before anything of the media is released.
void stopSounds(SoundRoom& room);

} // namespace bw
