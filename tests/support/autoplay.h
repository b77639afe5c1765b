// The autoplay player: reads the game state each frame and chooses its keys, the way a
// careful player would: it holds fire, steers around the enemies' aimed shots, collects
// the strawberries and stays level with the boss's body.
#pragma once

#include <array>
#include <functional>

#include "game/game.h"

namespace bw::test {

struct AutoplayChoice {
    Event event{};
    HeldKeys held{};
};

// The keys for the next frame, from the state the previous frame left.
AutoplayChoice autoplayChoose(const Game& game);

// A whole game played from start-up: title, all five Areas, the closing scene and back to
// the title screen.
struct AutoplayResult {
    bool reachedEnding = false;
    bool backAtTitle = false;
    long long frames = 0;
    int areasCleared = 0;
    int gameOvers = 0;
    std::array<int, 6> livesLost{}; // by Area, index 1..5
    int scoreAtEnding = 0;
};

// `afterFrame`, when given, is called after each frame with its number (1 for the first).
AutoplayResult autoplayWholeGame(Game& game, Media& media, long long frameLimit,
                                 const std::function<void(long long frame)>& afterFrame = {});

} // namespace bw::test
