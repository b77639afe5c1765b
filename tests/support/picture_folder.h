// A throw-away data folder whose pictures have sizes the test chooses. The headless media
// layer reads only the PNG header of a picture, so a header of the right size is enough.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "media/headless_media.h"

namespace bw::test {

class PictureFolder {
  public:
    PictureFolder() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("brambleward-pictures-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++));
        std::filesystem::create_directories(root_ / "images");
    }
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Writes the picture's file with a PNG header for a picture of width x height.
    void add(Pic pic, int width, int height) {
        unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        const auto put = [&](int at, int value) {
            const auto v = static_cast<unsigned>(value);
            header[at] = static_cast<unsigned char>(v >> 24);
            header[at + 1] = static_cast<unsigned char>(v >> 16);
            header[at + 2] = static_cast<unsigned char>(v >> 8);
            header[at + 3] = static_cast<unsigned char>(v);
        };
        put(16, width);
        put(20, height);
        std::ofstream file(root_ / picFile(pic), std::ios::binary);
        file.write(reinterpret_cast<const char*>(header), sizeof header);
    }

    std::string path() const { return root_.string(); }

  private:
    std::filesystem::path root_;
};

} // namespace bw::test
