// The browser's sound reads the sound files itself: the header of a WAV file, checked as the
// desktop's sound library checks it (integer PCM of 8, 16, 24 or 32 bits, any channels, the
// plain and the extensible layout, chunks in any order before the samples), and its samples
// made into levels channel by channel. A file the desktop cannot play is refused with a reason,
// never read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/wav_file.h"

namespace bw::test::wav_file_test {
namespace {

using Bytes = std::vector<unsigned char>;

// WAV files store numbers low byte first: 0x1234 becomes 0x34, 0x12. Bits above the lowest 16 are
// dropped.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// The declared size is separate from the body so that a test can claim more bytes than it
// supplies. An odd body gets a padding byte, which the declared size does not count. NAME needs at
// least four characters, as exactly four are copied.
void chunk(Bytes& b, const char* name, const Bytes& body, std::uint32_t declared) {
    b.insert(b.end(), name, name + 4);
    put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) b.push_back(0);
}

// The usual case, where the declared size is the true one.
void chunk(Bytes& b, const char* name, const Bytes& body) {
    chunk(b, name, body, static_cast<std::uint32_t>(body.size()));
}

// The body of a format chunk: CODE 1 (PCM) or 0xfffe (extensible, with the PCM sub-format, or
// the IEEE float one when FLOAT_SUB).
Bytes formatBody(unsigned code, unsigned channels, std::uint32_t rate, unsigned bits,
                 bool floatSub = false) {
    Bytes b;
    put16(b, code);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per frame: 22050 Hz, mono, 16 bits gives 44100 and 2.
    // Multiplying before dividing by 8 matters for 12 bits, where 12 / 8 on its own would already
    // be cut to 1.
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    if (code == 0xfffe) {
        // Counts the bytes of the extension after this field: 2 for the bits, 4 for the next
        // field, 2 for the sub-format's code and 14 for its tail.
        put16(b, 22);
        put16(b, bits);
        put32(b, channels == 1 ? 0x4 : 0x3);
        // The same for both sub-formats, so the PCM and the float file differ only in the code
        // written just before it.
        const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
        put16(b, floatSub ? 3 : 1);
        b.insert(b.end(), tail, tail + sizeof tail);
    }
    return b;
}

Bytes riff(const Bytes& chunks) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes, so it is the 4 of "WAVE" plus the chunks.
    put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// A file of FRAMES frames of zeros in the given format.
Bytes wav(unsigned channels, std::uint32_t rate, unsigned bits, std::size_t frames,
          unsigned code = 1) {
    // The length of the data follows from the format: 3 frames of mono 24 bits are 9 bytes, an odd
    // length that chunk() pads.
    Bytes chunks;
    chunk(chunks, "fmt ", formatBody(code, channels, rate, bits));
    chunk(chunks, "data", Bytes(frames * channels * bits / 8, 0));
    return riff(chunks);
}

// For the empty file the size is 0 and data() may be null, so the reader has to look at the size
// before any byte.
WavHeader read(const Bytes& b) {
    return readWavHeader(b.data(), b.size());
}

TEST(WavHeader, ReadsTheFormatsTheDesktopPlays) {
    struct Case {
        const char* what;
        Bytes file;
        int channels, rate, bits;
        std::size_t frames;
    };
    const Case cases[] = {
        {"the pack's kind: mono, 16 bits, 22050 Hz", wav(1, 22050, 16, 1000), 1, 22050, 16, 1000},
        {"stereo, 8 bits", wav(2, 44100, 8, 7), 2, 44100, 8, 7},
        {"24 bits, an odd data length", wav(1, 48000, 24, 3), 1, 48000, 24, 3},
        {"32 bits, six channels", wav(6, 96000, 32, 5), 6, 96000, 32, 5},
        {"the extensible layout", wav(2, 48000, 16, 10, 0xfffe), 2, 48000, 16, 10},
    };
    for (const Case& c : cases) {
        const WavHeader h = read(c.file);
        // A null problem means the file was accepted. The text is streamed only when the check
        // fails, and the pointer is not null then.
        EXPECT_EQ(h.problem, nullptr) << c.what << ": " << h.problem;
        EXPECT_EQ(h.format.channels, c.channels) << c.what;
        EXPECT_EQ(h.format.rate, c.rate) << c.what;
        EXPECT_EQ(h.format.bits, c.bits) << c.what;
        // Frames, not single samples: six channels of 32 bits make 24 bytes a frame, so 120 bytes
        // are 5 frames.
        EXPECT_EQ(h.format.frames, c.frames) << c.what;
    }
}

TEST(WavHeader, FindsTheSamplesPastOtherChunks) {
    // A list chunk of odd length (padded) before the format, another between it and the data.
    Bytes chunks;
    // Five bytes and one of padding. A reader that moved on by the declared 5 alone would land on
    // the padding and miss the format chunk.
    chunk(chunks, "LIST", Bytes{'I', 'N', 'F', 'O', 'x'});
    chunk(chunks, "fmt ", formatBody(1, 1, 8000, 16));
    chunk(chunks, "fact", Bytes(4, 9));
    chunk(chunks, "data", Bytes{0x34, 0x12, 0xff, 0x7f});
    const Bytes file = riff(chunks);
    const WavHeader h = read(file);
    ASSERT_EQ(h.problem, nullptr) << h.problem;
    EXPECT_EQ(h.format.frames, 2u);
    // The data chunk comes last and has an even length, so its four bytes end the file. This stops
    // the test on a wrong offset, because wavLevels reads from there.
    ASSERT_EQ(h.format.offset, file.size() - 4);
    std::vector<float> levels(2);
    wavLevels(file.data(), h.format, levels.data());
    // The bytes 0x34, 0x12 are 0x1234 = 4660, and 4660 / 32768 is about 0.142. Reading them high
    // byte first would give another level.
    EXPECT_EQ(levels[0], 0x1234 / 32768.0f);
    EXPECT_EQ(levels[1], 32767 / 32768.0f);
}

TEST(WavHeader, AFileCutShortPlaysTheWholeFramesItHolds) {
    Bytes chunks;
    chunk(chunks, "fmt ", formatBody(1, 2, 44100, 16));
    // A stereo frame of 16 bits is 4 bytes, so the 42 bytes present hold 10 whole frames. The 2
    // bytes left over are only half a frame and do not count.
    chunk(chunks, "data", Bytes(4 * 10 + 2, 0), 4 * 1000); // declares 1000 frames, holds 10.5
    const WavHeader h = read(riff(chunks));
    ASSERT_EQ(h.problem, nullptr) << h.problem;
    EXPECT_EQ(h.format.frames, 10u);
}

TEST(WavHeader, RefusesWhatTheDesktopCannotPlay) {
    Bytes fmtAfterData;
    chunk(fmtAfterData, "data", Bytes(8, 0));
    chunk(fmtAfterData, "fmt ", formatBody(1, 1, 8000, 16));
    Bytes noData;
    chunk(noData, "fmt ", formatBody(1, 1, 8000, 16));
    Bytes shortFormat;
    // Two bytes short of the 16 that a plain format body has.
    chunk(shortFormat, "fmt ", Bytes(14, 1));
    chunk(shortFormat, "data", Bytes(8, 0));
    Bytes floatExtensible;
    // 32 bits is a size that PCM may have too, so only the sub-format's code can get this file
    // refused.
    chunk(floatExtensible, "fmt ", formatBody(0xfffe, 2, 48000, 32, true));
    chunk(floatExtensible, "data", Bytes(8, 0));
    Bytes formatPastTheEnd;
    // Declares 16 bytes, but the file ends after 8 of them.
    chunk(formatPastTheEnd, "fmt ", Bytes(8, 0), 16);
    Bytes wave = wav(1, 8000, 16, 4);
    // Bytes 0 to 3 are "RIFF" and 4 to 7 the size, so byte 8 is the first letter of "WAVE".
    wave[8] = 'A'; // "AAVE"
    const std::string text = "RIFF and then some words, not a sound";

    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"an empty file", Bytes{}},
        {"a text", Bytes(text.begin(), text.end())},
        {"a RIFF file of another kind", wave},
        {"only the RIFF header", riff(Bytes{})},
        {"IEEE float samples", wav(1, 48000, 32, 4, 3)},
        {"float samples in the extensible layout", riff(floatExtensible)},
        {"12-bit samples", wav(1, 8000, 12, 4)},
        {"no channels", wav(0, 8000, 16, 4)},
        {"a rate of 0", wav(1, 0, 16, 4)},
        {"a format chunk of 14 bytes", riff(shortFormat)},
        {"a format chunk past the end of the file", riff(formatPastTheEnd)},
        {"the samples before their format", riff(fmtAfterData)},
        {"a format and no samples", riff(noData)},
        {"a data chunk of no frames", wav(2, 8000, 16, 0)},
    };
    for (const auto& c : cases) {
        const WavHeader h = read(c.file);
        // Only the presence of a reason is checked, so its wording may change freely.
        EXPECT_NE(h.problem, nullptr) << c.what;
    }
}

