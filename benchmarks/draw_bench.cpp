// Figures for the SFML media layer, run on a display (./bench starts Xvfb, where OpenGL is
// Mesa's software renderer) with the data folder as the working directory:
//   - opening the window (with its OpenGL context, fonts and sounds) and the game's start-up;
//   - Area loads: the first load of each Area's pictures (files read, textures uploaded) and
//     repeat loads when every texture is already there;
//   - one drawn frame in the heaviest state: runFrame, then the present, then glFinish so
//     that the software renderer's work is counted in full; no frame limit, no vsync.
//   - the same frame without the player shots, for comparison;
//   - the same frame in larger windows, the 640 x 480 picture scaled into them: 1280 x 960 (2x,
//     nearest sampling), 1440 x 1080 (2.25x, sharp bilinear, as maximised on a 1920 x 1080
//     screen) and 1920 x 1440 (3x); the screen should hold them (./bench's is 2048 x 1536).
// Prints one figure a line, "name value...", times in milliseconds.
//
// Usage: brambleward_draw_bench [FRAMES]   (drawn frames to time, 600 by default)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "heavy_state.h"
#include "media/platform.h"
#include "media/window_testing.h"
#include "game/game.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

// "name median p25 p75 p99 max min count"
void printSummary(const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s %.4f %.4f %.4f %.4f %.4f %.4f %zu\n", name, percentile(samples, 50),
                percentile(samples, 25), percentile(samples, 75), percentile(samples, 99),
                samples.empty() ? 0.0 : samples.back(), samples.empty() ? 0.0 : samples.front(),
                samples.size());
}

void drainEvents(bw::Media& media) {
    bw::Event event;
    while (bw::mediaPollEvent(media, event)) {
    }
}

// Loads Area `area` the way the game does after an Area is cleared; returns the time taken.
double timeAreaLoad(bw::Game& game, bw::Media& media, int area) {
    game.gameState = bw::AreaCleared;
    game.areaNumber = area - 1;
    const auto start = Clock::now();
    bw::runFrame(game, media, {});
    return msSince(start);
}

int liveShots(const bw::Game& game) {
    return static_cast<int>(std::count_if(game.playerShots.begin(), game.playerShots.end(),
                                          [](const bw::Projectile& p) { return p.live; }));
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 600;

    auto start = Clock::now();
    std::string error;
    bw::MediaPtr media = bw::openMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward_draw_bench: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    std::printf("open_window_ms %.3f\n", msSince(start));
    std::printf("renderer %s | %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    auto game = std::make_unique<bw::Game>();
    start = Clock::now();
    bw::startUp(*game, *media);
    std::printf("start_up_ms %.3f\n", msSince(start));

    // The very first draw and present make the software renderer set up its drawing code,
    // which would otherwise be counted against Area 1's load: the title picture is drawn
    // and presented once on its own, as the game's first frame does before loading Area 1.
    start = Clock::now();
    bw::mediaDrawSprite(*media, game->titleSprite);
    bw::mediaPresent(*media);
    std::printf("first_present_ms %.3f\n", msSince(start));

    // First loads: every picture of an Area is read and uploaded the first time it is needed.
    for (int area = 1; area <= 5; ++area)
        std::printf("first_load_area %d %.3f\n", area, timeAreaLoad(*game, *media, area));

    // Repeat loads: every texture is there; the records only take their pictures again.
    std::vector<double> repeat;
    for (int round = 0; round < 20; ++round)
        for (int area = 1; area <= 5; ++area)
            repeat.push_back(timeAreaLoad(*game, *media, area));
    printSummary("repeat_load_ms", repeat);

    // The heaviest state, in Area 4 (six enemies), firing. The state is put back every 100
    // frames, outside the timing, before any shot reaches a target.
    timeAreaLoad(*game, *media, 4);
    bw::FrameInput input{};
    input.held.fire = true;
    std::vector<double> frame;
    std::vector<double> logic;
    std::vector<double> present;
    int fewestShots = bw::kPlayerShots;
    const int warmUp = 30;
    for (int i = -warmUp; i < frames; ++i) {
        if ((i + warmUp) % 100 == 0) bw::bench::makeHeaviestState(*game);
        drainEvents(*media);
        fewestShots = std::min(fewestShots, liveShots(*game));
        const auto t0 = Clock::now();
        bw::runFrame(*game, *media, input);
        const auto t1 = Clock::now();
        bw::mediaPresent(*media);
        glFinish();
        const auto t2 = Clock::now();
        if (i < 0) continue;
        frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        present.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("heaviest_state live_shots>=%d enemies=%d boss=%d state=%d\n", fewestShots,
                game->enemyCount, game->boss.alive ? 1 : 0, game->gameState);
    printSummary("frame_ms", frame);
    printSummary("frame_run_ms", logic);
    printSummary("frame_present_ms", present);

    // The same field without a single player shot: what the 640 shot sprites cost at most, and
    // so the most that batching them into one draw could save.
    input.held.fire = false;
    std::vector<double> bare;
    for (int i = -warmUp; i < frames / 2; ++i) {
        if ((i + warmUp) % 100 == 0) {
            bw::bench::makeHeaviestState(*game);
            for (auto& shot : game->playerShots)
                shot.live = false;
        }
        drainEvents(*media);
        const auto t0 = Clock::now();
        bw::runFrame(*game, *media, input);
        bw::mediaPresent(*media);
        glFinish();
        if (i >= 0) bare.push_back(msSince(t0));
    }
    printSummary("frame_no_shots_ms", bare);

    // Larger windows: the frame is drawn at 640 x 480 as before, and its present scales it.
    input.held.fire = true;
    struct WindowSize {
        unsigned width;
        unsigned height;
        const char* name;
    };
    for (const WindowSize size :
         {WindowSize{1280, 960, "frame_1280x960_ms"}, WindowSize{1440, 1080, "frame_1440x1080_ms"},
          WindowSize{1920, 1440, "frame_1920x1440_ms"}}) {
        bw::mediaSetWindowSize(*media, size.width, size.height);
        std::vector<double> scaled;
        for (int i = -warmUp; i < frames / 2; ++i) {
            if ((i + warmUp) % 100 == 0) bw::bench::makeHeaviestState(*game);
            drainEvents(*media);
            const auto t0 = Clock::now();
            bw::runFrame(*game, *media, input);
            bw::mediaPresent(*media);
            glFinish();
            if (i >= 0) scaled.push_back(msSince(t0));
        }
        printSummary(size.name, scaled);
    }

    bw::shutDown(*game, *media);
    bw::mediaCloseWindow(*media);
    game.reset();
    media.reset();
    return 0;
}
