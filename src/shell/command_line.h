// The game's command line. Without arguments the game starts; `--help` and `--version`
// print what they name and end the program before any window is opened, so they work
// without a display.
#pragma once

namespace bw {

// Returns -1 when the game is to start; otherwise the status the program ends with: 0 after
// printing the help or the version, 2 after one line naming an unknown argument and the
// usage line on standard error, 1 when standard output cannot be written.
int commandLineExitStatus(int argc, char** argv);

} // namespace bw
