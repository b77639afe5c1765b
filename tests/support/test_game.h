// Helpers shared by the tests: a game on the headless media layer, and a way to run a
// script through the trace tool and read its lines back as JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "media/headless_media.h"
#include "game/game.h"

namespace bw::test {

// The data pack of the build, so pictures have their real sizes.
inline const char* dataDir() {
    return BRAMBLEWARD_DATA_DIR;
}

// A started game with its own headless media. Both live on the heap: the game is large.
struct TestGame {
    std::unique_ptr<Media> media = std::make_unique<Media>(dataDir());
    std::unique_ptr<Game> game = std::make_unique<Game>();

    TestGame() { startUp(*game, *media); }
    Game& g() { return *game; }
    Media& m() { return *media; }

    // Runs one frame with the given event and held keys, recording only this frame's
    // drawing and sound operations.
    void frame(Event event = {}, HeldKeys held = {}) {
        media->clearFrameRecord();
        game->random.draws = 0;
        runFrame(*game, *media, FrameInput{event, held});
    }
    void frames(int n, HeldKeys held = {}) {
        for (int i = 0; i < n; ++i)
            frame({}, held);
    }
    // From start-up through the title screen into the story of Area 1 (frameCounter 0).
    void startStory() {
        frame();
        frame(Event{EventKind::KeyPress, Key::Space});
    }
};

inline Event keyPress(Key key) {
    return Event{EventKind::KeyPress, key};
}

// The loss of the keyboard focus: pauses a play-field frame as P does.
inline const Event kFocusLost{EventKind::FocusLost, Key::Other};

// Runs a trace script in-process; returns every printed line parsed, and the exit status.
// With `first`, the lines of the frames before it are not written: lines[0] is line `first`.
struct TraceRun {
    int status = 0;
    std::vector<std::string> rawLines; // as printed
    std::vector<nlohmann::json> lines;
    std::string errors;
};
TraceRun runScript(const std::string& script, long long frames = -1, bool draws = false,
                   long long first = 0);

} // namespace bw::test
