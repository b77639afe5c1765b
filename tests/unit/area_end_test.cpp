// How an Area ends: cleared when the falling boss drops below row 480; lost with the last
// life or when the boss passes x 0, after which the player character falls 2.5 px a frame
// until it is below row 500 and the game goes back to the title at the same Area.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "case_print.h"
#include "play_setup.h"

namespace bw::test::area_end_test {
namespace {

// ---- The checks at the end of the frame --------------------------------------------

enum class Outcome { None, Lost, Cleared };

struct CheckCase {
    const char* name;
    int state;
    int lives;
    bool bossAlive;
    float bossX, bossY;
    Outcome outcome;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    static const char* const kOutcomes[] = {"none", "lost", "cleared"};
    CaseFields{os, c.name}("state", StateName{c.state})("lives", c.lives)("bossAlive", c.bossAlive)(
        "bossX", c.bossX)("bossY", c.bossY)("outcome", kOutcomes[static_cast<int>(c.outcome)]);
}

const CheckCase kChecks[] = {
    {"LastLifeGone", Play, 0, false, 300, 0, Outcome::Lost},
    {"OneLifeLeft", Play, 1, false, 300, 0, Outcome::None},
    {"LastLifeGoneInTheStory", Story, 0, false, 300, 0, Outcome::Lost},
    {"BossPastTheLeftEdge", BossFight, 3, true, -0.1f, 0, Outcome::Lost},
    {"BossExactlyAt0", BossFight, 3, true, 0, 0, Outcome::None},
    {"AbsentBossLeftOfTheEdge", BossFight, 3, false, -50, 0, Outcome::None},
    {"AlreadyOverNoSecondLoss", GameOver, 0, true, -30, 0, Outcome::None},
    {"BossExactlyOn480", BossFight, 3, true, 300, 480, Outcome::None},
    {"BossBelow480", BossFight, 3, true, 300, 480.5f, Outcome::Cleared},
    {"AbsentBossBelow480", BossFight, 3, false, 300, 500, Outcome::None},
    // Passed the left edge, then shot down before the player's fall ended.
    {"ClearedAfterTheGameWasLost", GameOver, 3, true, 900, 484, Outcome::Cleared},
};

class AreaEndCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(AreaEndCheck, LostClearedOrNothing) {
    const CheckCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.gameState = c.state;
    g.lives = c.lives;
    t.putBoss(c.bossX, c.bossY, 0);
    g.boss.falling = true;
    g.boss.alive = c.bossAlive;
    const Music before = g.music;

    checkAreaEnd(g, t.m());

