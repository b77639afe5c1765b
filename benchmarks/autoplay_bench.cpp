// A whole game, title to title, played by the autoplay player on the headless media layer;
// prints the frames played, the wall time and the peak resident memory of the process.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "autoplay.h"
#include "media/headless_media.h"
#include "game/game.h"

#ifndef BRAMBLEWARD_DATA_DIR
#define BRAMBLEWARD_DATA_DIR "data"
#endif

int main() {
    auto media = std::make_unique<bw::Media>(BRAMBLEWARD_DATA_DIR);
    auto game = std::make_unique<bw::Game>();
    const auto start = std::chrono::steady_clock::now();
    bw::startUp(*game, *media);
    const bw::test::AutoplayResult result = bw::test::autoplayWholeGame(*game, *media, 400000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %lld\nareas_cleared %d\nback_at_title %d\nseconds %.3f\nmaxrss_kb %ld\n",
                result.frames, result.areasCleared, result.backAtTitle ? 1 : 0, seconds,
                usage.ru_maxrss);
    return result.backAtTitle ? 0 : 1;
}
