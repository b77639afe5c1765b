// The names of the game's data files, relative to the data folder.
#include "media/media.h"

namespace bw {

namespace {

// Indexed by the number of a Pic, so a row's place matters; row 0 has no file.
constexpr const char* kPicFiles[] = {
    "",
    "images/title.png",
    "images/ivette.png",
    "images/anisse.png",
    "images/othero.png",
    "images/undine.png",
    "images/meangreen.png",
    "images/snopuff.png",
    "images/glowbat.png",
    "images/jackolan.png",
    "images/gearspider.png",
    "images/koi.png",
    "images/phboss.png",
    "images/yetti.png",
    "images/slimeboss.png",
    "images/pendleton.png",
    "images/monolith.png",
    "images/bolt.png",
    "images/dirk.png",
    "images/badbolt.png",
    "images/snobolt.png",
    "images/energyball.png",
    "images/jackbolt.png",
    "images/bubble.png",
    "images/powerup.png",
    "images/ivylivy.png",
    "images/back01.png",
    "images/back02.png",
    "images/back03.png",
    "images/back04.png",
    "images/back05.png",
};
// Catches a missing or extra row, but not two rows swapped: the order must be kept by hand.
static_assert(sizeof(kPicFiles) / sizeof(kPicFiles[0]) == static_cast<int>(Pic::Count));

constexpr const char* kSoundFiles[] = {
    "",
    "sound/poppy.wav",
    "sound/whitefire.wav",
    "sound/boss.wav",
    "sound/dead.wav",
    "sound/pluck1.wav",
    "sound/pluck2.wav",
};
static_assert(sizeof(kSoundFiles) / sizeof(kSoundFiles[0]) == static_cast<int>(Sound::Count));

} // namespace

// A number outside the table gives the empty name instead of reading past it: with 31 rows, 0 to
// 30 are looked up and Pic::Count, 31, gives "".
const char* picFile(Pic pic) {
    const auto i = static_cast<int>(pic);
    return i >= 0 && i < static_cast<int>(Pic::Count) ? kPicFiles[i] : "";
}

bool picSmooth(Pic pic) {
    // Any picture not named here answers false, a newly added one included.
    return pic == Pic::Title || pic == Pic::IvyLivy;
}

namespace {

// The table of effects, a row for each Effect in its order.
constexpr EffectInfo kEffects[] = {
    {.sound = Sound::Pluck1, .volume = 100, .name = "fire"},
    {.sound = Sound::Pluck2, .volume = 100, .name = "pickup"},
};
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == static_cast<int>(Effect::Count));

} // namespace

const char* keyToken(Key key) {
    // In the order of Key.
    static constexpr const char* kTokens[] = {"key:Escape", "key:Space", "key:P",
                                              "key:X",      "key:Up",    "key:Down",
                                              "key:Left",   "key:Right", "key:Other"};
    // Key::Other is the last key with a token, so the table holds one more row than its number:
    // nine rows, numbers 0 to 8.
    static_assert(sizeof(kTokens) / sizeof(kTokens[0]) == static_cast<int>(Key::Other) + 1);
    const auto i = static_cast<int>(key);
    return kTokens[i >= 0 && i <= static_cast<int>(Key::Other) ? i : static_cast<int>(Key::Other)];
}

const EffectInfo& effectInfo(Effect effect) {
    const auto i = static_cast<int>(effect);
    // The result is a reference and has to name a real row, so a number out of range falls back on
    // row 0, the fire effect, not on silence.
    return kEffects[i >= 0 && i < static_cast<int>(Effect::Count) ? i : 0];
}

const char* soundFile(Sound sound) {
    const auto i = static_cast<int>(sound);
    // Bounded like picFile: with 7 rows, a negative number or one from 7 up gives "".
    return i >= 0 && i < static_cast<int>(Sound::Count) ? kSoundFiles[i] : "";
}

} // namespace bw
