// The story before each Area and the closing scene after the fifth: which line is shown at
// which frame, when play begins, and the reset that ends the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/areas.h"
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

struct StoryCase {
    int area;
    std::vector<Line> lines;
    int playFrame;
};

void PrintTo(const StoryCase& c, std::ostream* os) {
    CaseFields{os}("area", c.area)("lines", c.lines)("playFrame", c.playFrame);
}

// The timetable the four later Areas share: six messages 160 frames apart, beginning at frame 20.
// Play follows 160 frames after GO!!, at 980.
std::vector<Line> laterAreaStory(const char* l1, const char* l2, const char* l3, const char* l4) {
    return {{20, l1, 3},  {180, l2, 3},       {340, l3, 3},
            {500, l4, 3}, {660, "READY?", 0}, {820, "GO!!", 0}};
}

// Area 1 has two messages more, the controls and the strawberry hint, so its play begins 2 * 160
// frames later than the others', at 1300.
const StoryCase kStories[] = {
    {1,
     {{20, "Ivette awoke like any other day", 3},
      {180, "She wanted to go out and play.", 3},
      {340, "But she was astonished to find...", 3},
      {500, "all creatures had gone hostile.", 3},
      {660, "Controls:\nX - Fire Weapon\nArrow Keys - Move\nP - Pause/Resume", 0},
      {820, "Collect Strawberries to power-up weapons.", 0},
      {980, "READY?", 0},
      {1140, "GO!!", 0}},
     1300},
    {2,
     laterAreaStory("Anisse heard the news from Ivette", "She approached the Snow Fortress...",
                    "to defend the hills from the animals.", "Anisse had promised to protect it."),
     980},
    {3,
     laterAreaStory("Othero is the hero of his clan.", "Nothing would stand in his way.",
                    "A magical key would open the gate", "To the Fortress in Illusive Village."),
     980},
    {4,
     laterAreaStory("The mermaid clan is trapped!", "Illusive Village was taken...",
                    "by a gnome with a wicked heart.", "His name is Pendleton."),
     980},
    {5,
     laterAreaStory("Finally, the mermaid clan is free.", "But to end the problem, ...",
                    "Undine must activate...", "the secret atomie barrier scroll."),
     980},
};

