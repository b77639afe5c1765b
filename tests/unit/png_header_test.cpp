// The size a picture declares in its PNG header, read before the game decodes it (a picture
// too large for a texture is refused from its header alone), from damaged files as well as
// sound ones: a file missing, empty, cut short, of random bytes or of another kind declares
// no size, and a header that declares an impossible one is broken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "media/png_header.h"

namespace bw::test::png_header_test {
namespace {

using Bytes = std::vector<unsigned char>;

// The eight bytes of the signature and an IHDR chunk declaring WIDTH x HEIGHT (as they stand,
// unsigned), its colour type and a made-up checksum after them.
Bytes header(unsigned width, unsigned height, const char* chunk = "IHDR") {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    b.insert(b.end(), chunk, chunk + 4);
    for (const unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<unsigned char>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});
    return b;
}

Bytes firstBytes(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

Bytes randomBytes(std::size_t n) {
    std::mt19937 random(7);
    Bytes b(n);
    for (auto& byte : b)
        byte = static_cast<unsigned char>(random());
    return b;
}

// The start of a sound file, as a sound put in a picture's place begins.
Bytes waveStart() {
    const std::string s = "RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00";
    Bytes b(s.begin(), s.end());
    b.resize(64, 0);
    return b;
}

class DamagedPictures : public ::testing::Test {
  protected:
    DamagedPictures()
        : folder_(std::filesystem::temp_directory_path() /
                  ("brambleward-png-header-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~DamagedPictures() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(DamagedPictures, DeclareTheSizeInTheirHeaderOrNone) {
    struct Case {
        const char* name;
        Bytes bytes;
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {"a sound header", header(640, 480), 640, 480},
        {"a header alone, nothing after it", firstBytes(header(32, 16), 24), 32, 16},
        {"wider than any texture", header(40000, 8), 40000, 8},
        {"20000 x 20000", header(20000, 20000), 20000, 20000},
        {"the largest size a PNG may declare", header(0x7fffffff, 1), 0x7fffffff, 1},
        {"empty", {}, 0, 0},
        {"the signature alone", firstBytes(header(640, 480), 8), 0, 0},
        {"cut in the middle of the height", firstBytes(header(640, 480), 22), 0, 0},
        {"random bytes", randomBytes(4096), 0, 0},
        {"a sound in a picture's place", waveStart(), 0, 0},
        {"a first chunk that is not the header", header(640, 480, "IDAT"), 0, 0},
        {"a width past 2^31 - 1", header(0x80000000u, 480), 0, 0},
        {"a height of all ones", header(640, 0xffffffffu), 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Size size =
            pngHeaderSize(write("picture-" + std::to_string(n++) + ".png", c.bytes).c_str());
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST_F(DamagedPictures, AMissingFileOrAFolderDeclaresNoSize) {
    for (const std::filesystem::path& path : {folder_ / "no-such-picture.png", folder_}) {
        SCOPED_TRACE(path.string());
        const Size size = pngHeaderSize(path.string().c_str());
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
}

TEST(PackPictures, DeclareTheirSizes) {
    const Size title = pngHeaderSize(BRAMBLEWARD_DATA_DIR "/images/title.png");
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
}

} // namespace
} // namespace bw::test::png_header_test