    switch (c.outcome) {
    case Outcome::None:
        EXPECT_EQ(g.gameState, c.state);
        EXPECT_EQ(t.m().cueCount, 0);
        EXPECT_FALSE(g.player.falling);
        EXPECT_EQ(g.boss.alive, c.bossAlive);
        EXPECT_EQ(g.music.buffer, before.buffer);
        break;
    case Outcome::Lost: {
        EXPECT_EQ(g.gameState, GameOver);
        EXPECT_TRUE(g.player.falling);
        EXPECT_STREQ(g.banner.text.string, "FAILURE\nGAME OVER");
        EXPECT_EQ(g.banner.mode, Centre);
        EXPECT_EQ(g.banner.age, 0);
        // The death tune, once.
        const std::vector<SoundCue> cues = cuesOf(t.m());
        ASSERT_EQ(cues.size(), 4u);
        EXPECT_EQ(cues[0].op, SoundOp::MusicStop);
        EXPECT_EQ(cues[1].op, SoundOp::MusicBuffer);
        EXPECT_EQ(cues[1].arg, static_cast<int>(Sound::Dead));
        EXPECT_EQ(cues[2].op, SoundOp::MusicLoop);
        EXPECT_EQ(cues[2].arg, 0);
        EXPECT_EQ(cues[3].op, SoundOp::MusicPlay);
        EXPECT_EQ(g.music.buffer, Sound::Dead);
        EXPECT_FALSE(g.music.loop);
        EXPECT_TRUE(g.music.playing);
        // Nothing else changes.
        EXPECT_EQ(g.boss.alive, c.bossAlive);
        EXPECT_EQ(g.boss.x, c.bossX);
        EXPECT_EQ(g.lives, c.lives);
        break;
    }
    case Outcome::Cleared:
        EXPECT_EQ(g.gameState, AreaCleared);
        EXPECT_FALSE(g.boss.alive);
        EXPECT_FALSE(g.boss.falling);
        EXPECT_EQ(g.boss.y, 120);
        EXPECT_EQ(g.boss.x, c.bossX);
        EXPECT_EQ(g.boss.hitPoints, 1000);
        EXPECT_EQ(t.m().cueCount, 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(AreaEnd, AreaEndCheck, testing::ValuesIn(kChecks), CaseName());

// ---- The fall and the reset --------------------------------------------------------

struct FallCase {
    float y;
    float wantY;
    bool resets;
};

void PrintTo(const FallCase& c, std::ostream* os) {
    CaseFields{os}("y", c.y)("wantY", c.wantY)("resets", c.resets);
}

class AreaEndFall : public testing::TestWithParam<FallCase> {};

TEST_P(AreaEndFall, TwoAndAHalfAFrameEndingPast500) {
    const FallCase& c = GetParam();
    PlayGame t(3, 2500);
    Game& g = t.g();
    g.gameState = GameOver;
    g.player.falling = true;
    g.player.y = c.y;
    g.score = 12345;
    g.lives = 0;
    g.weaponLevel = 7;
    g.shotSpeed = 11;
    g.fireDelay = 8;
    t.putBoss(-3, 40, 730);
    g.boss.falling = true;
    Actor& enemy = t.putEnemy(1, 200, 60);
    Projectile& shot = t.putPlayerShot(2, 5, 300, 200, 5, 0);

    updateGameOverFall(g);

    EXPECT_EQ(g.player.y, c.wantY);
    if (!c.resets) {
        EXPECT_TRUE(g.player.falling);
        EXPECT_EQ(g.gameState, GameOver);
        EXPECT_EQ(g.score, 12345);
        return;
    }
    EXPECT_STREQ(g.banner.text.string, " ");
    EXPECT_EQ(g.banner.mode, Centre);
    EXPECT_FALSE(g.player.falling);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.frameCounter, 0);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.weaponLevel, 0);
    EXPECT_EQ(g.gameState, Restart);
    // The boss is only taken out of play.
    EXPECT_FALSE(g.boss.alive);
    EXPECT_TRUE(g.boss.falling);
    EXPECT_EQ(g.boss.x, -3);
    EXPECT_EQ(g.boss.hitPoints, 730);
    // Left as they are.
    EXPECT_EQ(g.areaNumber, 3);
    EXPECT_EQ(g.shotSpeed, 11);
    EXPECT_EQ(g.fireDelay, 8);
    EXPECT_TRUE(enemy.alive);
    EXPECT_EQ(enemy.x, 200);
    EXPECT_TRUE(shot.live);
}

INSTANTIATE_TEST_SUITE_P(AreaEnd, AreaEndFall,
                         testing::Values(FallCase{120, 122.5f, false}, FallCase{497.5f, 500, false},
                                         FallCase{498, 500.5f, true},
                                         FallCase{499.9f, 499.9f + 2.5f, true}));

TEST(AreaEnd, NoFallWithoutTheFlag) {
    PlayGame t;
    Game& g = t.g();
    g.player.y = 600;
    updateGameOverFall(g);
    EXPECT_EQ(g.player.y, 600);
    EXPECT_EQ(g.gameState, Play);
}

class AreaEndBackToTitle : public testing::TestWithParam<int> {};

// After the reset the same Area is set up again: score 0, three lives, and the weapon
// level of the reset unless the Area sets its own.
TEST_P(AreaEndBackToTitle, AtTheSameArea) {
    const int area = GetParam();
    PlayGame t(area, 3000);
    Game& g = t.g();
    g.gameState = GameOver;
    g.player.alive = false;
    g.player.falling = true;
    g.player.y = 499;
    g.lives = 0;
    g.score = 4500;
    g.weaponLevel = 8;

    t.frame();
    EXPECT_EQ(g.gameState, Restart);
    t.frame();
    EXPECT_EQ(g.gameState, Title);
    EXPECT_EQ(g.areaNumber, area);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.lives, 3);
    const int own = areaInfo(area).weaponLevel;
    EXPECT_EQ(g.weaponLevel, own < 0 ? 0 : own);
    EXPECT_TRUE(g.player.alive);
    EXPECT_FALSE(g.player.falling);
    EXPECT_TRUE(g.music.loop);
    EXPECT_TRUE(g.music.playing);
    t.frame(keyPress(Key::Space));
    EXPECT_EQ(g.gameState, Story);
    EXPECT_EQ(g.areaNumber, area);
}

INSTANTIATE_TEST_SUITE_P(AreaEnd, AreaEndBackToTitle, testing::Values(1, 2, 3, 4, 5),
                         AreaCaseName());

// ---- Losing the last life, frame by frame ------------------------------------------

TEST(AreaEnd, TheFrameOfTheLastLifeAndTheStillFieldAfterIt) {
    PlayGame t(1, 2000);
    Game& g = t.g();
    g.lives = 1;
    t.putEnemy(0, 300, 50);
    t.putEnemyShot(0, 48, 260, -8, 0); // moves onto the player at (40, 128)
    t.putBoss(500, 0, 1000);
    const int scroll = g.scrollOffset;

    t.frame({}, held("X"));

    EXPECT_EQ(g.lives, 0);
    EXPECT_FALSE(g.player.alive);
    EXPECT_EQ(g.gameState, GameOver);
    EXPECT_STREQ(g.banner.text.string, "FAILURE\nGAME OVER");
    EXPECT_TRUE(hasEffect(t.m(), Effect::Pickup));
    EXPECT_TRUE(hasCue(t.m(), SoundOp::MusicBuffer, static_cast<int>(Sound::Dead)));
    // The boss moved before the lives test, the late enemy pass after it.
    EXPECT_EQ(g.boss.x, 500 - 1.6f);
    EXPECT_EQ(g.enemies[0].x, 295);
    // The hit put the player at (0, 120); the fall begins with the next frame.
    EXPECT_EQ(g.player.x, 0);
    EXPECT_EQ(g.player.y, 120);
    EXPECT_TRUE(g.player.falling);

    // From now on the field stands still and the keys do nothing.
    int frames = 0;
    while (g.gameState == GameOver && frames < 1000) {
        t.frame(keyPress(Key::P), held("XUR"));
        ++frames;
        if (g.gameState != GameOver) break;
        EXPECT_EQ(g.enemies[0].x, 295);
        EXPECT_EQ(g.boss.x, 500 - 1.6f);
        EXPECT_EQ(g.scrollOffset, scroll - 1);
        EXPECT_EQ(g.player.x, 0);
        EXPECT_TRUE(liveShots(g).empty());
        EXPECT_EQ(t.m().cueCount, 0);
    }
    // 120 + 2.5 * 153 = 502.5: the reset comes in the 153rd frame of the fall.
    EXPECT_EQ(frames, 153);
    EXPECT_EQ(g.gameState, Restart);
    EXPECT_EQ(g.player.y, 502.5f);
}

// Lost by the boss: the player is still in play, can move but not fire, and the
// background scrolls again. Holding Down keeps the player at 211 before each step of the
// fall, so the fall ends only after Down is let go.
TEST(AreaEnd, BossPastTheEdgeLeavesThePlayerInPlay) {
    PlayGame t(1, 6600);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = BossFight;
    t.putBoss(1, -20, 1000);

    t.frame();
    ASSERT_EQ(g.gameState, GameOver);
    EXPECT_TRUE(g.player.alive);
    EXPECT_EQ(g.player.y, 128); // the fall starts with the next frame

    const int scroll = g.scrollOffset;
    float bossX = g.boss.x;
    for (int i = 0; i < 300; ++i) {
        t.frame({}, held("XD"));
        bossX = bossX - 1.6f;
    }
    EXPECT_EQ(g.gameState, GameOver);
    EXPECT_EQ(g.player.y, 211 + 2.5f);
    EXPECT_EQ(g.scrollOffset, scroll - 300);
    EXPECT_EQ(g.boss.x, bossX);
    EXPECT_TRUE(liveShots(g).empty());

    t.frames(114);
    EXPECT_EQ(g.gameState, GameOver);
    EXPECT_EQ(g.player.y, 498.5f);
    t.frame();
    EXPECT_EQ(g.gameState, Restart);
}

// A boss shot down after it passed the left edge still clears the Area; the next Area's
// setup ends the player's fall.
TEST(AreaEnd, ShotDownAfterPassingTheEdgeStillClears) {
    PlayGame t(2, 6700);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = GameOver;
    g.player.falling = true;
    g.player.y = 200;
    t.putBoss(-40, 474, 0);
    g.boss.falling = true;

    t.frame();
    EXPECT_EQ(g.gameState, GameOver);
    t.frame();
    EXPECT_EQ(g.gameState, AreaCleared);
    t.frame();
    EXPECT_EQ(g.areaNumber, 3);
    EXPECT_EQ(g.gameState, Story);
    EXPECT_FALSE(g.player.falling);
    EXPECT_EQ(g.frameCounter, 0);
}

struct NextAreaCase {
    int cleared;
    int wantState;
};

void PrintTo(const NextAreaCase& c, std::ostream* os) {
    CaseFields{os}("cleared", c.cleared)("wantState", StateName{c.wantState});
}

class AreaEndNextArea : public testing::TestWithParam<NextAreaCase> {};

TEST_P(AreaEndNextArea, TheFrameAfterTheClear) {
    PlayGame t(GetParam().cleared, 6900);
    Game& g = t.g();
    g.gameState = AreaCleared;
    g.score = 777;
    t.frame();
    EXPECT_EQ(g.areaNumber, GetParam().cleared + 1);
    EXPECT_EQ(g.gameState, GetParam().wantState);
    EXPECT_EQ(g.frameCounter, 0);
    EXPECT_EQ(g.score, 777);
}

INSTANTIATE_TEST_SUITE_P(AreaEnd, AreaEndNextArea,
                         testing::Values(NextAreaCase{1, Story}, NextAreaCase{4, Story},
                                         NextAreaCase{5, Ending}));

} // namespace
} // namespace bw::test::area_end_test
