// Games played by the autoplay player and written down frame by frame, to be replayed
// through the trace tool with events of a test's own added: the same game with and without
// a pause, a lost focus or a key press, compared line by line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "autoplay.h"
#include "game/game.h"

namespace bw::test {

// One frame of a script, and the state the game was in after it when it was recorded.
struct ScriptFrame {
    std::string events = "-"; // "-" or the comma-separated events of a script line
    HeldKeys held{};
    int gameState = 0;
    int frameCounter = 0;
    int areaNumber = 0;
    bool bossAlive = false;
    bool playerInPlay = false;
    int score = 0;
};

// The held keys as a script writes them ("-" for none).
std::string heldLetters(const HeldKeys& held);

// Adds an event to a frame's events.
void addEvent(ScriptFrame& frame, const std::string& event);

// Writes frames as a script, a line for each run of equal frames.
std::string scriptOf(const std::vector<ScriptFrame>& frames);

// A recorded game: frames[i] is frame i + 1 (line i + 1 of its trace).
struct RecordedPlay {
    std::vector<ScriptFrame> frames;

    // The number of the first frame from `from` on after which `wanted` holds; 0 if none.
    long long frameWhere(const std::function<bool(const ScriptFrame&)>& wanted,
                         long long from = 1) const;
};

using Chooser = std::function<AutoplayChoice(const Game&)>;

// Plays from start-up, with the keys `choose` picks (the autoplay player's unless told
// otherwise), until `done` holds for a frame just recorded or `limit` frames have been played.
RecordedPlay recordPlay(const std::function<bool(const ScriptFrame&)>& done, long long limit,
                        const Chooser& choose = autoplayChoose);

// The frames with a pause in them: frame `at` (1-based) takes `pausing` as well, then the
// pause screen shows for `length` frames, the last of which takes P.
std::vector<ScriptFrame> withPause(const std::vector<ScriptFrame>& frames, long long at,
                                   long long length, const std::string& pausing = "key:P");

// Runs a script through the trace tool in-process (`frames` as its --frames, -1 for none)
// and hands every printed line from line `first` on to `line` with its number, without
// keeping them (the lines before `first` are not written at all). Returns the exit status;
// the tool's errors go to `errors`.
int traceEach(const std::string& script, long long frames,
              const std::function<void(long long, const std::string&)>& line,
              std::string* errors = nullptr, long long first = 0);

} // namespace bw::test
