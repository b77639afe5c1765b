// brambleward-datagen SOURCE_DIR OUTPUT_DIR [--icon PICTURE SIZES ICON_DIR]
// Writes images/*.png and sound/*.wav for the game from the text sources in SOURCE_DIR.
// With --icon it also makes the desktop icon from the pack's picture images/PICTURE.png in
// each of the comma-separated SIZES, as ICON_DIR/hicolor/NxN/apps/brambleward.png.
#include "datagen.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    const bool withIcon = argc == 7 && std::string(argv[3]) == "--icon";
    if (argc != 3 && !withIcon) {
        std::cerr << "usage: brambleward-datagen SOURCE_DIR OUTPUT_DIR"
                     " [--icon PICTURE SIZES ICON_DIR]\n";
        return 2;
    }
    const datagen::fs::path source = argv[1];
    const datagen::fs::path output = argv[2];
    try {
        std::optional<datagen::IconRequest> icon;
        if (withIcon)
            icon = datagen::IconRequest{argv[4], datagen::parseIconSizes(argv[5]), argv[6]};
        if (!datagen::fs::is_directory(source))
            throw datagen::SourceError(source.string() + ": not a folder");
        datagen::PackReport report;
        datagen::buildPictures(source, output, report);
        datagen::buildSounds(source, output, report);
        if (icon) datagen::buildIcons(output, *icon, report);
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
