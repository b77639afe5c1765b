// The game: open the window, start up, run the main loop at 60 frames per second, shut
// down. It reads its data files from the working directory. Its only arguments are --help
// and --version (shell/command_line.h), answered before anything is opened.
//
// Three environment variables exist for measuring the game, and change nothing without
// them:
//   BRAMBLEWARD_PACING_LOG=<file>  writes, for every frame, the time its present returned,
//                                  the time its wait for the deadline ended (steady clock,
//                                  ns), the process's CPU time then (ns) and 1 when the frame
//                                  was shown, 0 when the window was hidden and it was neither
//                                  drawn nor shown, one frame a line; with SFML's limiter the
//                                  wait lies inside the present and the first two are the
//                                  same (shell/frame_clock.h);
//   BRAMBLEWARD_LIMITER=sfml       paces with SFML's own frame-rate limit instead of ours;
//   BRAMBLEWARD_QUIT_AFTER=<n>     closes the game after n frames, as Escape would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "media/sfml_media.h"
#include "shell/command_line.h"
#include "shell/events.h"
#include "shell/frame_clock.h"
#include "shell/game.h"

namespace {

// BRAMBLEWARD_QUIT_AFTER as a frame count; 0 when unset or not a positive number.
long quitAfterFrames() {
    const char* value = std::getenv("BRAMBLEWARD_QUIT_AFTER");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long frames = std::strtol(value, &end, 10);
    if (*end != '\0' || frames <= 0) {
        std::fprintf(stderr,
                     "brambleward: ignoring BRAMBLEWARD_QUIT_AFTER=\"%s\": not a frame count\n",
                     value);
        return 0;
    }
    return frames;
}

bool useLibraryLimiter() {
    const char* value = std::getenv("BRAMBLEWARD_LIMITER");
    return value && std::strcmp(value, "sfml") == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = bw::commandLineExitStatus(argc, argv); status >= 0) return status;

    std::string error;
    bw::MediaPtr media = bw::openSfmlMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward: cannot open a window: %s\n", error.c_str());
        return 1;
    }

    const long quitAfter = quitAfterFrames();
    const bool libraryLimiter = useLibraryLimiter();
    bw::PacingLog pacingLog(std::getenv("BRAMBLEWARD_PACING_LOG"));
    if (libraryLimiter) bw::mediaSetLibraryFrameLimit(*media, 60);

    // The game state is large (every record of the game); it lives on the heap.
    auto game = std::make_unique<bw::Game>();
    bw::startUp(*game, *media);

    auto poll = [&media](bw::Event& event) { return bw::mediaPollEvent(*media, event); };
    bw::FrameLimiter limiter;
    if (!libraryLimiter) limiter.start();
    long frames = 0;
    while (game->windowOpen) {
        bw::FrameInput input;
        input.event = bw::takeFrameEvent(poll);
        input.held = bw::mediaHeldKeys(*media);
        bw::runFrame(*game, *media, input);
        bw::mediaHoldScreenSaver(*media, bw::screenSaverWaits(*game));
        bw::mediaPresent(*media);
        const bw::ClockNs presentedNs = pacingLog.enabled() ? bw::monotonicNs() : 0;
        if (quitAfter > 0 && ++frames >= quitAfter) game->windowOpen = false;
        if (!libraryLimiter) limiter.waitForDeadline();
        if (pacingLog.enabled()) {
            pacingLog.frame(presentedNs, libraryLimiter ? presentedNs : bw::monotonicNs(),
                            bw::mediaWindowSeen(*media));
        }
    }

    bw::shutDown(*game, *media); // stops the music
    bw::mediaCloseWindow(*media);
    // Release in the reverse order of creation: the game's records, then the sounds, buffers,
    // fonts, pictures and the window.
    game.reset();
    media.reset();
    return 0;
}
