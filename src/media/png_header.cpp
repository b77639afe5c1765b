/*
 * Reads a PNG's width and height from its first 24 bytes and holds them against a texture limit,
 * with no decoding. The limit check builds on the header reader, whose 0 x 0 for an unreadable
 * header passes as fitting any limit from 0 up.
 */
#include "media/png_header.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace bw {

Size pngHeaderSize(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return {};
    unsigned char header[24] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature fills bytes 0 to 7 and the first chunk's length 8 to 11, so the chunk's type
    // stands at 12.
    if (got != sizeof header || std::memcmp(header, kSignature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return {};
    }
    // PNG stores numbers high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    auto be32 = [&](int at) {
        return (static_cast<unsigned>(header[at]) << 24) |
               (static_cast<unsigned>(header[at + 1]) << 16) |
               (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]);
    };
    // PNG sizes are at most 2^31 - 1; anything larger is a broken header.
    constexpr unsigned kLargest = std::numeric_limits<int>::max();
    const unsigned w = be32(16);
    const unsigned h = be32(20);
    if (w > kLargest || h > kLargest) return {};
    return {static_cast<int>(w), static_cast<int>(h)};
}

bool tooLargeForATexture(const char* path, long largest) {
    const Size size = pngHeaderSize(path);
    if (size.width <= largest && size.height <= largest) return false;
    std::fprintf(stderr,
                 "brambleward: %s is %d x %d, larger than the largest texture (%ld x %ld); it "
                 "stays empty\n",
                 path, size.width, size.height, largest, largest);
    return true;
}

} // namespace bw
