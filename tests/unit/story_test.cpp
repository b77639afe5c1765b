// The story before each Area and the closing scene after the fifth: which line is shown at
// which frame, when play begins, and the reset that ends the game. The lines, their frames
// and the frames of play and of the reset are read from the timetables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "case_print.h"
#include "test_game.h"

namespace bw::test::story_test {
namespace {

// One message as the player first sees it: the frame count at which it appears, its text and its
// banner mode. Mode 3 is the ticker that runs from right to left; the controls, READY? and GO!!
// use mode 0.
struct Line {
    int frame;
    std::string text;
    int mode;
};

// EXPECT_EQ on two vectors of Line needs this, and PrintTo below makes a mismatch readable.
bool operator==(const Line& a, const Line& b) {
    return a.frame == b.frame && a.text == b.text && a.mode == b.mode;
}

void PrintTo(const Line& l, std::ostream* os) {
    *os << "{" << l.frame << ", \"" << l.text << "\", " << l.mode << "}";
}

// A message shown in a frame has age 1 after that frame's Update.
bool shownThisFrame(const Game& g) {
    // Testing the age picks out the frame in which a message begins, so one that stays up is
    // recorded once. A message set anew in every frame has age 1 each time and passes each time,
    // which the ending test relies on.
    return g.banner.visible && g.banner.age == 1;
}

// Of two lines of a timetable for the same frame, the story shows the later (it replaces the
// earlier in that frame), the closing scene the earlier.
enum class SameFrame { LaterShows, EarlierShows };

// The lines of a timetable as they are shown, in its order.
std::vector<Line> linesOf(const StoryLine* lines, int count, SameFrame same) {
    std::vector<Line> all;
    for (int i = 0; i < count; ++i) {
        bool hidden = false;
        for (int k = 0; k < count; ++k) {
            const bool other = same == SameFrame::LaterShows ? k > i : k < i;
            hidden = hidden || (other && lines[k].frame == lines[i].frame);
        }
        if (!hidden) all.push_back({lines[i].frame, lines[i].text, lines[i].mode});
    }
    return all;
}

class StoryTimetables : public ::testing::TestWithParam<int> {
  protected:
    // From the title screen of the Area into its story, frameCounter 0.
    void enterStory(int area) {
        // The Area is chosen before startStory, which takes the game through that Area's title
        // screen.
        t.g().areaNumber = area;
        t.g().enemyCount = area <= 2 ? 2 : 4; // as Areas 1 and 3 leave it for 2 and 4
        t.startStory();
        // An ASSERT leaves the function it stands in, so GoogleTest allows it only in one that
        // returns void, as this helper does.
        ASSERT_EQ(t.g().gameState, Story);
        ASSERT_EQ(t.g().frameCounter, 0);
    }
    TestGame t;
};

TEST_P(StoryTimetables, ShowsEachLineAtItsFrameAndThenEntersPlay) {
    const StoryTimetable table = storyTimetable(GetParam());
    ASSERT_GT(table.count, 0);
    enterStory(GetParam());
    std::vector<Line> shown;
    int playFrom = -1;
    for (int i = 0; i < table.playFrame + 200 && playFrom < 0; ++i) {
        t.frame();
        const Game& g = t.g();
        if (shownThisFrame(g))
            shown.push_back({g.frameCounter, g.banner.text.string, g.banner.mode});
        if (g.gameState == Play) playFrom = g.frameCounter;
        ASSERT_TRUE(g.gameState == Story || g.gameState == Play) << "frame " << g.frameCounter;
    }
    EXPECT_EQ(shown, linesOf(table.lines, table.count, SameFrame::LaterShows));
    EXPECT_EQ(playFrom, table.playFrame);
}

TEST_P(StoryTimetables, EnemiesEnterInTheFrameThatStartsPlayAndNotBefore) {
    enterStory(GetParam());
    t.frames(storyTimetable(GetParam()).playFrame - 1);
    for (int j = 0; j < kEnemies; ++j)
        EXPECT_FALSE(t.g().enemies[j].alive) << "enemy " << j;
    EXPECT_FALSE(t.g().strawberryPresent);
    t.frame();
    EXPECT_EQ(t.g().gameState, Play);
    EXPECT_TRUE(t.g().enemies[0].alive);
    EXPECT_EQ(t.g().enemies[0].x, 637.0f); // entered at 640, then the late pass's 3 px
}

INSTANTIATE_TEST_SUITE_P(Story, StoryTimetables, ::testing::Range(1, kAreaCount + 1),
                         AreaCaseName());

// Each Area has a story of its own; other numbers have none.
TEST(Story, EachAreaHasItsOwnTimetable) {
    std::set<const StoryLine*> seen;
    for (int area = 1; area <= kAreaCount; ++area) {
        const StoryTimetable table = storyTimetable(area);
        EXPECT_GT(table.count, 0) << "Area " << area;
        EXPECT_TRUE(seen.insert(table.lines).second) << "Area " << area;
    }
    for (int other : {0, kAreaCount + 1}) {
        EXPECT_EQ(storyTimetable(other).count, 0) << other;
        EXPECT_EQ(storyTimetable(other).playFrame, -1) << other;
    }
}

const StoryTimetable kArea1 = storyTimetable(1);

// A ticker line runs left 4 px a frame from the right edge until the next line replaces it:
// the first two ticker lines of Area 1 in a row.
TEST(Story, ATickerLineRunsLeftUntilTheNextReplacesIt) {
    int i = 0;
    while (i + 1 < kArea1.count &&
           !(kArea1.lines[i].mode == Ticker && kArea1.lines[i + 1].mode == Ticker &&
             kArea1.lines[i + 1].frame > kArea1.lines[i].frame))
        ++i;
    if (i + 1 >= kArea1.count) GTEST_SKIP() << "no two ticker lines in a row";
    const StoryLine& first = kArea1.lines[i];
    const StoryLine& second = kArea1.lines[i + 1];
    TestGame t;
    t.startStory();
    t.frames(second.frame - 1);
    EXPECT_STREQ(t.g().banner.text.string, first.text);
    EXPECT_EQ(t.g().banner.text.x, static_cast<float>(640 - 4 * (second.frame - 1 - first.frame)));
    t.frame();
    EXPECT_STREQ(t.g().banner.text.string, second.text);
    EXPECT_EQ(t.g().banner.text.x, 640.0f);
}

// The last line (a centred message, shown for 180 frames) plays out in play.
TEST(Story, TheLastLinePlaysOutInPlay) {
    const StoryLine& last = kArea1.lines[kArea1.count - 1];
    if (last.mode != Centre) GTEST_SKIP() << "the last line is not centred";
    TestGame t;
    t.startStory();
    t.frames(last.frame + 179);
    EXPECT_EQ(t.g().gameState, Play);
    EXPECT_STREQ(t.g().banner.text.string, last.text);
    EXPECT_TRUE(t.g().banner.visible);
    t.frame();
    EXPECT_FALSE(t.g().banner.visible);
}

// The pause stops the story's clock: a line whose frame would have passed during the pause
// comes after it, at its own frame count.
TEST(Story, ALineIsShownAfterAPauseOverItsFrame) {
    const StoryLine& first = kArea1.lines[0];
    const StoryLine& second = kArea1.lines[1];
    const int pausedAt = first.frame - 4;
    ASSERT_GE(pausedAt, 1);
    TestGame t;
    t.startStory();
    t.frames(pausedAt - 1);
    t.frame(keyPress(Key::P));
    t.frames(600);
    t.frame(keyPress(Key::P)); // still the same frame: back to the story
    EXPECT_EQ(t.g().frameCounter, pausedAt);
    t.frames(3);
    EXPECT_STREQ(t.g().banner.text.string, "PAUSED");
    t.frame();
    EXPECT_EQ(t.g().frameCounter, first.frame);
    EXPECT_STREQ(t.g().banner.text.string, first.text);
    t.frames(second.frame - first.frame);
    EXPECT_STREQ(t.g().banner.text.string, second.text);
}

TEST(Story, APauseOverTheLastStepEndsTheStoryAtItsFrameCount) {
    const int pausedAt = kArea1.playFrame - 4;
    TestGame t;
    t.startStory();
    t.frames(pausedAt - 1);
    t.frame(keyPress(Key::P));
    t.frames(10);
    t.frame(keyPress(Key::P)); // still the same frame
    t.frames(3);
    EXPECT_EQ(t.g().frameCounter, kArea1.playFrame - 1);
    EXPECT_EQ(t.g().gameState, Story);
    t.frame();
    EXPECT_EQ(t.g().gameState, Play);
}

TEST(Story, AfterAGameOverTheSameAreasStoryRunsAgainFromItsFirstLine) {
    TestGame t;
    t.g().areaNumber = 3;
    t.startStory();
    t.frames(600);
    t.g().player.falling = true; // the last life lost: the character falls out
    t.g().player.alive = false;
    t.g().gameState = GameOver;
    for (int i = 0; i < 1000 && t.g().gameState != Restart; ++i)
        t.frame();
    ASSERT_EQ(t.g().gameState, Restart);
    t.frame(); // Area 3 again, title screen
    EXPECT_EQ(t.g().gameState, Title);
    EXPECT_EQ(t.g().areaNumber, 3);
    t.frame(keyPress(Key::Space));
    const StoryTimetable story = storyTimetable(3);
    const Line first = linesOf(story.lines, story.count, SameFrame::LaterShows).at(0);
    t.frames(first.frame);
    EXPECT_EQ(t.g().banner.text.string, first.text);
    EXPECT_EQ(t.g().banner.age, 1);
}

// The closing scene, entered as the game enters it: the fifth Area cleared.
class EndingTest : public ::testing::Test {
  protected:
    // The first frame takes the game through Restart, which sets up Area 1, before Area 5 is
    // loaded over it. The ending is then reached through AreaCleared rather than set directly, so
    // the work done on that change of state is part of every test here.
    void enterEnding() {
        t.frame();
        t.g().areaNumber = 5;
        loadArea(t.g(), t.m()); // Area 5 as it was played
        // Score and shot speed get values unlike those of a new game, 0 and 3, so the reset test
        // can tell what was cleared from what was kept.
        t.g().score = 123456;
        t.g().shotSpeed = 15;
        t.g().gameState = AreaCleared;
        t.frame();
        ASSERT_EQ(t.g().gameState, Ending);
        ASSERT_EQ(t.g().frameCounter, 0);
    }
    TestGame t;
};

// Gives one entry more than there are line breaks, so empty lines are kept and an empty text gives
// a single empty entry.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto nl = text.find('\n', start);
        // After the last break nl is npos and the length comes out huge; substr cuts it off at the
        // end of the text.
        lines.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) return lines;
        start = nl + 1;
    }
}

