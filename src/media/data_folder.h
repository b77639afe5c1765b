// Where the game reads its data files, on every platform: the folder "data" beside the
// executable, else the working directory. So a game started from a shortcut, a file manager
// or a console in another folder finds its data, and an installed game, whose launcher starts
// it in its data folder, too.
#pragma once

#include <filesystem>
#include <string>

namespace bw {

// Whether `folder` holds any of the game's data files: one of its pictures or sounds, by the
// names the game reads (files.cpp).
bool holdsGameData(const std::filesystem::path& folder);

// The folder the game reads its data from: "data" beside the executable where it holds any
// of the game's files, else the working directory where that does. Empty where neither does;
// `looked` then says, in one line without the program's name, where the game looked.
std::filesystem::path chooseDataFolder(const std::filesystem::path& executable,
                                       const std::filesystem::path& working, std::string& looked);

// Makes the folder chooseDataFolder gives for the executable at `executable` the working
// directory (the game's files are named relative to it). "" when it has found one, else the
// line that says where it looked: the game then runs on in the working directory as it is,
// every picture, sound and text left empty.
std::string enterDataFolder(const std::filesystem::path& executable);

} // namespace bw
