// Brambleward data pack generator: turns the readable sources in data/ into the
// pictures and sounds the game loads at run time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace datagen {

namespace fs = std::filesystem;

// A problem in one of the source files. The message already names the file and line.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One meaningful line of a source file, split into words. A word that starts with '#'
// begins a comment; "quoted text" is kept as one word.
struct Line {
    int number = 0;
    std::vector<std::string> words;
    std::string comment; // what follows the '#', if the line has a comment
};

// The character that starts at text[at] as the writer typed it: a whole UTF-8 sequence, or
// a byte that is not UTF-8 written as \xNN. `length` gets the bytes it takes.
std::string characterAt(const std::string& text, std::size_t at, std::size_t& length);

class SourceFile {
  public:
    SourceFile(const fs::path& path, std::string displayName);

    // Next line that has words on it; false at the end of the file.
    bool next(Line& out);
    // Next line as written (trailing spaces removed), for grids; false at the end.
    bool nextRaw(std::string& out, int& number);

    [[noreturn]] void fail(int line, const std::string& message) const;
    const std::string& name() const { return name_; }

    int toInt(const Line& line, std::size_t word) const;
    // A finite number: 'nan' and 'inf' are refused.
    double toDouble(const Line& line, std::size_t word) const;
    void expectWords(const Line& line, std::size_t least, std::size_t most) const;

  private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
    std::string name_;
};

std::string trim(const std::string& text);

// Small deterministic generator (xorshift32) so every run gives the same noise.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }

  private:
    std::uint32_t state_;
};

struct PackReport {
    int images = 0;
    int sounds = 0;
    std::uintmax_t bytes = 0;
    int icons = 0; // icon files, kept apart from the pack and not in its byte count
};

// The desktop icon: the pack's picture images/PICTURE.png in each of the sizes, written in
// the freedesktop layout FOLDER/hicolor/NxN/apps/brambleward.png.
struct IconRequest {
    std::string picture;
    std::vector<int> sizes;
    fs::path folder;
};

// "16,32,48" as sizes; anything else throws a SourceError naming the bad size.
std::vector<int> parseIconSizes(const std::string& text);

// Sorted list of the regular files in folder with the given extension (empty if no folder).
std::vector<fs::path> listSources(const fs::path& folder, const std::string& extension);

// The pack files the game reads that none of the sources in sourceDir makes, each with the
// sources that could make it: "images/powerup.png (sprites/powerup.sprite or
// scenes/powerup.scene)". Empty when every file the game reads has its source.
std::vector<std::string> missingSources(const fs::path& sourceDir);
// Whether sourceDir has a source for the picture images/NAME.png (a sprite or a scene).
bool hasPictureSource(const fs::path& sourceDir, const std::string& name);

void buildPictures(const fs::path& sourceDir, const fs::path& outputDir, PackReport& report);
void buildSounds(const fs::path& sourceDir, const fs::path& outputDir, PackReport& report);
// Reads every tune without rendering it, so that a mistake in one is reported at once rather
// than after the pictures and the tunes before it are made.
void checkTunes(const fs::path& sourceDir);
// Throws the SourceError buildIcons would if no source in sourceDir makes the picture.
void checkIconPicture(const fs::path& sourceDir, const IconRequest& request);
// Reads the picture from the pack already written to packDir.
void buildIcons(const fs::path& packDir, const IconRequest& request, PackReport& report);

} // namespace datagen