TEST_F(EndingTest, TellsTheEndingThenTheCreditsThenHoldsTheThanks) {
    enterEnding();
    std::vector<Line> shown;
    int heldFrom = -1;
    int heldFrames = 0;
    while (t.g().frameCounter < kEndingResetFrame - 1) {
        t.frame();
        const Game& g = t.g();
        ASSERT_EQ(g.gameState, Ending) << "frame " << g.frameCounter;
        if (!shownThisFrame(g)) continue;
        if (std::string(g.banner.text.string) == kThanksForPlaying) {
            ASSERT_EQ(g.banner.mode, 0);
            ASSERT_EQ(g.banner.alpha, 255);
            if (heldFrom < 0) heldFrom = g.frameCounter;
            ++heldFrames;
        } else {
            shown.push_back({g.frameCounter, g.banner.text.string, g.banner.mode});
        }
    }
    EXPECT_EQ(shown, linesOf(kEndingLines, kEndingLineCount, SameFrame::EarlierShows));
    ASSERT_GE(shown.size(), 2u);

    // The author credit: a heading, an empty line and the author.
    const Line& credits = shown[shown.size() - 2];
    EXPECT_EQ(credits.mode, 0);
    const auto credit = splitLines(credits.text);
    ASSERT_EQ(credit.size(), 3u);
    EXPECT_EQ(credit[0], "Programming, Graphics, Sound:");
    EXPECT_EQ(credit[1], "");
    EXPECT_FALSE(credit[2].empty());

    // The thanks: a heading and three lines each beginning with "*".
    EXPECT_EQ(shown.back().mode, 0);
    const auto thanks = splitLines(shown.back().text);
    ASSERT_EQ(thanks.size(), 4u);
    EXPECT_EQ(thanks[0], "Many Special Thanks To:");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(thanks[i].rfind("*", 0), 0u) << thanks[i];

    EXPECT_EQ(heldFrom, kEndingHoldFrom + 1);
    EXPECT_EQ(heldFrames, kEndingResetFrame - 1 - kEndingHoldFrom);
}