TEST(WavHeader, NeverReadsPastTheEndOfACutFile) {
    // Every beginning of a good file: refused or read within it (run under the sanitizers).
    Bytes chunks;
    chunk(chunks, "LIST", Bytes(5, 'x'));
    chunk(chunks, "fmt ", formatBody(0xfffe, 2, 48000, 24));
    chunk(chunks, "data", Bytes(6 * 4, 0x55));
    const Bytes file = riff(chunks);
    // The bound is inclusive, so the whole file is read in the last round.
    for (std::size_t n = 0; n <= file.size(); ++n) {
        // Each beginning gets a buffer of its own, so a read past N leaves the allocation and the
        // address sanitizer reports it. Passing the full file with a smaller size would hide such
        // a read.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const WavHeader h = read(cut);
        if (h.problem != nullptr) continue;
        // Two channels of 24 bits make 6 bytes a frame.
        const std::size_t end = h.format.offset + h.format.frames * 6;
        EXPECT_LE(end, n) << "cut to " << n << " bytes";
        std::vector<float> levels(h.format.frames * 2);
        // Called for its reads and writes alone; the levels are not compared here.
        wavLevels(cut.data(), h.format, levels.data());
    }
}

TEST(WavLevels, MakesEachSampleSizeIntoLevelsChannelByChannel) {
    struct Case {
        const char* what;
        unsigned bits;
        Bytes samples;             // interleaved, two channels
        // The output is grouped by channel while the input alternates. In the 8-bit case 0, 128,
        // 255, 192, channel 0 gets 0 and 255, which become -1 and 127/128, and channel 1 gets 128
        // and 192, which become 0 and 0.5.
        std::vector<float> levels; // channel 0's frames, then channel 1's
    };
    const Case cases[] = {
        {"8 bits, unsigned around 128", 8, {0, 128, 255, 192}, {-1.0f, 1.0f - 1 / 128.0f, 0, 0.5f}},
        {"16 bits",
         16,
         {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0xff, 0xff},
         {-1.0f, 0.5f, 32767 / 32768.0f, -1 / 32768.0f}},
        {"24 bits",
         24,
         {0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x00, 0x00, 0xc0, 0x01, 0x00, 0x00},
         {-1.0f, -0.5f, 8388607 / 8388608.0f, 1 / 8388608.0f}},
        {"32 bits",
         32,
         {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
          0xe0},
         {-1.0f, 0.25f, 0.5f, -0.25f}},
    };
    for (const Case& c : cases) {
        Bytes chunks;
        chunk(chunks, "fmt ", formatBody(1, 2, 8000, c.bits));
        chunk(chunks, "data", c.samples);
        const Bytes file = riff(chunks);
        const WavHeader h = read(file);
        ASSERT_EQ(h.problem, nullptr) << c.what << ": " << h.problem;
        // The buffer below has room for exactly 2 frames of 2 channels, so a larger count must
        // stop the test before wavLevels writes.
        ASSERT_EQ(h.format.frames, 2u) << c.what;
        // 99 lies outside the range of levels, so a slot that was never written shows up in the
        // comparison.
        std::vector<float> levels(4, 99.0f);
        wavLevels(file.data(), h.format, levels.data());
        // Exact comparison works because each divisor is a power of two and the expected levels
        // fit a float without rounding, even 8388607 / 8388608.
        EXPECT_EQ(levels, c.levels) << c.what;
    }
}

} // namespace
} // namespace bw::test::wav_file_test
