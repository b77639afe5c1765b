// The game: open the window, start up, run the main loop at 60 frames per second, shut
// down. It reads its data files from the working directory (on Windows, from the folder
// "data" beside the executable where there is one: media/game_process.h). Its only
// arguments are --help and --version (shell/command_line.h), answered before anything is
// opened.
//
// Five environment variables exist for measuring and testing the game, and change nothing
// without them:
//   BRAMBLEWARD_PACING_LOG=<file>  writes, for every frame, the time its present returned,
//                                  the time its wait for the deadline ended (steady clock,
//                                  ns), the process's CPU time then (ns) and 1 when the frame
//                                  was shown, 0 when the window was hidden and it was neither
//                                  drawn nor shown, one frame a line; with SFML's limiter the
//                                  wait lies inside the present and the first two are the
//                                  same (shell/frame_clock.h);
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
//                                  events are taken and dropped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "media/frame_limiter.h"
#include "media/game_process.h"
#include "media/sfml_media.h"
#include "media/waiting_input.h"
#include "shell/command_line.h"
#include "shell/events.h"
#include "shell/frame_clock.h"
#include "shell/frame_log.h"
#include "shell/game.h"
#include "shell/input_script.h"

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

enum class Limiter { Game, Library, None };

Limiter chosenLimiter() {
    const char* value = std::getenv("BRAMBLEWARD_LIMITER");
    if (value && std::strcmp(value, "sfml") == 0) return Limiter::Library;
    if (value && std::strcmp(value, "none") == 0) return Limiter::None;
    return Limiter::Game;
}

} // namespace

int main(int argc, char** argv) {
    bw::prepareGameProcess();
    if (const int status = bw::commandLineExitStatus(argc, argv); status >= 0) return status;

    // A script of inputs is opened before the window, so that a wrong path is said at once.
    // While the game waits for its next line, it keeps taking its window's events (set below).
    const char* scriptPath = std::getenv("BRAMBLEWARD_INPUT_SCRIPT");
    std::optional<bw::WaitingInput> scriptBuffer;
    std::optional<std::istream> scriptStream;
    std::optional<bw::ScriptReader> script;
    if (scriptPath && *scriptPath) {
        std::error_code ignored;
        if (std::filesystem::is_directory(scriptPath, ignored) ||
            !scriptBuffer.emplace(scriptPath, nullptr).isOpen()) {
            std::fprintf(stderr, "brambleward: cannot open the input script \"%s\"\n", scriptPath);
            return 2;
        }
        scriptStream.emplace(&*scriptBuffer);
        script.emplace(*scriptStream);
    }

    std::string error;
    bw::MediaPtr media = bw::openSfmlMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward: cannot open a window: %s\n", error.c_str());
        bw::showFatalMessage(("cannot open a window: " + error).c_str());
        return 1;
    }

    const long quitAfter = quitAfterFrames();
    const Limiter pacing = chosenLimiter();
    bw::PacingLog pacingLog(std::getenv("BRAMBLEWARD_PACING_LOG"));
    bw::FrameLog frameLog(std::getenv("BRAMBLEWARD_FRAME_LOG"));
    frameLog.window(bw::mediaWindowId(*media));
    if (pacing == Limiter::Library) bw::mediaSetLibraryFrameLimit(*media, 60);

    // The game state is large (every record of the game); it lives on the heap.
    auto game = std::make_unique<bw::Game>();
    bw::startUp(*game, *media);

    auto poll = [&media](bw::Event& event) { return bw::mediaPollEvent(*media, event); };
    auto dropEvents = [&media] {
        bw::Event dropped;
        while (bw::mediaPollEvent(*media, dropped)) {
        }
    };
    if (scriptBuffer) scriptBuffer->setWhileWaiting(dropEvents);
    bw::FrameLimiter limiter;
    if (pacing == Limiter::Game) limiter.start();
    long frames = 0;
    int status = 0;
    while (game->windowOpen) {
        bw::FrameInput input;
        if (script) {
            dropEvents();
            const bw::ScriptReader::Step step = script->advance(input.held);
            if (step == bw::ScriptReader::Step::Error) {
                std::fprintf(stderr, "brambleward: the input script \"%s\": %s\n", scriptPath,
                             script->error().c_str());
                status = 2;
                break;
            }
            if (step == bw::ScriptReader::Step::End) break;
            input.event =
                bw::takeFrameEvent([&script](bw::Event& e) { return script->takeEvent(e); });
        } else {
            input.event = bw::takeFrameEvent(poll);
            input.held = bw::mediaHeldKeys(*media);
        }
        bw::runFrame(*game, *media, input);
        bw::mediaHoldScreenSaver(*media, bw::screenSaverWaits(*game));
        bw::mediaPresent(*media);
        const bw::ClockNs presentedNs = pacingLog.enabled() ? bw::monotonicNs() : 0;
        ++frames;
        frameLog.frame(frames, *game);
        if (quitAfter > 0 && frames >= quitAfter) game->windowOpen = false;
        if (pacing == Limiter::Game) limiter.waitForDeadline();
        if (pacingLog.enabled()) {
            pacingLog.frame(presentedNs,
                            pacing == Limiter::Library ? presentedNs : bw::monotonicNs(),
                            bw::mediaWindowSeen(*media));
        }
    }

    bw::shutDown(*game, *media); // stops the music
    bw::mediaCloseWindow(*media);
    // Release in the reverse order of creation: the game's records, then the sounds, buffers,
    // fonts, pictures and the window.
    game.reset();
    media.reset();
    return status;
}
