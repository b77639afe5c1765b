// brambleward-area-tour: a test tool, not the player's game. The game reads the pictures of an
// Area only when it reaches that Area, so a minute of real play reads those of Area 1 alone.
// This tool opens the real window through the SFML media layer and loads every Area and the
// closing scene in turn, each from a fresh game sent on to it the way the game moves on after
// a cleared Area, and runs and presents a few frames of each (the story's start, with the
// autoplay player's keys: it fires and moves). Run in a data folder with damaged files, it
// shows that every picture of the game is read, and how the game takes it.
//
// It prints one line "AREA <n> state=<state> frame=<frame>" after each Area's frames (6 is the
// closing scene) and "DONE frames=<n>" at the end, with exit status 0. Run it in the data
// folder.
#include <cstdio>
#include <memory>
#include <string>

#include "autoplay.h"
#include "media/platform.h"
#include "media/window_testing.h"
#include "game/game.h"

namespace {

// Frames run in each Area after its load: the story's first line runs in at frame 20.
constexpr int kFramesPerArea = 45;

} // namespace

int main() {
    std::string error;
    bw::MediaPtr media = bw::openMedia(error);
    if (!media) {
        std::printf("FAIL cannot open a window: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<bw::Game>();
    long long frames = 0;
    auto frame = [&](bool autoplay, bw::Event event = {}) {
        bw::FrameInput input{};
        input.event = event;
        if (autoplay) {
            const bw::test::AutoplayChoice choice = bw::test::autoplayChoose(*game);
            input.event = choice.event;
            input.held = choice.held;
        }
        bw::runFrame(*game, *media, input);
        bw::mediaPresent(*media);
        bw::Event dropped;
        while (bw::mediaPollEvent(*media, dropped)) {
        }
        ++frames;
    };

    for (int area = 1; area <= 6; ++area) {
        // Start-up and its first frame load Area 1 behind the title; a later Area is then
        // loaded by a frame in AreaCleared, as after the Area before it was cleared.
        bw::startUp(*game, *media);
        frame(false);
        if (area > 1) {
            game->areaNumber = area - 1;
            game->gameState = bw::AreaCleared;
            frame(false);
        } else {
            bw::Event space{};
            space.kind = bw::EventKind::KeyPress;
            space.key = bw::Key::Space;
            frame(false, space); // from the title screen into the story
        }
        for (int i = 0; i < kFramesPerArea; ++i)
            frame(true);
        std::printf("AREA %d state=%d frame=%d\n", area, game->gameState, game->frameCounter);
        std::fflush(stdout);
    }
    std::printf("DONE frames=%lld\n", frames);
    std::fflush(stdout);
    bw::shutDown(*game, *media);
    bw::mediaCloseWindow(*media);
    game.reset();
    media.reset();
    return 0;
}
