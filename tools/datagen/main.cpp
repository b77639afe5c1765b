// brambleward-datagen SOURCE_DIR OUTPUT_DIR [--icon PICTURE SIZES ICON_DIR]
// Writes images/*.png and sound/*.wav for the game from the text sources in SOURCE_DIR.
// With --icon it also makes the desktop icon from the pack's picture images/PICTURE.png in
// each of the comma-separated SIZES, as ICON_DIR/hicolor/NxN/apps/brambleward.png.
//
// The pack is made whole or not at all: everything is written into OUTPUT_DIR.new (and
// ICON_DIR.new) first, and only when every source has built and every file the game reads
// is there does it take the place of OUTPUT_DIR (and ICON_DIR). A failed run leaves the
// pack as it was, and a pack never keeps a file whose source is gone.
#include "datagen.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = datagen::fs;

// A folder written beside its final place and put there whole when done.
class Staged {
  public:
    explicit Staged(fs::path final)
        : final_(std::move(final)), fresh_(final_.string() + ".new"),
          old_(final_.string() + ".old") {
        if (fs::exists(final_) && !fs::is_directory(final_))
            throw std::runtime_error(final_.string() + " is not a folder");
        // A run stopped between the two renames of commit() left the old folder aside.
        if (!fs::exists(final_) && fs::is_directory(old_)) fs::rename(old_, final_);
        fs::remove_all(fresh_);
        fs::remove_all(old_);
        fs::create_directories(fresh_);
    }
    ~Staged() {
        std::error_code ignored;
        fs::remove_all(fresh_, ignored);
    }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    const fs::path& path() const { return fresh_; }

    // The new folder takes the old one's place; the old one is removed.
    void commit() {
        const bool hadOld = fs::exists(final_);
        if (hadOld) fs::rename(final_, old_);
        try {
            fs::rename(fresh_, final_);
        } catch (...) {
            if (hadOld) fs::rename(old_, final_);
            throw;
        }
        fs::remove_all(old_);
    }

  private:
    fs::path final_;
    fs::path fresh_;
    fs::path old_;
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
        Staged pack(output);
        datagen::PackReport report;
        datagen::buildPictures(source, pack.path(), report);
        datagen::buildSounds(source, pack.path(), report);
        const std::vector<std::string> missing = datagen::missingSources(source);
        if (!missing.empty()) {
            std::string list;
            for (const std::string& item : missing)
                list += (list.empty() ? "" : ", ") + item;
            throw datagen::SourceError("the game reads files that no source makes: " + list);
        }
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
