/*
 * Reads the environment switches of a run and carries out its single frames. A frame draws its
 * event and held keys from either the script or the window, runs the game, presents, and only then
 * counts and logs itself. GameRun carries the state between calls; a false return means the script
 * ended or failed before the frame was run.
 */
#include "shell/frame_step.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "media/platform.h"
#include "shell/events.h"

namespace bw {

namespace {

// BRAMBLEWARD_QUIT_AFTER as a frame count; 0 when unset or not a positive number.
long quitAfterFrames() {
    const char* value = std::getenv("BRAMBLEWARD_QUIT_AFTER");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long frames = std::strtol(value, &end, 10);
    // end stops at the first character that is not part of the number, so "12x" is refused whole
    // rather than read as 12.
    if (*end != '\0' || frames <= 0) {
        std::fprintf(stderr,
                     "brambleward: ignoring BRAMBLEWARD_QUIT_AFTER=\"%s\": not a frame count\n",
                     value);
        return 0;
    }
    return frames;
}

Pacing chosenPacing() {
    const char* value = std::getenv("BRAMBLEWARD_LIMITER");
    if (value && std::strcmp(value, "sfml") == 0) return Pacing::Library;
    if (value && std::strcmp(value, "none") == 0) return Pacing::None;
    // Any other value also lands here, without a message.
    return Pacing::Game;
}

} // namespace

RunSwitches readRunSwitches() {
    RunSwitches switches;
    switches.quitAfter = quitAfterFrames();
    switches.pacing = chosenPacing();
    for (auto [name, value] : {std::pair{"BRAMBLEWARD_PACING_LOG", &switches.pacingLog},
                               std::pair{"BRAMBLEWARD_FRAME_LOG", &switches.frameLog},
                               std::pair{"BRAMBLEWARD_INPUT_SCRIPT", &switches.inputScript}}) {
        if (const char* set = std::getenv(name)) value->assign(set);
    }
    return switches;
}

void dropWindowEvents(Media& media) {
    Event dropped;
    while (mediaPollEvent(media, dropped)) {
    }
}

bool stepFrame(GameRun& run) {
    FrameInput input;
    if (run.script) {
        dropWindowEvents(run.media);
        // Must come before takeEvent: it queues the line's events and fills in the held keys.
        const ScriptReader::Step step = run.script->advance(input.held);
        if (step == ScriptReader::Step::Error) {
            std::fprintf(stderr, "brambleward: the input script \"%s\": %s\n",
                         run.switches.inputScript.c_str(), run.script->error().c_str());
            run.status = 2;
            return false;
        }
        // A script that has run out is a normal end, so status is left as it was.
        if (step == ScriptReader::Step::End) return false;
        input.event = takeFrameEvent([&run](Event& e) { return run.script->takeEvent(e); });
    } else {
        input.event = takeFrameEvent([&run](Event& e) { return mediaPollEvent(run.media, e); });
        input.held = mediaHeldKeys(run.media);
    }
    runFrame(run.game, run.media, input);
    mediaHoldScreenSaver(run.media, screenSaverWaits(run.game));
    mediaPresent(run.media);
    if (run.pacingLog.enabled()) run.presentedNs = monotonicNs();
    ++run.frames;
    run.frameLog.frame(run.frames, run.game);
    const long quitAfter = run.switches.quitAfter;
    // The frame that reaches the limit is still run, presented and logged: with 3, windowOpen is
    // cleared after the third frame.
    if (quitAfter > 0 && run.frames >= quitAfter) run.game.windowOpen = false;
    return true;
}

} // namespace bw
