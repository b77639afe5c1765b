// The headless media layer: no window, no sound device, no clock. Picture sizes come from
// the PNG files' headers; drawing operations and sound operations are recorded so the
// trace tool and the tests can look at them.
#pragma once

#include <array>
#include <string>

#include "media/media.h"

namespace bw {

struct DrawOp {
    enum class Kind : std::uint8_t { Clear, Sprite, Text };
    Kind kind = Kind::Clear;
    Pic pic = Pic::None;
    const char* string = "";
    float x = 0;
    float y = 0;
};

// A sound operation: for Play the Effect, for the music's operations what they set (the
// Sound given, the loop as 0 or 1, the volume; 0 for a stop or a play).
struct SoundCue {
    SoundOp op = SoundOp::MusicStop;
    int arg = 0;
};

// The width the headless layer gives a text: kHeadlessGlyphWidth pixels for every
// character of its widest line. It stands in for the font's layout, which needs a font.
constexpr float kHeadlessGlyphWidth = 18.0f;
float headlessTextWidth(const char* string);

struct Media {
    explicit Media(std::string dataFolder) : dataDir(std::move(dataFolder)) {}

    std::string dataDir;
    std::array<Size, static_cast<int>(Pic::Count)> sizes{};
    std::array<bool, static_cast<int>(Pic::Count)> loaded{};
    int fileReads = 0; // picture files opened so far

    // Every frame's drawing and sound operations, in order; cleared by the owner.
    static constexpr int kMaxDraws = 2048;
    std::array<DrawOp, kMaxDraws> draws{};
    int drawCount = 0;
    static constexpr int kMaxCues = 64;
    std::array<SoundCue, kMaxCues> cues{};
    int cueCount = 0;

    void clearFrameRecord() {
        drawCount = 0;
        cueCount = 0;
    }
};

// Reads width and height from a PNG file's header; 0 x 0 when the file is missing or is
// not a PNG.
Size readPngSize(const char* path);

} // namespace bw
