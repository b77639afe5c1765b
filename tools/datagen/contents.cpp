// What the pack must hold: every picture and sound file the game reads, taken from the
// game's own list of its files, so the pack and the game cannot drift apart.
#include "datagen.hpp"

#include "media/media.h"

namespace datagen {

namespace {

bool hasSource(const fs::path& sourceDir, const std::string& folder, const std::string& name,
               const std::string& extension) {
    return fs::is_regular_file(sourceDir / folder / (name + extension));
}

} // namespace

bool hasPictureSource(const fs::path& sourceDir, const std::string& name) {
    return hasSource(sourceDir, "sprites", name, ".sprite") ||
           hasSource(sourceDir, "scenes", name, ".scene");
}

std::vector<std::string> missingSources(const fs::path& sourceDir) {
    std::vector<std::string> missing;
    for (int i = 1; i < static_cast<int>(bw::Pic::Count); ++i) {
        const fs::path file = bw::picFile(static_cast<bw::Pic>(i)); // images/NAME.png
        const std::string name = file.stem().string();
        if (!hasPictureSource(sourceDir, name))
            missing.push_back(file.string() + " (sprites/" + name + ".sprite or scenes/" + name +
                              ".scene)");
    }
    for (int i = 1; i < static_cast<int>(bw::Sound::Count); ++i) {
        const fs::path file = bw::soundFile(static_cast<bw::Sound>(i)); // sound/NAME.wav
        const std::string name = file.stem().string();
        if (!hasSource(sourceDir, "tunes", name, ".tune"))
            missing.push_back(file.string() + " (tunes/" + name + ".tune)");
    }
    return missing;
}

} // namespace datagen