TEST_F(EndingTest, ResetsTheGameAtItsFrame) {
    enterEnding();
    t.frames(kEndingResetFrame - 1);
    Game& g = t.g();
    EXPECT_EQ(g.gameState, Ending);
    g.player.falling = true;
    g.boss.alive = true;
    g.lives = 1;
    g.weaponLevel = 9;
    g.strawberryPresent = true;
    g.strawberryX = 222;
    t.frame();
    EXPECT_EQ(g.gameState, Restart);
    EXPECT_EQ(g.frameCounter, 0);
    EXPECT_EQ(g.areaNumber, 1);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.weaponLevel, 0);
    EXPECT_FALSE(g.boss.alive);
    EXPECT_FALSE(g.player.falling);
    EXPECT_STREQ(g.banner.text.string, " ");
    EXPECT_EQ(g.banner.mode, 0);
    // Untouched by the reset: the shot speed, the strawberry and the enemies.
    // (The strawberry's flag is then cleared by the frame's strawberry step, outside play.)
    EXPECT_EQ(g.shotSpeed, 15);
    EXPECT_EQ(g.strawberryX, 222);
    EXPECT_EQ(g.enemyCount, 4);

    // The next frame shows the title while Area 1 is set up.
    t.frame();
    EXPECT_EQ(g.gameState, Title);
    EXPECT_EQ(g.areaNumber, 1);
    EXPECT_EQ(g.music.buffer, areaInfo(1).music);
    EXPECT_STREQ(g.areaTitleText.string, areaInfo(1).title);
}

