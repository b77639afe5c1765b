// The game's sound files as the browser's sound reads them: WAV files of integer PCM samples
// (8, 16, 24 or 32 bits, any number of channels, also in the extensible layout), the files the
// desktop's sound library reads. The header is checked and the samples made into the levels a
// sound buffer takes (-1 ... 1), channel by channel.
#pragma once

#include <cstddef>

namespace bw {

struct WavFormat {
    int channels = 0;
    int rate = 0;           // sample frames a second
    int bits = 0;           // bits of each sample: 8, 16, 24 or 32
    std::size_t frames = 0; // whole sample frames the file holds
    std::size_t offset = 0; // where the first frame starts in the file
};

struct WavHeader {
    WavFormat format;
    // Why the file cannot be played, in a few words; nullptr when it can.
    const char* problem = nullptr;
};

// Reads the header of the WAV file held in BYTES. A data chunk that declares more than the
// file holds is read as far as the file goes (a file cut short plays what it has).
WavHeader readWavHeader(const unsigned char* bytes, std::size_t size);

// The file's samples as levels, channel after channel: sample frame i of channel c goes to
// out[c * format.frames + i]. BYTES is the file whose header gave FORMAT.
void wavLevels(const unsigned char* bytes, const WavFormat& format, float* out);

} // namespace bw
