// The frame log's line, "FRAME STATE AREA X Y SHOTS": as the log file writes it for the
// desktop's tests, and as the browser's page keeps it (window.bramblewardFrameLog), from one
// formatter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/game.h"
#include "shell/frame_log.h"

namespace bw::test::frame_log_test {
namespace {

struct Case {
    std::string name;
    long frame;
    int state;
    int area;
    float x, y;
    int liveShots;
    std::string line;
};

std::unique_ptr<Game> gameOf(const Case& c) {
    auto game = std::make_unique<Game>();
    game->gameState = c.state;
    game->areaNumber = c.area;
    game->player.x = c.x;
    game->player.y = c.y;
    for (int i = 0; i < c.liveShots; ++i)
        game->playerShots[static_cast<std::size_t>(2 * i)].live = true; // not side by side
    return game;
}

const Case kCases[] = {
    {"the first frame", 1, Restart, 1, 0, 0, 0, "1 2 1 0.0 0.0 0"},
    {"in play, shots in flight", 4321, Play, 3, 40.3f, 128.66f, 3, "4321 10 3 40.3 128.7 3"},
    {"off the field", 7, GameOver, 5, -12.5f, -0.04f, 0, "7 14 5 -12.5 -0.0 0"},
    // The widest line a frame can have: its room in the page's buffer holds it whole.
    {"the largest places", 2147483647L, Ending, 99, -FLT_MAX, FLT_MAX, kPlayerShots / 2,
     "2147483647 16 99 -" + std::string("340282346638528859811704183484516925440.0") + " " +
         "340282346638528859811704183484516925440.0 " + std::to_string(kPlayerShots / 2)},
};

TEST(FrameLogLine, SaysTheFrameStateAreaPlaceAndShots) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto game = gameOf(c);
        char line[kFrameLogLineSize];
        const int length = frameLogLine(line, sizeof line, c.frame, *game);
        EXPECT_EQ(std::string(line), c.line);
        EXPECT_EQ(length, static_cast<int>(c.line.size()));
    }
}

TEST(FrameLogLine, TheLogFileHoldsTheWindowThenALineAFrame) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("brambleward-frame-log-" + std::to_string(getpid()));
    {
        FrameLog log(path.c_str());
        ASSERT_TRUE(log.enabled());
        log.window(4194307);
        for (const Case& c : kCases)
            log.frame(c.frame, *gameOf(c));
    }
    std::ifstream file(path);
    std::stringstream read;
    read << file.rdbuf();
    std::string expected = "window 4194307\n";
    for (const Case& c : kCases)
        expected += c.line + "\n";
    EXPECT_EQ(read.str(), expected);
    std::filesystem::remove(path);
}

} // namespace
} // namespace bw::test::frame_log_test
