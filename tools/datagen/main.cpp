// brambleward-datagen SOURCE_DIR OUTPUT_DIR
// Writes images/*.png and sound/*.wav for the game from the text sources in SOURCE_DIR.
#include "datagen.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: brambleward-datagen SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    const datagen::fs::path source = argv[1];
    const datagen::fs::path output = argv[2];
    try {
        if (!datagen::fs::is_directory(source))
            throw datagen::SourceError(source.string() + ": not a folder");
        datagen::PackReport report;
        datagen::buildPictures(source, output, report);
        datagen::buildSounds(source, output, report);
        std::cout << "brambleward-datagen: " << report.images << " images and " << report.sounds
                  << " sounds (" << (report.bytes + 1023) / 1024 << " KiB) written to "
                  << output.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "brambleward-datagen: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
