// brambleward-autoplay-script: writes the whole game the autoplay player plays, from start-up
// through the five Areas and the closing scene back to the title screen, as a script in the
// trace tool's language (the keys of every frame), to standard output. Another build's trace
// tool (the Windows one, under Wine) replays it, and its trace is compared with this build's.
#include <cstdio>

#include "recorded_play.h"
#include "game/game_state.h"

int main() {
    using namespace bw;
    const test::RecordedPlay play = test::recordPlay(
        [ending = false](const test::ScriptFrame& f) mutable {
            ending = ending || f.gameState == Ending;
            return ending && f.gameState == Title;
        },
        400000);
    const std::string script = test::scriptOf(play.frames);
    if (std::fwrite(script.data(), 1, script.size(), stdout) != script.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brambleward-autoplay-script: cannot write the script\n");
        return 1;
    }
    return 0;
}
