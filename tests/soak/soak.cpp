// The soak run: millions of headless frames of play mixing the autoplay player with random
// keys, a new game whenever one ends, each game starting in the next Area in turn. After
// every frame the game's state must stay inside its rules; memory is sampled as it goes.
//
//   brambleward-soak [--frames N] [--seed S]
//
// Prints a line every million frames and a summary; exits 1 at the first broken rule
// (naming the frame and the seed that reproduce it), 2 on bad arguments.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "autoplay.h"
#include "invariants.h"
#include "media/headless_media.h"
#include "random_keys.h"
#include "game/game.h"

namespace {

using namespace bw;

// A line of /proc/self/status, in kilobytes ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
        }
    }
    return -1;
}

bool parseCount(const char* text, long long& value) {
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, value);
    return r.ec == std::errc{} && r.ptr == end && value >= 0;
}

struct Totals {
    std::array<long long, 7> framesByArea{}; // index 1..5 the Areas, 6 the closing scene
    long long games = 0;
    long long areasCleared = 0;
    long long gameOvers = 0;
    long long endings = 0;
    long long pauses = 0;
};

} // namespace

int main(int argc, char** argv) {
    long long frames = 10'000'000;
    long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long* target = arg == "--frames" ? &frames : arg == "--seed" ? &seed : nullptr;
        if (target == nullptr || i + 1 >= argc || !parseCount(argv[++i], *target)) {
            std::fprintf(stderr, "usage: brambleward-soak [--frames N] [--seed S]\n");
            return 2;
        }
    }

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
    auto media = std::make_unique<Media>(BRAMBLEWARD_DATA_DIR);
    auto game = std::make_unique<Game>();
    Totals totals;
    int nextArea = 1;
    auto newGame = [&] {
        *game = Game{};
        startUp(*game, *media);
        ++totals.games;
    };
    newGame();

    long rssAfterFirstMillion = 0;
    long long frame = 0;
    test::Stretch stretch;
    int stretchFrame = 0;
    while (frame < frames) {
        Game& g = *game;
        if (stretchFrame == stretch.frames) {
            // Three quarters of the stretches are the autoplay player's, so games get far.
            const std::uint8_t what = random() % 4 != 0 ? 0 : byte();
            stretch = test::decodeStretch(what, byte(), byte());
            stretchFrame = 0;
        }
        if (g.gameState == Title) g.areaNumber = nextArea; // Space starts this Area
        const int before = g.gameState;
        const int area = g.areaNumber;
        media->clearFrameRecord();
        runFrame(g, *media, test::stretchInput(stretch, stretchFrame, g));
        ++stretchFrame;
        ++frame;
        const std::string broken = test::brokenInvariant(g);
        if (!broken.empty()) {
            std::printf("FAIL after frame %lld of the run (seed %lld, game %lld, Area %d, "
                        "state %d): %s\n",
                        frame, seed, totals.games, g.areaNumber, g.gameState, broken.c_str());
            return 1;
        }
        if (area >= 1 && area <= 6) ++totals.framesByArea[area];
        if (before == Title && g.gameState == Story) nextArea = nextArea % 5 + 1;
        if (g.gameState != before) {
            totals.areasCleared += g.gameState == AreaCleared;
            totals.gameOvers += g.gameState == GameOver;
            totals.endings += g.gameState == Ending;
            totals.pauses += g.gameState == Paused;
        }
        if (!g.windowOpen) newGame();
        if (frame % 1'000'000 == 0) {
            const long rss = statusKb("VmRSS");
            if (frame == 1'000'000) rssAfterFirstMillion = rss;
            std::printf("%lld frames: %lld games, resident %ld kB\n", frame, totals.games, rss);
            std::fflush(stdout);
        }
    }

    std::printf("soak: %lld frames, seed %lld, every rule held after every frame\n", frames, seed);
    std::printf("frames by Area: 1 %lld, 2 %lld, 3 %lld, 4 %lld, 5 %lld, closing scene %lld\n",
                totals.framesByArea[1], totals.framesByArea[2], totals.framesByArea[3],
                totals.framesByArea[4], totals.framesByArea[5], totals.framesByArea[6]);
    std::printf("games %lld, Areas cleared %lld, game overs %lld, endings %lld, pauses %lld\n",
                totals.games, totals.areasCleared, totals.gameOvers, totals.endings, totals.pauses);
    std::printf("resident memory: %ld kB after the first million frames, %ld kB at the end, "
                "peak %ld kB\n",
                rssAfterFirstMillion, statusKb("VmRSS"), statusKb("VmHWM"));
    return 0;
}