TEST_F(EndingTest, APauseBeforeTheResetDelaysItByItsLength) {
    const int pausedAt = kEndingResetFrame - 9;
    enterEnding();
    t.frames(pausedAt - 1);
    t.frame(keyPress(Key::P));
    t.frames(20);
    EXPECT_EQ(t.g().gameState, Paused);
    t.frame(keyPress(Key::P)); // still the same frame: the pause screen hands back to the ending
    EXPECT_EQ(t.g().gameState, Ending);
    EXPECT_EQ(t.g().frameCounter, pausedAt);
    t.frames(8);
    EXPECT_EQ(t.g().gameState, Ending);
    EXPECT_STREQ(t.g().banner.text.string, kThanksForPlaying);
    t.frame();
    EXPECT_EQ(t.g().gameState, Restart);
    EXPECT_EQ(t.g().frameCounter, 0);
}

TEST_F(EndingTest, TheHeroesStepRightByThreeToFiveBeforeTheEnemyPasses) {
    enterEnding();
    Game& g = t.g();
    g.enemies[1].falling = true; // cleared again in every frame of the ending
    float before[4];
    for (int j = 0; j < 4; ++j)
        before[j] = g.enemies[j].x;
    // A copy of the generator taken before the frame, so the draws can be foretold without
    // disturbing the game's own.
    Random expected = g.random;
    t.frame();
    for (int j = 0; j < 4; ++j) {
        // Gives 3, 4 or 5, drawn once for each hero in the order of the array. With the 5 pixels
        // then taken away, a hero ends a frame 2, 1 or 0 pixels further left and never moves
        // right.
        const int step = expected.next() % 3 + 3;
        // Then the early pass takes 2 and the late pass 3 from every hero in play.
        EXPECT_EQ(g.enemies[j].x, before[j] + static_cast<float>(step) - 2 - 3) << "hero " << j;
        EXPECT_FALSE(g.enemies[j].falling);
    }
    // One draw for each hero and no other in the whole frame; an extra one elsewhere in the ending
    // would shift every later step.
    EXPECT_EQ(g.random.draws, 4);
}

TEST_F(EndingTest, TheHeroesDriftOutOfPlayWithinTheFirstSeconds) {
    enterEnding();
    // A hero in play loses one pixel a frame on average, so 600 frames carry it about 600 pixels
    // to the left, enough to take all four out of play.
    t.frames(600);
    for (int j = 0; j < 4; ++j)
        EXPECT_FALSE(t.g().enemies[j].alive) << "hero " << j;
}

} // namespace
} // namespace bw::test::story_test
