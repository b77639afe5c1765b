// brambleward-datagen SOURCE_DIR OUTPUT_DIR [--icon PICTURE SIZES ICON_DIR]
// Writes images/*.png and sound/*.wav for the game from the text sources in SOURCE_DIR.
// With --icon it also makes the desktop icon from the pack's picture images/PICTURE.png in
// each of the comma-separated SIZES, as ICON_DIR/hicolor/NxN/apps/brambleward.png.
//
// The pack is made whole or not at all: everything is written into OUTPUT_DIR.new (and
// ICON_DIR.new) first, and only when every source has built and every file the game reads
// is there are the new files moved into OUTPUT_DIR (and ICON_DIR), each by a rename, and
// the files no source made any more removed. A failed run leaves the pack as it was. The
// folder itself stays, so a game running in it reads the new files from then on.
#include "datagen.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = datagen::fs;

// A folder written beside its final place, whose files are moved there when done.
class Staged {
  public:
    explicit Staged(fs::path final) : final_(std::move(final)), fresh_(final_.string() + ".new") {
        if (fs::exists(final_) && !fs::is_directory(final_))
            throw std::runtime_error(final_.string() + " is not a folder");
        fs::remove_all(fresh_);
        fs::create_directories(fresh_);
    }
    ~Staged() {
        std::error_code ignored;
        fs::remove_all(fresh_, ignored);
    }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    const fs::path& path() const { return fresh_; }

    // Every new file takes its place (a rename: a reader sees the old file or the new one,
    // never half of one); then files and folders that the run did not make are removed.
    void commit() {
        fs::create_directories(final_);
        std::set<fs::path> made;
        for (const auto& entry : fs::recursive_directory_iterator(fresh_)) {
            const fs::path relative = fs::relative(entry.path(), fresh_);
            made.insert(relative);
            if (entry.is_directory())
                fs::create_directories(final_ / relative);
            else
                fs::rename(entry.path(), final_ / relative);
        }
        std::vector<fs::path> stale;
        for (const auto& entry : fs::recursive_directory_iterator(final_))
            if (!made.count(fs::relative(entry.path(), final_))) stale.push_back(entry.path());
        for (const fs::path& path : stale)
            fs::remove_all(path);
    }

  private:
    fs::path final_;
    fs::path fresh_;
};

} // namespace

int main(int argc, char** argv) {
    const bool withIcon = argc == 7 && std::string(argv[3]) == "--icon";
    if (argc != 3 && !withIcon) {
        std::cerr << "usage: brambleward-datagen SOURCE_DIR OUTPUT_DIR"
                     " [--icon PICTURE SIZES ICON_DIR]\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    try {
        std::optional<datagen::IconRequest> icon;
        if (withIcon)
            icon = datagen::IconRequest{argv[4], datagen::parseIconSizes(argv[5]), argv[6]};
        if (!fs::is_directory(source))
            throw datagen::SourceError(source.string() + ": not a folder");
        // A mistake in a tune is looked for before anything is made, and a file the game
        // reads that no source makes (or a picture for the icon) before the sounds are made,
        // rather than after them.
        datagen::checkTunes(source);
        Staged pack(output);
        datagen::PackReport report;
        datagen::buildPictures(source, pack.path(), report);
        const std::vector<std::string> missing = datagen::missingSources(source);
        if (!missing.empty()) {
            std::string list;
            for (const std::string& item : missing)
                list += (list.empty() ? "" : ", ") + item;
            throw datagen::SourceError("the game reads files that no source makes: " + list);
        }
        if (icon) datagen::checkIconPicture(source, *icon);
        datagen::buildSounds(source, pack.path(), report);
        std::optional<Staged> icons;
        if (icon) {
            icons.emplace(icon->folder);
            datagen::IconRequest staged = *icon;
            staged.folder = icons->path();
            datagen::buildIcons(pack.path(), staged, report);
        }
        if (icons) icons->commit();
        pack.commit();
        std::cout << "brambleward-datagen: " << report.images << " images and " << report.sounds
                  << " sounds (" << (report.bytes + 1023) / 1024 << " KiB) written to "
                  << output.string();
        if (icon)
            std::cout << "; the icon from " << icon->picture << " in " << report.icons
                      << " sizes written to " << icon->folder.string();
        std::cout << "\n";
    } catch (const std::exception& error) {
        std::cerr << "brambleward-datagen: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
