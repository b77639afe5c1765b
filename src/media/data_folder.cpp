// Where the game reads its data files (see data_folder.h).
#include "media/data_folder.h"

#include <system_error>

#include "media/media.h"

namespace bw {

namespace {

// A path as a line shows it: in UTF-8, whatever the platform's own encoding.
std::string shown(const std::filesystem::path& path) {
    // u8string gives its bytes as char8_t, so they are copied unchanged into a plain string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isFile(const std::filesystem::path& path) {
    // With an error code, a missing or unreadable path answers false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

bool holdsGameData(const std::filesystem::path& folder) {
    // Both loops start at 1, since entry 0 of each name table is the empty name; the first file
    // found settles it.
    for (int i = 1; i < static_cast<int>(Pic::Count); ++i)
        if (isFile(folder / picFile(static_cast<Pic>(i)))) return true;
    for (int i = 1; i < static_cast<int>(Sound::Count); ++i)
        if (isFile(folder / soundFile(static_cast<Sound>(i)))) return true;
    return false;
}

std::filesystem::path chooseDataFolder(const std::filesystem::path& executable,
                                       const std::filesystem::path& working, std::string& looked) {
    looked.clear();
    const std::filesystem::path beside = executable.parent_path() / "data";
    // Without an executable path, `beside` is just "data" relative to the working directory, so it
    // is neither tried nor named in the line.
    if (!executable.empty() && holdsGameData(beside)) return beside;
    if (holdsGameData(working)) return working;
    looked = "found none of the game's data files in ";
    if (!executable.empty()) {
        looked += '"';
        looked += shown(beside);
        looked += "\" beside the game, nor in ";
    }
    looked += "the working directory \"";
    looked += shown(working);
    looked += "\"; it runs without its pictures, sounds and texts";
    return {};
}

std::string enterDataFolder(const std::filesystem::path& executable) {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    std::string looked;
    const std::filesystem::path folder = chooseDataFolder(executable, working, looked);
    // An empty folder means nothing was found, and the working directory stays. Otherwise only
    // "data" beside the executable calls for a move.
    if (!folder.empty() && folder != working) std::filesystem::current_path(folder, error);
    return looked;
}

} // namespace bw
