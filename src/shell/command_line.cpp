/*
 * Turns the program's arguments into an exit status, or -1 for going on to the game. All arguments
 * are read before any help or version text is printed, so an unknown one after --help still gives
 * 2 and no help. Both texts pass through one helper, which turns a failed write into status 1.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef BRAMBLEWARD_VERSION
#error "BRAMBLEWARD_VERSION is the project's version, given by the build"
#endif

namespace bw {

namespace {

// The usage line: the first line of the help, and the answer to a bad argument.
constexpr const char* kUsageLine = "Usage: brambleward [--help | --version]";

// Starts with two line ends because kUsageLine has none: one closes the usage line, the other
// leaves a blank line.
constexpr const char* kHelp =
    "\n\n"
    "Brambleward, a small side-scrolling shoot-'em-up in one 640 x 480 window: steer a little\n"
    "winged hero through five Areas of enemies, power up the weapon with strawberries and\n"
    "beat each Area's boss.\n"
    "\n"
    "Keys:\n"
    "  Space        start from the title screen\n"
    "  arrow keys   move (while held)\n"
    "  X            fire (while held)\n"
    "  P            pause and resume; the game also pauses when its window loses the focus\n"
    "  Escape       quit, as does closing the window\n"
    "\n"
    "The game reads its font (Eurostib.TTF), pictures (images/) and sounds (sound/) from the\n"
    "folder data beside it where that holds them, else from the working directory, and\n"
    "writes nothing. The installed brambleward command runs it in its data folder,\n"
    "share/games/brambleward under the installation prefix.\n"
    "\n"
    "Options:\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status: 0 after quitting, 1 when no window can be opened, 2 for a bad argument.\n";

// Prints to standard output and says whether all of it got there (a full disk or a closed
// pipe must not pass for success).
int print(const char* first, const char* second) {
    // Cleared so that an error left by earlier calls is not reported as the cause here.
    errno = 0;
    std::fputs(first, stdout);
    std::fputs(second, stdout);
    // fputs may only fill the buffer, so a full disk can show first at the flush; ferror catches a
    // write that failed before it.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Copied at once, since the fprintf below may change errno.
    const int error = errno;
    std::fprintf(stderr, "brambleward: cannot write to standard output: %s\n",
                 error ? std::strerror(error) : "write error");
    return 1;
}

} // namespace

int commandLineExitStatus(int argc, char** argv) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            std::fprintf(stderr, "brambleward: unknown argument '%s'\n%s\n", argv[i], kUsageLine);
            return 2;
        }
    }
    // Help wins when both options are given, in either order.
    if (help) return print(kUsageLine, kHelp);
    if (version) return print("brambleward " BRAMBLEWARD_VERSION, "\n");
    return -1;
}

} // namespace bw