class StoryTimetable : public ::testing::TestWithParam<StoryCase> {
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

TEST_P(StoryTimetable, ShowsEachLineAtItsFrameAndThenEntersPlay) {
    const StoryCase& c = GetParam();
    enterStory(c.area);
    std::vector<Line> shown;
    int playFrom = -1;
    // The limit lies above the latest start of play, 1300, so a story that never ends fails with
    // playFrom at -1 instead of running for ever.
    for (int i = 0; i < 1500 && playFrom < 0; ++i) {
        t.frame();
        const Game& g = t.g();
        // Recorded before the state is looked at, so a message begun in the very frame that starts
        // play would be listed too.
        if (shownThisFrame(g))
            shown.push_back({g.frameCounter, g.banner.text.string, g.banner.mode});
        if (g.gameState == Play) playFrom = g.frameCounter;
        ASSERT_TRUE(g.gameState == Story || g.gameState == Play) << "frame " << g.frameCounter;
    }
    // Comparing whole lists also catches a message too many or two in the wrong order, not just a
    // missing one.
    EXPECT_EQ(shown, c.lines);
    EXPECT_EQ(playFrom, c.playFrame);
}

TEST_P(StoryTimetable, EnemiesEnterInTheFrameThatStartsPlayAndNotBefore) {
    const StoryCase& c = GetParam();
    enterStory(c.area);
    // The counter starts at 0 and gains one a frame, so this stops one frame short of play, at 979
    // or, for Area 1, at 1299.
    t.frames(c.playFrame - 1);
    for (int j = 0; j < kEnemies; ++j)
        EXPECT_FALSE(t.g().enemies[j].alive) << "enemy " << j;
    EXPECT_FALSE(t.g().strawberryPresent);
    t.frame();
    EXPECT_EQ(t.g().gameState, Play);
    EXPECT_TRUE(t.g().enemies[0].alive);
    EXPECT_EQ(t.g().enemies[0].x, 637.0f); // entered at 640, then the late pass's 3 px
}

std::string storyName(const ::testing::TestParamInfo<StoryCase>& p) {
    return "Area" + std::to_string(p.param.area);
}

INSTANTIATE_TEST_SUITE_P(Story, StoryTimetable, ::testing::ValuesIn(kStories), storyName);

TEST(Story, ATickerLineIsReplacedJustBeforeItReachesTheLeftEdge) {
    TestGame t;
    t.startStory();
    // The line appears at frame 20 with x at 640 and moves 4 pixels a frame: at frame 179 it has
    // moved 159 times, and 640 - 636 = 4. The next line starts at 180, one step before this one
    // would touch x 0.
    t.frames(179);
    EXPECT_STREQ(t.g().banner.text.string, "Ivette awoke like any other day");
    EXPECT_EQ(t.g().banner.text.x, 4.0f);
    t.frame();
    EXPECT_STREQ(t.g().banner.text.string, "She wanted to go out and play.");
    EXPECT_EQ(t.g().banner.text.x, 640.0f);
}

TEST(Story, GoPlaysOutItsLast20FramesInPlay) {
    TestGame t;
    t.startStory();
    // GO!! appears at frame 1140 and stays for 180 frames, up to and including 1319, while play
    // begins at 1300. The banner therefore has to go on being updated after the state changes.
    t.frames(1319);
    EXPECT_EQ(t.g().gameState, Play);
    EXPECT_STREQ(t.g().banner.text.string, "GO!!");
    EXPECT_TRUE(t.g().banner.visible);
    t.frame();
    EXPECT_FALSE(t.g().banner.visible);
}

// The pause stops the story's clock: a line whose frame would have passed during the pause
// comes after it, at its own frame count.
TEST(Story, ALineIsShownAfterAPauseOverItsFrame) {
    TestGame t;
    t.startStory();
    // The frame in which P pauses the game still counts, from 15 to 16. The 600 paused frames and
    // the one that resumes do not.
    t.frames(15);
    t.frame(keyPress(Key::P)); // frame 16
    t.frames(600);
    t.frame(keyPress(Key::P)); // still frame 16: back to the story
    EXPECT_EQ(t.g().frameCounter, 16);
    // Frames 17 to 19. Resuming does not take the pause message down; it stays until the line of
    // frame 20 replaces it.
    t.frames(3);
    EXPECT_STREQ(t.g().banner.text.string, "PAUSED");
    t.frame();
    EXPECT_EQ(t.g().frameCounter, 20);
    EXPECT_STREQ(t.g().banner.text.string, "Ivette awoke like any other day");
    // The second line comes 160 counted frames after the first, at 180, however long the pause
    // was.
    t.frames(160);
    EXPECT_STREQ(t.g().banner.text.string, "She wanted to go out and play.");
}

TEST(Story, APauseOverTheLastStepEndsTheStoryAtItsFrameCount) {
    TestGame t;
    t.startStory();
    t.frames(1295);
    // The pause begins four frames before play is due. Had the story run on real frames, play
    // would have started on resuming; instead it waits for the count to reach 1300.
    t.frame(keyPress(Key::P)); // frame 1296
    t.frames(10);
    t.frame(keyPress(Key::P)); // still 1296
    t.frames(3);
    EXPECT_EQ(t.g().frameCounter, 1299);
    EXPECT_EQ(t.g().gameState, Story);
    t.frame();
    EXPECT_EQ(t.g().gameState, Play);
}

TEST(Story, AfterAGameOverTheSameAreasStoryRunsAgainFromFrame20) {
    TestGame t;
    t.g().areaNumber = 3;
    t.startStory();
    // Far enough into the story for the counter to be well past frame 20, so the first line can
    // come again only if the count restarts.
    t.frames(600);
    t.g().player.falling = true; // the last life lost: the character falls out
    t.g().player.alive = false;
    t.g().gameState = GameOver;
    // Runs until the game over screen hands on to Restart by itself. The limit of 1000 turns a
    // game that never gets there into a failure at the ASSERT below.
    for (int i = 0; i < 1000 && t.g().gameState != Restart; ++i)
        t.frame();
    ASSERT_EQ(t.g().gameState, Restart);
    t.frame(); // Area 3 again, title screen
    EXPECT_EQ(t.g().gameState, Title);
    EXPECT_EQ(t.g().areaNumber, 3);
    t.frame(keyPress(Key::Space));
    t.frames(20);
    EXPECT_STREQ(t.g().banner.text.string, "Othero is the hero of his clan.");
    // Age 1 shows that the line began in this very frame, the twentieth, and was not left over
    // from earlier.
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

// Thirteen messages 160 frames apart, from 20 to 20 + 12 * 160 = 1940. The two credit texts that
// follow are checked by their shape in the test, not word for word.
const std::vector<Line> kEndingLines = {
    {20, "The barrier scroll was activated,...", 3},
    {180, "creating a massive blanket of energy.", 3},
    {340, "The mages of the Firefly Clan...", 3},
    {500, "worked together to lift the blanket...", 3},
    {660, "overtop the entire atomie land.", 3},
    {820, "Ivette returned home, ...", 3},
    {980, "to the Ladybug Clan's village.", 3},
    {1140, "Anisse is training with her daggers...", 3},
    {1300, "at the Snow Fortress.", 3},
    {1460, "Othero left the clan village...", 3},
    {1620, "to seek adventure elsewhere.", 3},
    {1780, "After this brambleward, all the atomies are safe.", 0},
    {1940, "The End", 0},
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
    // Stops at the last frame before the reset at 4300. Should the game leave the ending early,
    // the ASSERT on the state ends the loop even if the counter no longer rises.
    while (t.g().frameCounter < 4299) {
        t.frame();
        const Game& g = t.g();
        ASSERT_EQ(g.gameState, Ending) << "frame " << g.frameCounter;
        if (!shownThisFrame(g)) continue;
        // This message is set again in every frame, so its age never passes 1. It is counted
        // apart, as it would otherwise add more than a thousand entries to shown.
        if (std::string(g.banner.text.string) == "Thanks for Playing! <3") {
            ASSERT_EQ(g.banner.mode, 0);
            ASSERT_EQ(g.banner.alpha, 255);
            if (heldFrom < 0) heldFrom = g.frameCounter;
            ++heldFrames;
        } else {
            shown.push_back({g.frameCounter, g.banner.text.string, g.banner.mode});
        }
    }
    // Thirteen story lines and two credit texts. Asserted because entries 13 and 14 are read
    // below.
    ASSERT_EQ(shown.size(), kEndingLines.size() + 2);
    EXPECT_EQ(std::vector<Line>(shown.begin(), shown.begin() + 13), kEndingLines);

    // The author credit: a heading, an empty line and the author.
    EXPECT_EQ(shown[13].frame, 2100);
    EXPECT_EQ(shown[13].mode, 0);
    const auto credit = splitLines(shown[13].text);
    ASSERT_EQ(credit.size(), 3u);
    EXPECT_EQ(credit[0], "Programming, Graphics, Sound:");
    EXPECT_EQ(credit[1], "");
    EXPECT_FALSE(credit[2].empty());

    // The thanks: a heading and three lines each beginning with "*".
    EXPECT_EQ(shown[14].frame, 2360);
    EXPECT_EQ(shown[14].mode, 0);
    const auto thanks = splitLines(shown[14].text);
    ASSERT_EQ(thanks.size(), 4u);
    EXPECT_EQ(thanks[0], "Many Special Thanks To:");
    // Searching backwards from position 0 can match only at the very start of the line, so this
    // asks whether it begins with the star.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(thanks[i].rfind("*", 0), 0u) << thanks[i];

    EXPECT_EQ(heldFrom, 2621);
    // From 2621 to 4299 inclusive is 1679 frames, so the message has to be set in every one of
    // them without a gap.
    EXPECT_EQ(heldFrames, 4299 - 2620);
}

TEST_F(EndingTest, ResetsTheGameAtFrame4300) {
    enterEnding();
    t.frames(4299);
    Game& g = t.g();
    EXPECT_EQ(g.gameState, Ending);
    // Each value set from here differs from a new game's, so a field the reset forgets, or one it
    // should leave alone, shows up after the next frame.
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
    // Area 5's number of enemies is carried over the reset, so code that sets up Area 1 cannot
    // count on finding 0 here.
    EXPECT_EQ(g.enemyCount, 4);

    // The next frame shows the title while Area 1 is set up.
    t.frame();
    EXPECT_EQ(g.gameState, Title);
    EXPECT_EQ(g.areaNumber, 1);
    EXPECT_EQ(g.music.buffer, Sound::Poppy);
    EXPECT_STREQ(g.areaTitleText.string,
                 "Area 1 - Forest Gate\nGuide Ivette to the Gate to signal her friends.");
}

// Of the 22 frames from the first press to the second, only the first is counted. The eight after
// resuming bring the count to 4299, and the next one resets the game.
TEST_F(EndingTest, APauseBeforeFrame4300DelaysTheResetByItsLength) {
    enterEnding();
    t.frames(4290);
    t.frame(keyPress(Key::P)); // 4291
    t.frames(20);
    EXPECT_EQ(t.g().gameState, Paused);
    t.frame(keyPress(Key::P)); // still 4291: the pause screen hands back to the ending
    EXPECT_EQ(t.g().gameState, Ending);
    EXPECT_EQ(t.g().frameCounter, 4291);
    t.frames(8);
    EXPECT_EQ(t.g().gameState, Ending);
    EXPECT_STREQ(t.g().banner.text.string, "Thanks for Playing! <3");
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
