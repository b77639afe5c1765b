// The autoplay player plays a whole game on the headless core: from the title through all
// five Areas and the closing scene back to the title screen.
#include <gtest/gtest.h>

#include <cstdio>

#include "autoplay.h"
#include "test_game.h"

namespace bw::test::autoplay_test {
namespace {

TEST(Autoplay, WinsTheWholeGameAndReturnsToTheTitle) {
    TestGame t;
    const AutoplayResult result = autoplayWholeGame(t.g(), t.m(), 400000);
    std::printf("autoplay: %lld frames, %d Areas cleared, %d game overs, lives lost by Area "
                "%d %d %d %d %d, score at the ending %d\n",
                result.frames, result.areasCleared, result.gameOvers, result.livesLost[1],
                result.livesLost[2], result.livesLost[3], result.livesLost[4], result.livesLost[5],
                result.scoreAtEnding);
    EXPECT_EQ(result.areasCleared, 5);
    EXPECT_TRUE(result.reachedEnding);
    EXPECT_TRUE(result.backAtTitle);
    // Back on the title screen everything is as a new game has it.
    EXPECT_EQ(t.g().areaNumber, 1);
    EXPECT_EQ(t.g().score, 0);
    EXPECT_EQ(t.g().lives, 3);
    EXPECT_EQ(t.g().weaponLevel, 0);
    EXPECT_EQ(t.g().music.buffer, Sound::Poppy);
}

} // namespace
} // namespace bw::test::autoplay_test
