// The game: open the window, start up, run the frames at 60 a second (shell/frame_step.h),
// shut down. It reads its data files from the folder "data" beside the executable where that
// holds them, else from the working directory (media/data_folder.h). Its only arguments are
// --help and --version (shell/command_line.h), answered before anything is opened.
//
// Six environment variables exist for measuring and testing the game, and change nothing
// without them:
//   BRAMBLEWARD_PACING_LOG=<file>  writes, for every frame, the time its present returned,
//                                  the time its wait for the deadline ended (steady clock,
//                                  ns), the process's CPU time then (ns) and 1 when the frame
//                                  was shown, 0 when the window was hidden and it was neither
//                                  drawn nor shown, one frame a line; with SFML's limiter the
//                                  wait lies inside the present and the first two are the
//                                  same (media/pacing.h);
//   BRAMBLEWARD_LIMITER=sfml       paces with SFML's own frame-rate limit instead of ours;
//                      =none       does not pace the frames at all: they run as fast as they
//                                  are drawn (for tests that need many frames, not their pace);
//   BRAMBLEWARD_QUIT_AFTER=<n>     closes the game after n frames, as Escape would;
//   BRAMBLEWARD_FRAME_LOG=<file>   writes a line for every frame as it is presented, "FRAME
//                                  STATE AREA X Y SHOTS" (shell/frame_log.h), for tests to
//                                  wait on;
//   BRAMBLEWARD_INPUT_SCRIPT=<file> takes every frame's input from a script in the trace
//                                  tool's language (shell/input_script.h) instead of the
//                                  window's keys, read a line at a time (a pipe may feed it);
//                                  the game closes at the script's end. The window's own
//                                  events are taken and dropped;
//   BRAMBLEWARD_PRESENT=opengl     scales the picture into a larger window by OpenGL's pass
//                                  even where OpenGL is a software renderer, which otherwise
//                                  has the game scale it (media/sfml/window_picture.h).
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "game/game.h"
#include "media/data_folder.h"
#include "media/pacing.h"
#include "media/platform.h"
#include "media/window_testing.h"
#include "shell/command_line.h"
#include "shell/frame_step.h"
#include "shell/input_script.h"

int main(int argc, char** argv) {
    bw::prepareGameProcess();
    if (const int status = bw::commandLineExitStatus(argc, argv); status >= 0) return status;
    if (const std::string looked = bw::enterDataFolder(bw::executablePath()); !looked.empty()) {
        std::fprintf(stderr, "brambleward: %s\n", looked.c_str());
        bw::showWarningMessage(looked.c_str());
        bw::mediaQuietLibraryReports();
    }
    const bw::RunSwitches switches = bw::readRunSwitches();

    // A script of inputs is opened before the window, so that a wrong path is said at once.
    // While the game waits for its next line, it keeps taking its window's events (set below).
    std::optional<bw::WaitingInput> scriptBuffer;
    std::optional<std::istream> scriptStream;
    std::optional<bw::ScriptReader> script;
    if (!switches.inputScript.empty()) {
        const char* path = switches.inputScript.c_str();
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored) ||
            !scriptBuffer.emplace(path, nullptr).isOpen()) {
            std::fprintf(stderr, "brambleward: cannot open the input script \"%s\"\n", path);
            return 2;
        }
        scriptStream.emplace(&*scriptBuffer);
        script.emplace(*scriptStream);
    }

    std::string error;
    bw::MediaPtr media = bw::openMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward: cannot open a window: %s\n", error.c_str());
        bw::showFatalMessage(("cannot open a window: " + error).c_str());
        return 1;
    }
    if (switches.pacing == bw::Pacing::Library) bw::mediaSetLibraryFrameLimit(*media, 60);
    if (scriptBuffer) scriptBuffer->setWhileWaiting([&media] { bw::dropWindowEvents(*media); });

    // The game state is large (every record of the game); it lives on the heap.
    auto game = std::make_unique<bw::Game>();
    int status = 0;
    {
        bw::GameRun run(*game, *media, switches, script ? &*script : nullptr);
        run.frameLog.window(bw::mediaWindowId(*media));
        bw::startUp(*game, *media);

        // The desktop's loop: a frame, then the wait for the next one's deadline.
        bw::FrameLimiter limiter;
        if (switches.pacing == bw::Pacing::Game) limiter.start();
        while (game->windowOpen && bw::stepFrame(run)) {
            if (switches.pacing == bw::Pacing::Game) limiter.waitForDeadline();
            if (run.pacingLog.enabled()) {
                run.pacingLog.frame(run.presentedNs,
                                    switches.pacing == bw::Pacing::Library ? run.presentedNs
                                                                           : bw::monotonicNs(),
                                    bw::mediaWindowSeen(*media));
            }
        }
        status = run.status;
    }

    bw::shutDown(*game, *media); // stops the music
    bw::mediaCloseWindow(*media);
    // Release in the reverse order of creation: the game's records, then the sounds, buffers,
    // fonts, pictures and the window.
    game.reset();
    media.reset();
    return status;
}
