/*
 * Answers the media calls by bookkeeping alone: a picture becomes a size cached per Pic, and
 * drawing and sound calls become entries appended to the fixed arrays in Media. Entries keep call
 * order until the owner calls clearFrameRecord, which resets the counts but not the cached sizes.
 */
#include <cstdio>
#include <cstring>

#include "media/headless_media.h"
#include "media/png_header.h"

namespace bw {

namespace {

// The count rises even when the array is full: 2050 draws store 2048 and leave drawCount at 2050,
// so a reader must clamp it before indexing.
void record(Media& media, const DrawOp& op) {
    if (media.drawCount < Media::kMaxDraws) media.draws[media.drawCount] = op;
    ++media.drawCount;
}

} // namespace

Size readPngSize(const char* path) {
    const Size size = pngHeaderSize(path);
    // One side out of range voids both: 16385 x 10 gives 0 x 0, while 16384 still passes.
    if (size.width == 0 || size.height == 0 || size.width > 16384 || size.height > 16384) {
        return {};
    }
    return size;
}

float headlessTextWidth(const char* string) {
    int widest = 0;
    int current = 0;
    for (const char* c = string; *c; ++c) {
        // The newline itself has no width: "ab\nabcd" counts 2, then 4, giving 72 pixels.
        if (*c == '\n') {
            current = 0;
        } else if (++current > widest) {
            widest = current;
        }
    }
    return kHeadlessGlyphWidth * static_cast<float>(widest);
}

Size mediaLoadPicture(Media& media, Pic pic) {
    const auto i = static_cast<int>(pic);
    if (pic == Pic::None || i >= static_cast<int>(Pic::Count)) return {};
    if (!media.loaded[i]) {
        // The path is put together in place: an Area load allocates nothing.
        char path[4096];
        std::snprintf(path, sizeof path, "%s/%s", media.dataDir.c_str(), picFile(pic));
        media.sizes[i] = readPngSize(path);
        // Set even for a size of 0 x 0, so a missing file is tried only once.
        media.loaded[i] = true;
        ++media.fileReads;
    }
    return media.sizes[i];
}

void mediaClear(Media& media, Color) {
    record(media, DrawOp{DrawOp::Kind::Clear});
}

void mediaDrawSprite(Media& media, const Sprite& sprite) {
    record(media, DrawOp{DrawOp::Kind::Sprite, sprite.pic, "", sprite.x, sprite.y});
}

void mediaDrawText(Media& media, const Text& text) {
    // Only the pointer is kept, so the characters must outlive the record.
    record(media, DrawOp{DrawOp::Kind::Text, Pic::None, text.string, text.x, text.y});
}

float mediaTextWidth(Media&, Font, const char* string) {
    return headlessTextWidth(string);
}

namespace {

// Counts past the 64 cues it can store, as record does for draws.
void recordCue(Media& media, SoundOp op, int arg) {
    if (media.cueCount < Media::kMaxCues) media.cues[media.cueCount] = SoundCue{op, arg};
    ++media.cueCount;
}

} // namespace

void mediaPlay(Media& media, Effect effect) {
    recordCue(media, SoundOp::Play, static_cast<int>(effect));
}

void mediaMusic(Media& media, SoundOp op, const Music& music) {
    switch (op) {
    case SoundOp::MusicBuffer:
        recordCue(media, op, static_cast<int>(music.buffer));
        break;
    case SoundOp::MusicLoop:
        recordCue(media, op, music.loop ? 1 : 0);
        break;
    case SoundOp::MusicVolume:
        recordCue(media, op, music.volume);
        break;
    default:
        recordCue(media, op, 0);
        break;
    }
}

} // namespace bw
