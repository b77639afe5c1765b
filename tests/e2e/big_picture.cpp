// Writes a valid, all-black PNG of any size, one bit per pixel, for the bad-data test: a
// picture larger than any texture the graphics driver can make (20000 x 20000), small on disk
// (its rows of zeros compress to a few tens of kilobytes) and quick to make. ImageMagick
// refuses pictures that large by its own policy, hence this little writer.
//
// Usage: brambleward-big-picture WIDTH HEIGHT FILE
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// Appends a PNG chunk: length, type, data and the CRC of type and data.
void chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    put32(out, static_cast<std::uint32_t>(crc));
}

// The picture's rows (each a filter byte of 0 and width/8 rounded up bytes of black), deflated.
bool deflateRows(std::uint32_t width, std::uint32_t height, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return false;
    const std::vector<unsigned char> row(1 + (width + 7) / 8, 0);
    std::array<unsigned char, 1 << 16> buffer{};
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<unsigned char*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int result = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                return false;
            }
            out.insert(out.end(), buffer.data(),
                       buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: brambleward-big-picture WIDTH HEIGHT FILE\n");
        return 2;
    }
    const unsigned long width = std::strtoul(argv[1], nullptr, 10);
    const unsigned long height = std::strtoul(argv[2], nullptr, 10);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) {
        std::fprintf(stderr, "brambleward-big-picture: bad size %s x %s\n", argv[1], argv[2]);
        return 2;
    }

    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    std::vector<unsigned char> rows;
    if (!deflateRows(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rows)) {
        std::fprintf(stderr, "brambleward-big-picture: deflate failed\n");
        return 1;
    }
    chunk(png, "IDAT", rows);
    chunk(png, "IEND", {});

    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) {
        std::fprintf(stderr, "brambleward-big-picture: cannot write %s\n", argv[3]);
        return 1;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "brambleward-big-picture: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
