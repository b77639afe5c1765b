// The picture of a play-field frame and its head-up display: the draw order, the life
// icons, the blinking after a hit, the score text, the score milestones and the scrolling
// background.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "case_print.h"
#include "present/present.h"
#include "test_game.h"

namespace bw::test::hud_test {
namespace {

// Checks a frame by what it leaves behind: a test plants values in a TestGame, runs frames, then
// reads the draw record in Media or the Game's own fields. Where the whole picture matters,
// drawList turns the record into Drawn values, which clear, sprite and text also build for the
// expected list. Drawn keeps its text in a std::string, so strings compare by content. Most values
// are planted after startStory, so that starting the story cannot overwrite them. The milestone
// table skips frames and calls showScoreMilestones directly.
struct Drawn {
    DrawOp::Kind kind;
    Pic pic;
    std::string text;
    float x, y;
};

// Positions compare exactly, without tolerance, so an expected value has to come from the same
// float arithmetic as the game's, such as 500 - 1.6f for the boss after one step.
bool operator==(const Drawn& a, const Drawn& b) {
    return a.kind == b.kind && a.pic == b.pic && a.text == b.text && a.x == b.x && a.y == b.y;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Drawn.
void PrintTo(const Drawn& d, std::ostream* os) {
    // Indexed by the numeric value of DrawOp::Kind: the names must stand in the enum's order, and
    // a further kind needs an entry here or the lookup reads past the end.
    static const char* const kinds[] = {"clear", "sprite", "text"};
    *os << "{" << kinds[static_cast<int>(d.kind)] << " " << picFile(d.pic) << " \"" << d.text
        << "\" " << d.x << ", " << d.y << "}";
}

// Copies the first drawCount records in the order they were drawn, so comparing two lists also
// compares what lies in front of what.
std::vector<Drawn> drawList(const Media& m) {
    std::vector<Drawn> list;
    for (int i = 0; i < m.drawCount; ++i) {
        const DrawOp& d = m.draws[i];
        list.push_back({d.kind, d.pic, d.string, d.x, d.y});
    }
    return list;
}

// The unused fields are part of the comparison too: a recorded clear matches only with no picture,
// an empty text and position 0, 0.
Drawn clear() {
    return {DrawOp::Kind::Clear, Pic::None, "", 0, 0};
}
Drawn sprite(Pic pic, float x, float y) {
    return {DrawOp::Kind::Sprite, pic, "", x, y};
}
Drawn text(const std::string& s, float x, float y) {
    return {DrawOp::Kind::Text, Pic::None, s, x, y};
}

// Adds the comparison result as 0 or 1. Use it where the number of sprites matters and their place
// or order does not.
int countSprites(const Media& m, Pic pic) {
    int n = 0;
    for (int i = 0; i < m.drawCount; ++i)
        n += m.draws[i].kind == DrawOp::Kind::Sprite && m.draws[i].pic == pic;
    return n;
}

// The pictures and title of Area 1, where these tests play.
const AreaInfo& kArea1 = areaInfo(1);
const char* const kArea1Title = kArea1.title;

// Sprites of either of the first two enemies' pictures.
int countEnemySprites(const Media& m) {
    const Pic first = kArea1.enemyPictures[0];
    const Pic second = kArea1.enemyPictures[1];
    return countSprites(m, first) + (second == first ? 0 : countSprites(m, second));
}

// Area 1 in play with one of everything on the field, placed so that nothing hits anything.
class PlayFieldPicture : public ::testing::Test {
  protected:
    PlayFieldPicture() {
        t.startStory();
        Game& g = t.g();
        g.gameState = Play;
        g.frameCounter = 499;
        g.lives = 2;
        g.score = 1200;
        g.enemyCount = 2;
        g.strawberryPresent = true;
        g.strawberryX = 300;
        g.strawberryY = 10;
        g.enemies[0].SetPosition(300, 50);
        g.enemyShots[0].x = 350;
        g.enemyShots[0].y = 200;
        g.enemyShots[0].vx = -1;
        g.enemyShots[0].vy = 0;
        g.enemyShots[0].live = true;
        g.enemies[1].SetPosition(400, 150);
        g.boss.SetPosition(500, 0);
        const struct {
            int stream, slot;
            float x;
        } shots[] = {{1, 0, 100}, {4, 0, 120}, {0, 1, 140}};
        for (const auto& s : shots) {
            Projectile& p = g.playerShot(s.stream, s.slot);
            p.x = s.x;
            p.y = 300;
            p.vx = 1;
            p.vy = 0;
            p.live = true;
        }
        g.banner.Show("READY?", Centre);
    }
    TestGame t;
};

TEST_F(PlayFieldPicture, IsDrawnBackToFront) {
    t.frame();
    const Game& g = t.g();
    ASSERT_EQ(g.gameState, Play);
    const float scroll = static_cast<float>(g.scrollOffset);
    const std::vector<Drawn> expected = {
        clear(),
        sprite(kArea1.background, scroll + 640, 120),
        sprite(kArea1.background, scroll, 120),
        sprite(Pic::PowerUp, 300, 130),
        sprite(kArea1.enemyPictures[0], 295, 170),     // enemy 0 after 2 + 3 px of flight
        sprite(kArea1.enemyShotPictures[0], 349, 200), // its shot, one step on
        sprite(kArea1.enemyPictures[1], 395, 270),     // enemy 1; its shot is not live
        sprite(kArea1.bossPicture, 500 - 1.6f, 120),
        sprite(kArea1.playerPicture, 40, 248),
        sprite(kArea1.playerShotPicture, 101, 300), // slot 0 stream 1
        sprite(kArea1.playerShotPicture, 121, 300), // slot 0 stream 4
        sprite(kArea1.playerShotPicture, 141, 300), // slot 1 stream 0
        text(kArea1Title, 6, 30),
        text("Score: 1200", 400, 6),
        sprite(Pic::IvyLivy, 6, 6),
        sprite(Pic::IvyLivy, 22, 6),
        text("READY?", 266, 240),
    };
    EXPECT_EQ(drawList(t.m()), expected);
}

TEST_F(PlayFieldPicture, TheEndingDrawsNeitherThePlayerNorHerShots) {
    t.g().gameState = Ending;
    t.g().frameCounter = 498; // frame 499: no line of the ending's timetable
    t.frame();
    const Media& m = t.m();
    EXPECT_EQ(countSprites(m, kArea1.playerPicture), 0);
    EXPECT_EQ(countSprites(m, kArea1.playerShotPicture), 0);
    EXPECT_EQ(countEnemySprites(m), 2);
    EXPECT_EQ(countSprites(m, kArea1.enemyShotPictures[0]), 1);
    EXPECT_EQ(countSprites(m, kArea1.bossPicture), 1);
    EXPECT_EQ(countSprites(m, Pic::IvyLivy), 2);
    ASSERT_GE(m.drawCount, 5); // ... title, score, two life icons, banner
    EXPECT_STREQ(m.draws[m.drawCount - 1].string, "READY?");
    EXPECT_STREQ(m.draws[m.drawCount - 4].string, "Score: 1200");
}

TEST_F(PlayFieldPicture, AHiddenBannerAndDeadCreaturesAreNotDrawn) {
    Game& g = t.g();
    g.banner.visible = false;
    g.enemies[0].alive = false;
    g.enemyShots[0].live = false;
    g.boss.alive = false;
    g.enemyCount = 1; // enemy 1 is beyond the Area's count
    g.gameState = WaveEnd;
    g.strawberryPresent = false;
    t.frame();
    const Media& m = t.m();
    EXPECT_EQ(countEnemySprites(m), 0);
    EXPECT_EQ(countSprites(m, kArea1.enemyShotPictures[0]), 0);
    EXPECT_EQ(countSprites(m, kArea1.bossPicture), 0);
    EXPECT_EQ(countSprites(m, Pic::PowerUp), 0);
    ASSERT_GE(m.drawCount, 1);
    EXPECT_EQ(m.draws[m.drawCount - 1].kind, DrawOp::Kind::Sprite);
    EXPECT_EQ(m.draws[m.drawCount - 1].pic, Pic::IvyLivy);
}

// Life icons drawn for a number of lives.
struct Lives {
    int lives;
    // Expected x positions from left to right, 16 px apart starting at 6: the ninth icon is at 6 +
    // 8 * 16 = 134. Zero or negative lives give an empty list.
    std::vector<float> xs;
};

void PrintTo(const Lives& c, std::ostream* os) {
    CaseFields{os}("lives", c.lives)("xs", c.xs);
}

class LifeIcons : public ::testing::TestWithParam<Lives> {};

TEST_P(LifeIcons, TheFirstLivesIconsAreDrawn) {
    TestGame t;
    t.startStory();
    t.g().lives = GetParam().lives;
    t.frame();
    std::vector<float> xs;
    for (int i = 0; i < t.m().drawCount; ++i) {
        const DrawOp& d = t.m().draws[i];
        if (d.kind == DrawOp::Kind::Sprite && d.pic == Pic::IvyLivy) {
            xs.push_back(d.x);
            EXPECT_EQ(d.y, 6.0f);
        }
    }
    // Comparing the whole vector checks the number of icons, their spacing and their drawing order
    // at once.
    EXPECT_EQ(xs, GetParam().xs);
}

INSTANTIATE_TEST_SUITE_P(Hud, LifeIcons,
                         ::testing::Values(Lives{0, {}}, Lives{-1, {}}, Lives{1, {6}},
                                           Lives{3, {6, 22, 38}},
                                           Lives{9, {6, 22, 38, 54, 70, 86, 102, 118, 134}}));

// After a hit in frame f the player character is drawn only in odd frames, up to and
// including frame f + 179; from f + 180 on in every frame.
struct Blink {
    // With a hit in frame 1000, frame 1178 is even and hidden, 1179 is odd and shown, and 1180 is
    // even but shown because 180 frames have passed. A frame before the hit follows the odd-even
    // rule as well: 998 is hidden.
    int hitFrame;
    int frame;
    bool drawn;
};

void PrintTo(const Blink& c, std::ostream* os) {
    CaseFields{os}("hitFrame", c.hitFrame)("frame", c.frame)("drawn", c.drawn);
}

class Blinking : public ::testing::TestWithParam<Blink> {};

TEST_P(Blinking, AfterAHitThePlayerShowsInOddFramesFor180Frames) {
    TestGame t;
    t.startStory();
    Game& g = t.g();
    g.gameState = Play;
    g.enemyCount = 0;
    g.lastHitFrame = GetParam().hitFrame;
    g.frameCounter = GetParam().frame - 1;
    t.frame();
    ASSERT_EQ(g.frameCounter, GetParam().frame);
    EXPECT_EQ(countSprites(t.m(), kArea1.playerPicture), GetParam().drawn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hud, Blinking,
                         ::testing::Values(Blink{1000, 1000, false}, Blink{1000, 1001, true},
                                           Blink{1000, 1002, false}, Blink{1000, 1101, true},
                                           Blink{1000, 1178, false}, Blink{1000, 1179, true},
                                           Blink{1000, 1180, true}, Blink{1000, 1181, true},
                                           Blink{1000, 1182, true}, Blink{1000, 999, true},
                                           Blink{1000, 998, false}, Blink{1001, 1001, true},
                                           Blink{1001, 1002, false}, Blink{1001, 1180, false},
                                           Blink{1001, 1181, true}, Blink{1001, 1182, true}));

// The score text shows the whole number, however long.
struct ScoreCase {
    int score;
    const char* shown;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    CaseFields{os}("score", c.score)("shown", c.shown);
}

class ScoreText : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreText, ShowsTheWholeNumber) {
    TestGame t;
    t.startStory();
    t.g().score = GetParam().score;
    // A colour unlike the expected one, so the checks below pass only if the frame writes the
    // score's colour again.
    t.g().scoreText.color = Color{1, 2, 3, 4};
    t.frame();
    const Game& g = t.g();
    EXPECT_STREQ(g.scoreText.string, GetParam().shown);
    EXPECT_EQ(g.scoreText.color.r, 200);
    EXPECT_EQ(g.scoreText.color.g, 240);
    EXPECT_EQ(g.scoreText.color.b, 0);
    EXPECT_EQ(g.scoreText.color.a, 255);
    // Counts the matching texts. Without the final check for exactly one, a score that was never
    // drawn would skip the position checks in the loop and pass.
    int found = 0;
    for (int i = 0; i < t.m().drawCount; ++i) {
        const DrawOp& d = t.m().draws[i];
        if (d.kind == DrawOp::Kind::Text && std::string(d.string) == GetParam().shown) {
            // The score stands at (400, 6); only a number too long for the room up to the
            // right edge may start further left.
            if (GetParam().score >= -99999 && GetParam().score <= 999999) {
                // Both limits of this range have six characters after the label, "999999" and
                // "-99999", and that length still fits with the text starting at 400.
                EXPECT_EQ(d.x, 400.0f);
            } else {
                // Longer numbers have no exact x here, just the limit on the left edge and the
                // check that the right edge stays within 640.
                EXPECT_LE(d.x, 400.0f);
            }
            // Either way the whole text lies inside the window.
            EXPECT_LE(d.x + headlessTextWidth(d.string), 640.0f);
            EXPECT_EQ(d.y, 6.0f);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

// INT_MIN is the hardest value: with its sign it has eleven characters, and its magnitude does not
// fit in an int, so formatting must not negate it.
INSTANTIATE_TEST_SUITE_P(
    Hud, ScoreText,
    ::testing::Values(ScoreCase{0, "Score: 0"}, ScoreCase{999999, "Score: 999999"},
                      ScoreCase{20400, "Score: 20400"}, ScoreCase{99999999, "Score: 99999999"},
                      ScoreCase{123456789, "Score: 123456789"},
                      ScoreCase{INT_MAX, "Score: 2147483647"}, ScoreCase{-5, "Score: -5"},
                      ScoreCase{INT_MIN, "Score: -2147483648"}));

// Reads the Text object in the Game instead of the draw record, since Drawn carries neither scale
// nor font.
TEST(Hud, TheAreaTitleIsDrawnAtHalfScaleInTheGameFont) {
    TestGame t;
    t.startStory();
    t.frame();
    const Text& title = t.g().areaTitleText;
    EXPECT_EQ(title.scale, 0.5f);
    EXPECT_EQ(title.font, Font::Game);
    EXPECT_EQ(title.x, 6.0f);
    EXPECT_EQ(title.y, 30.0f);
    EXPECT_STREQ(title.string, kArea1Title);
}

// The score milestones: each threshold and the 699 points after it.
class Milestones : public ::testing::TestWithParam<ScoreMilestone> {
  protected:
    // The message shown for a score, or "" when none is.
    std::string shownFor(int score) {
        // A fresh banner for each call: otherwise a message left by the previous score would look
        // like the answer for this one.
        game->banner = Banner{};
        game->score = score;
        showScoreMilestones(*game);
        if (!game->banner.visible) return "";
        EXPECT_EQ(game->banner.mode, Flash);
        return game->banner.text.string;
    }
    // One Game serves all the calls within a test, so state carries over from call to call unless
    // shownFor resets it.
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_P(Milestones, ShownFromTheThresholdForItsWindowOf700Points) {
    const int t = GetParam().threshold;
    SCOPED_TRACE(testing::Message() << t << " " << GetParam().text);
    EXPECT_EQ(shownFor(t - 1), "");
    EXPECT_EQ(shownFor(t), GetParam().text);
    EXPECT_EQ(shownFor(t + 350), GetParam().text);
    EXPECT_EQ(shownFor(t + 699), GetParam().text);
    EXPECT_EQ(shownFor(t + 700), "");
}

INSTANTIATE_TEST_SUITE_P(Hud, Milestones, ::testing::ValuesIn(scoreMilestones()));

// Whether a score lies in a milestone's window.
bool inAWindow(long long score) {
    for (const ScoreMilestone& m : scoreMilestones()) {
        if (score >= m.threshold && score < m.threshold + 700LL) return true;
    }
    return false;
}

TEST(Hud, NoMilestoneForScoresBelowZeroOrBetweenWindows) {
    std::vector<int> scores = {-1, -20000, INT_MIN, 0, INT_MAX};
    for (const ScoreMilestone& m : scoreMilestones()) {
        for (const long long score : {m.threshold - 1LL, m.threshold + 700LL}) {
            if (!inAWindow(score)) scores.push_back(static_cast<int>(score));
        }
    }
    auto game = std::make_unique<Game>();
    for (const int score : scores) {
        game->banner = Banner{};
        game->score = score;
        showScoreMilestones(*game);
        EXPECT_FALSE(game->banner.visible) << "score " << score;
    }
}

// Score milestones over frames of the story, with the score set as hits would leave it.
class MilestoneFrames : public ::testing::Test {
  protected:
    // One frame is already used up here, so a test that needs frame 20 runs 19 more.
    MilestoneFrames() {
        t.startStory();
        t.frame();
    }
    void frameWithScore(int score) {
        t.g().score = score;
        t.frame();
    }
    TestGame t;
};

// The first milestone, 100 points short of it, 400 into its window and just past it.
const ScoreMilestone& kFirst = scoreMilestones().front();

TEST_F(MilestoneFrames, AStepIntoTheWindowShowsAndHoldsTheMilestone) {
    frameWithScore(kFirst.threshold - 100);
    EXPECT_FALSE(t.g().banner.visible);
    frameWithScore(kFirst.threshold + 400);
    EXPECT_STREQ(t.g().banner.text.string, kFirst.text);
    EXPECT_EQ(t.g().banner.mode, Flash);
    EXPECT_EQ(t.g().banner.alpha, 255);
    for (int i = 0; i < 100; ++i)
        frameWithScore(kFirst.threshold + 400);
    EXPECT_EQ(t.g().banner.age, 1);
    EXPECT_EQ(t.g().banner.alpha, 255);
    // Out of the window the message fades like any Flash.
    frameWithScore(kFirst.threshold + 700);
    EXPECT_EQ(t.g().banner.age, 2);
    EXPECT_EQ(t.g().banner.alpha, 252);
}

TEST_F(MilestoneFrames, AJumpOverTheWindowInOneFrameSkipsTheMilestone) {
    frameWithScore(kFirst.threshold - 100);
    frameWithScore(kFirst.threshold + 800);
    EXPECT_FALSE(t.g().banner.visible);
    EXPECT_STRNE(t.g().banner.text.string, kFirst.text);
}

TEST_F(MilestoneFrames, AMilestoneReplacesTheStoryLineOfTheSameFrame) {
    const int firstLine = storyTimetable(1).lines[0].frame;
    t.g().score = kFirst.threshold;
    t.frames(firstLine - 1); // the story's first line, replaced in the same frame
    EXPECT_EQ(t.g().frameCounter, firstLine);
    EXPECT_STREQ(t.g().banner.text.string, kFirst.text);
    EXPECT_EQ(t.g().banner.mode, Flash);
}

// The background: two copies of the picture sliding left one pixel a frame.
TEST(Hud, TheBackgroundScrollsACycleOf641Frames) {
    TestGame t;
    t.startStory();
    t.frames(640);
    EXPECT_EQ(t.g().scrollOffset, -640);
    EXPECT_EQ(t.g().backgroundA.x, 0.0f);
    EXPECT_EQ(t.g().backgroundB.x, -640.0f);
    t.frame();
    EXPECT_EQ(t.g().scrollOffset, 0);
    EXPECT_EQ(t.g().backgroundA.x, 640.0f);
    EXPECT_EQ(t.g().backgroundB.x, 0.0f);
    EXPECT_EQ(t.g().backgroundB.y, 120.0f);
    t.frame();
    EXPECT_EQ(t.g().scrollOffset, -1);
}

TEST(Hud, TheBackgroundStandsStillInTheBossFightAndAfterTheLastLife) {
    TestGame t;
    t.startStory();
    t.frames(10);
    t.g().gameState = BossFight;
    t.frames(5);
    EXPECT_EQ(t.g().scrollOffset, -10);
    EXPECT_EQ(t.g().backgroundB.x, -10.0f);

    // Back to a state in which the first ten frames did scroll, so the standstill that follows can
    // come only from the player being dead.
    t.g().gameState = Story;
    t.g().player.alive = false;
    t.frames(5);
    EXPECT_EQ(t.g().scrollOffset, -10);
}

} // namespace
} // namespace bw::test::hud_test
