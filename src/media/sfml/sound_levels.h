// What the sound library adds of its own to the level of a sound, and its undoing. The game
// gives each sound a volume V (0 to 100), and each output channel is to carry V/100 of the
// file's own level on every build. SFML 3's engine plays a sound so once the sound is not
// placed in space (sound.cpp); SFML 2 plays through OpenAL, which pans a mono sound to the
// middle with a pan law of its own (OpenAL Soft 1.19: 4.5 dB under it on a stereo output) and
// may add a gain of its own (its configuration's `volume-adjust`). How much it is is
// measured, once, on a device of OpenAL's that renders into the game's memory, and undone:
// the listener's gain lifts the whole output, and each sound's volume takes what its channel
// count needs under it.
#pragma once

namespace bw {

struct SoundLevels {
    float master = 1; // the listener's gain: the whole output
    float mono = 1;   // a sound of one channel, under `master`
    float stereo = 1; // a sound of two or more
    float of(unsigned channels) const { return channels == 1 ? mono : stereo; }
};

// The corrections for the library played through (all 1 under SFML 3, or where OpenAL cannot
// render into memory). Costs a few milliseconds: asked once, before the first sound is made.
SoundLevels measureSoundLevels();

} // namespace bw
