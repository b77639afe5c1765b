// Fuzz target: the game fed arbitrary keys frame by frame on the headless core. An input
// picks a starting point (the title screen, or a moment of a whole game played by the
// autoplay player: story, play, boss fights, the closing scene of every Area) and then
// stretches of keys, three bytes each; after every frame the game's state must stay inside
// its rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "autoplay.h"
#include "invariants.h"
#include "media/headless_media.h"
#include "random_keys.h"
#include "game/game.h"

namespace {

using namespace bw;

constexpr int kFrameBudget = 3000;  // frames played per input at most
constexpr int kSnapshotEvery = 900; // frames between starting points

struct Library {
    std::unique_ptr<Media> media = std::make_unique<Media>(BRAMBLEWARD_DATA_DIR);
    std::vector<std::unique_ptr<Game>> starts;
    std::unique_ptr<Game> game = std::make_unique<Game>();

    Library() {
        auto keep = [&](const Game& g) { starts.push_back(std::make_unique<Game>(g)); };
        Game& g = *game;
        startUp(g, *media);
        keep(g);
        // One whole game by the autoplay player, kept every so many frames.
        for (long long frame = 1; frame <= 60000; ++frame) {
            const test::AutoplayChoice choice = test::autoplayChoose(g);
            runFrame(g, *media, FrameInput{choice.event, choice.held});
            if (frame % kSnapshotEvery == 0) keep(g);
            if (g.gameState == Title && frame > 100) break;
        }
    }

    // The working game, set to starting point `index`.
    Game& start(std::size_t index) {
        *game = *starts[index % starts.size()];
        return *game;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

[[noreturn]] void fail(const Game& g, int frame, const std::string& what) {
    std::fprintf(stderr, "fuzz_frames: after frame %d (state %d, Area %d): %s\n", frame,
                 g.gameState, g.areaNumber, what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Library& lib = library();
    Game& g = lib.start(data[0]);
    Media& media = *lib.media;
    int played = 0;
    for (std::size_t at = 1; at + 3 <= size && played < kFrameBudget; at += 3) {
        const test::Stretch stretch = test::decodeStretch(data[at], data[at + 1], data[at + 2]);
        for (int i = 0; i < stretch.frames && played < kFrameBudget; ++i) {
            media.clearFrameRecord();
            runFrame(g, media, test::stretchInput(stretch, i, g));
            ++played;
            const std::string broken = test::brokenInvariant(g);
            if (!broken.empty()) fail(g, played, broken);
            if (!g.windowOpen) return 0;
        }
    }
    return 0;
}
