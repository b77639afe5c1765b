// A Game is a plain value: a copy, made at start-up or at any moment of a run, plays on
// exactly as the game it was copied from, also once that game has been wiped and freed.
// Both are compared through their trace lines, draws and sound cues included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autoplay.h"
#include "test_game.h"
#include "trace.h"

namespace bw::test::copied_game_test {
namespace {

enum class CopyBy { Construction, Assignment };

// Copies `source`, by copy construction or by assignment over a game that has been playing
// a game of its own, then wipes and frees the source: whatever the copy still took from it
// would now read a blank game, or freed memory.
std::unique_ptr<Game> copyAndDiscard(std::unique_ptr<Game> source, CopyBy by) {
    std::unique_ptr<Game> copy;
    if (by == CopyBy::Construction) {
        copy = std::make_unique<Game>(*source);
    } else {
        TestGame elsewhere;
        elsewhere.startStory();
        elsewhere.frames(200, HeldKeys{.fire = true, .up = true});
        *elsewhere.game = *source;
        copy = std::move(elsewhere.game);
    }
    *source = Game{};
    source.reset();
    return copy;
}

// A game played by the autoplay player, and a copy of it that is given the same keys.
struct CopyRun {
    TestGame reference;
    TestGame copied; // its game is replaced by a copy of itself again and again
    long long frame = 0;
    std::string referenceLine;
    std::string copyLine;

    void recopy(CopyBy by) { copied.game = copyAndDiscard(std::move(copied.game), by); }

    void frame1() {
        const AutoplayChoice choice = autoplayChoose(reference.g());
        reference.frame(choice.event, choice.held);
        copied.frame(choice.event, choice.held);
        ++frame;
    }

    // The trace lines of the latest frame, draws included, are the same.
    bool sameLine() {
        writeTraceLine(referenceLine, frame, reference.g(), reference.m(), true);
        writeTraceLine(copyLine, frame, copied.g(), copied.m(), true);
        return referenceLine == copyLine;
    }
};

// Frames compared line by line after each copy.
constexpr int kComparedFrames = 400;

TEST(CopiedGame, ACopyMadeAtStartUpPlaysTheSameFrames) {
    for (const CopyBy by : {CopyBy::Construction, CopyBy::Assignment}) {
        CopyRun run;
        run.recopy(by);
        ASSERT_TRUE(run.sameLine()) << run.referenceLine << run.copyLine;
        // Title, story, and well into the play of Area 1 with the score counting.
        for (int i = 0; i < 3000; ++i) {
            run.frame1();
            ASSERT_TRUE(run.sameLine()) << "frame " << run.frame << ":\n"
                                        << run.referenceLine << run.copyLine;
        }
        EXPECT_GT(run.reference.g().score, 0);
    }
}

// Through a whole game, the game is copied (by turns constructed and assigned) at the start
// of every story, boss fight and the closing scene, and every 2500 frames; each copy is
// followed line by line for a stretch, and the two end back on the title screen alike.
TEST(CopiedGame, CopiesMadeThroughoutAWholeGamePlayTheSameFrames) {
    CopyRun run;
    int copies = 0;
    long long compareUntil = 0;
    bool ending = false;
    int previousState = run.reference.g().gameState;
    for (; run.frame < 400000;) {
        run.frame1();
        const Game& g = run.reference.g();
        const bool entered =
            g.gameState != previousState &&
            (g.gameState == Story || g.gameState == BossFight || g.gameState == Ending);
        previousState = g.gameState;
        if (run.frame <= compareUntil) {
            ASSERT_TRUE(run.sameLine()) << "frame " << run.frame << ", Area " << g.areaNumber
                                        << ", state " << g.gameState << ":\n"
                                        << run.referenceLine << run.copyLine;
        }
        // Copied between frames: the frame's record of draws still shows the game that drew
        // it, so its line is written first.
        if (entered || run.frame % 2500 == 0) {
            run.recopy(copies % 2 == 0 ? CopyBy::Construction : CopyBy::Assignment);
            ++copies;
            compareUntil = run.frame + kComparedFrames;
        }
        ending = ending || g.gameState == Ending;
        if (ending && g.gameState == Title) break;
    }
    ASSERT_TRUE(ending) << "the autoplay player did not reach the closing scene";
    EXPECT_EQ(run.reference.g().gameState, Title);
    EXPECT_TRUE(run.sameLine()) << run.referenceLine << run.copyLine;
    EXPECT_GE(copies, 11); // five stories, five boss fights and the closing scene at least
}

} // namespace
} // namespace bw::test::copied_game_test
