// One frame of the game as a program runs it, whichever loop calls it: the desktop's blocking
// loop (main.cpp, with the limiter's wait between frames) or a platform's callback when a frame
// is due. A frame takes its input (the window's event and held keys, or the input script's
// next line), runs the game's frame, holds the screen saver, presents, writes the logs the
// tests asked for and counts itself against BRAMBLEWARD_QUIT_AFTER.
#pragma once

#include <string>

#include "game/game.h"
#include "media/pacing.h"
#include "shell/frame_log.h"
#include "shell/input_script.h"

namespace bw {

// Who keeps the 60 frames a second (BRAMBLEWARD_LIMITER): the game's own limiter (the
// default), the library's frame-rate limit ("sfml"), or nobody ("none": frames as fast as they
// are drawn, for tests that need many frames, not their pace).
enum class Pacing { Game, Library, None };

// The switches a run is measured and tested by, read from the environment (main.cpp tells
// each): none of them changes anything when unset. The paths are copies, empty when unset:
// what the environment gives may move when it is changed later (on Windows the sound's
// environment is set after these are read, and the C library then makes its table anew).
struct RunSwitches {
    long quitAfter = 0; // BRAMBLEWARD_QUIT_AFTER: frames, 0 for no limit
    Pacing pacing = Pacing::Game;
    std::string pacingLog;   // BRAMBLEWARD_PACING_LOG
    std::string frameLog;    // BRAMBLEWARD_FRAME_LOG
    std::string inputScript; // BRAMBLEWARD_INPUT_SCRIPT
};

// Reads the switches; a value that is set but unusable is said in a line and passed over.
RunSwitches readRunSwitches();

// A running game: its state, its media, the logs and the script, and what the frames so far
// have done.
struct GameRun {
    GameRun(Game& g, Media& m, const RunSwitches& s, ScriptReader* reader)
        : game(g), media(m), switches(s), script(reader), pacingLog(s.pacingLog.c_str()),
          frameLog(s.frameLog.c_str()) {}

    Game& game;
    Media& media;
    const RunSwitches& switches; // outlive the run
    ScriptReader* script;        // null: the window's keys
    PacingLog pacingLog;
    FrameLog frameLog;

    long frames = 0;         // frames run so far
    int status = 0;          // the program's exit status: 2 after a script that fails
    ClockNs presentedNs = 0; // when the last frame's present returned (with a pacing log)
};

// Runs one frame. False, without running one, when the input script has ended or failed
// (`status` then says which); true otherwise. The game goes on while game.windowOpen.
bool stepFrame(GameRun& run);

// Takes the window's events and drops them (while the input script serves instead).
void dropWindowEvents(Media& media);

} // namespace bw
