// The WAV files of the game's sounds (see wav_file.h).
#include "media/wav_file.h"

#include <cstdint>
#include <cstring>

namespace bw {

namespace {

// Built byte by byte, so neither the machine's byte order nor the address's alignment matters:
// 0x44, 0xac gives 0xac44, 44100.
std::uint32_t le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p) {
    return le16(p) | le16(p + 2) << 16;
}

// Compares exactly four bytes, so the space in "fmt " counts; the caller makes sure they are
// there.
bool named(const unsigned char* p, const char* name) {
    return std::memcmp(p, name, 4) == 0;
}

constexpr std::uint32_t kFormatPcm = 1;
// With this code the real format stands in the sub-format further on.
constexpr std::uint32_t kFormatExtensible = 0xfffe;

// The extensible layout's sub-format of PCM: the format code 1, then the fixed tail
// that every WAVE sub-format shares.
constexpr unsigned char kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// The format chunk's body (SIZE bytes at P) into FORMAT; the problem, if any.
const char* readFormat(const unsigned char* p, std::size_t size, WavFormat& format) {
    // The last field read, the sample bits, ends at byte 16.
    if (size < 16) return "its format is cut short";
    std::uint32_t code = le16(p);
    if (code == kFormatExtensible) {
        if (size < 40) return "its format is cut short";
        // The sub-format fills bytes 24 to 39, hence the 40 above. Any but PCM's becomes 0, which
        // the next test refuses.
        code = std::memcmp(p + 24, kPcmSubformat, sizeof kPcmSubformat) == 0 ? kFormatPcm : 0;
    }
    if (code != kFormatPcm) return "its samples are not integer PCM";
    format.channels = static_cast<int>(le16(p + 2));
    // Without the top bit the rate cannot turn negative as an int.
    format.rate = static_cast<int>(le32(p + 4) & 0x7fffffff);
    format.bits = static_cast<int>(le16(p + 14));
    if (format.channels == 0) return "it has no channels";
    if (format.rate == 0) return "its sample rate is 0";
    // Whole bytes only; with the channel test above, this keeps readWavHeader's frame size from
    // being 0.
    if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32)
        return "its samples are neither 8, 16, 24 nor 32 bits";
    return nullptr;
}

} // namespace

WavHeader readWavHeader(const unsigned char* bytes, std::size_t size) {
    WavHeader header;
    if (size < 12 || !named(bytes, "RIFF") || !named(bytes + 8, "WAVE")) {
        header.problem = "not a WAV file";
        return header;
    }
    bool formatRead = false;
    std::size_t at = 12;
    // The subtraction is unsigned, so `at` must never pass `size` here.
    while (size - at >= 8) {
        const unsigned char* chunk = bytes + at;
        const std::size_t declared = le32(chunk + 4);
        const std::size_t held = size - at - 8;
        const std::size_t length = declared < held ? declared : held;
        if (named(chunk, "fmt ")) {
            if (const char* problem = readFormat(chunk + 8, length, header.format)) {
                header.problem = problem;
                return header;
            }
            formatRead = true;
        } else if (named(chunk, "data")) {
            if (!formatRead) break; // samples of no known format
            WavFormat& format = header.format;
            const std::size_t frameBytes = static_cast<std::size_t>(format.channels) *
                                           static_cast<std::size_t>(format.bits / 8);
            // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo make 2 frames.
            format.frames = length / frameBytes;
            format.offset = at + 8;
            if (format.frames == 0) header.problem = "it has no samples";
            return header;
        }
        if (length < declared) break;        // the chunk runs past the end of the file
        // A chunk of 5 bytes moves on by 14: its 8-byte head, the 5 and one of padding.
        at += 8 + declared + (declared & 1); // chunks are padded to an even size
        // An odd last chunk without its padding byte puts `at` one past the end, where the loop's
        // subtraction would wrap.
        if (at > size) break;
    }
    header.problem = formatRead ? "it has no samples" : "it has no format";
    return header;
}

// Needs a header without a problem, as its frame count keeps the reads inside the file, and room
// in `out` for channels times frames floats.
void wavLevels(const unsigned char* bytes, const WavFormat& format, float* out) {
    const int width = format.bits / 8;
    const auto channels = static_cast<std::size_t>(format.channels);
    const unsigned char* p = bytes + format.offset;
    for (std::size_t i = 0; i < format.frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c, p += width) {
            float level = 0;
            switch (width) {
            case 1:
                // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
                level = static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
                break;
            case 2:
                // The cast to 16 bits brings the sign back: 0x8000 becomes -32768, level -1.
                level = static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
                break;
            case 3: {
                // Shifted to the top of 32 bits, which carries the sign.
                const auto top = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                           static_cast<std::uint32_t>(p[1]) << 16 |
                                                           static_cast<std::uint32_t>(p[2]) << 24);
                // The low byte is zero, so the division is exact: bytes 00 00 80 give -8388608,
                // level -1.
                level = static_cast<float>(top / 256) / 8388608.0f;
                break;
            }
            default:
                // A double holds all 32 bits, so rounding happens only in the final cast to float.
                level = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(p))) /
                                           2147483648.0);
                break;
            }
            // The file interleaves the channels, `out` does not: with 100 frames, frame 3 of
            // channel 1 goes to 103.
            out[c * format.frames + i] = level;
        }
    }
}

} // namespace bw
