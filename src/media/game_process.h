// What the game does about its own process on its platform, before anything else and when it
// must end: each platform's (linux/game_process.cpp, windows/game_process.cpp).
#pragma once

namespace bw {

// On Windows: a game started from a console speaks to that console (a windowed program has
// none of its own), and one started from a shortcut, Explorer or a console in another folder
// finds its data in the folder "data" beside the executable (it becomes the working
// directory); without one there, the working directory serves, as on Linux. Nothing to do on
// Linux.
void prepareGameProcess();

// Tells the player why the game cannot start, `line` without the program's name, where no
// console shows standard error: on Windows, a message box when standard error goes nowhere.
// (The line itself is written to standard error by the caller, on every platform.)
void showFatalMessage(const char* line);

} // namespace bw
