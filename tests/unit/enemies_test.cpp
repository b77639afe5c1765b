// The ordinary enemies: entry at the right edge with one aimed shot, flight of 2 px in the
// early pass and 3 px in the late pass, the tumble of a beaten enemy (-2, then +6 across
// and +13 down) and its exit below row 480, and the shots that stay frozen while their
// enemy is out of play.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "case_print.h"
#include "play_setup.h"

namespace bw::test::enemies_test {
namespace {

// A play field with one enemy slot in use, that enemy out of play.
struct OneSlot : PlayGame {
    OneSlot() {
        g().enemyCount = 1;
        g().enemies[0].alive = false;
        invulnerable();
    }
    // The height the next entry will draw.
    int nextEntryHeight() const {
        Random r = game->random;
        return r.next() % 208;
    }
    void early() { advanceEnemies(g(), m()); }
    void late() { driftEnemies(g()); }
};

// ---- Entry and the aimed shot ------------------------------------------------------

struct AimCase {
    const char* name;
    float px;
    float pyFromEntry; // player y minus the entry height
    float vx, vy;      // worked out by hand from the truncated distances
};

void PrintTo(const AimCase& c, std::ostream* os) {
    CaseFields{os, c.name}("px", c.px)("pyFromEntry", c.pyFromEntry)("vx", c.vx)("vy", c.vy);
}

const AimCase kAims[] = {
    {"StraightAcross", 40, 0, -8, 0},
    // dx 150, dy -200: a 3-4-5 triangle, d = 250.
    {"ThreeFourFive", 490, 200, -4.8f, 6.4f},
    // 599.5 and -0.75 are truncated toward zero, to 599 and 0.
    {"TruncatedTowardZero", 40.5f, 0.75f, -8, 0},
    // dx 43 (from 43.5), dy 23 (from 23.4): float square root and float quotients.
    {"AboveThePlayer", 596.5f, -23.4f, -7.05427742f, -3.77321815f},
    // dy -23 (from -23.4), not -24.
    {"BelowThePlayer", 596.5f, 23.4f, -7.05427742f, 3.77321815f},
    // The closest the player can stand: dx 29.
    {"PlayerAtTheRightEdge", 611, 29, -5.65685463f, 5.65685463f},
};

class EnemyAim : public testing::TestWithParam<AimCase> {};

TEST_P(EnemyAim, EntryFiresOneShotAtThePlayer) {
    const AimCase& c = GetParam();
    OneSlot t;
    Game& g = t.g();
    const int ny = t.nextEntryHeight();
    g.player.x = c.px;
    g.player.y = static_cast<float>(ny) + c.pyFromEntry;

    t.early();

    const Actor& enemy = g.enemies[0];
    EXPECT_TRUE(enemy.alive);
    EXPECT_FALSE(enemy.falling);
    EXPECT_EQ(enemy.hitPoints, 1000);
    EXPECT_EQ(enemy.x, 640);
    EXPECT_EQ(enemy.y, static_cast<float>(ny));
    const Projectile& shot = g.enemyShots[0];
    EXPECT_TRUE(shot.live);
    EXPECT_EQ(shot.x, 640);
    EXPECT_EQ(shot.y, static_cast<float>(ny + 140));
    EXPECT_EQ(shot.vx, c.vx);
    EXPECT_EQ(shot.vy, c.vy);
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyAim, testing::ValuesIn(kAims), CaseName());

TEST(Enemies, EntriesDrawOneHeightEachInIndexOrder) {
    PlayGame t;
    Game& g = t.g();
    g.enemyCount = 3;
    for (int j = 0; j < 3; ++j)
        g.enemies[j].alive = false;
    t.invulnerable();
    Random r = g.random;
    int heights[3];
    for (int& h : heights)
        h = r.next() % 208;
    g.random.draws = 0;

    advanceEnemies(g, t.m());

    EXPECT_EQ(g.random.draws, 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(g.enemies[j].y, static_cast<float>(heights[j]));
}

TEST(Enemies, EntryHeightsCoverTheField) {
    OneSlot t;
    Game& g = t.g();
    int lowest = 1000, highest = -1;
    for (int i = 0; i < 3000; ++i) {
        g.enemies[0].alive = false;
        t.early();
        lowest = std::min(lowest, static_cast<int>(g.enemies[0].y));
        highest = std::max(highest, static_cast<int>(g.enemies[0].y));
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 207);
}

class EnemyNoEntryOutsidePlay : public testing::TestWithParam<int> {};

TEST_P(EnemyNoEntryOutsidePlay, EmptySlotStaysEmptyAndItsShotFrozen) {
    OneSlot t;
    Game& g = t.g();
    g.gameState = GetParam();
    t.putEnemyShot(0, 300, 200, -8, 1);
    g.random.draws = 0;
    t.early();
    EXPECT_FALSE(g.enemies[0].alive);
    EXPECT_EQ(g.random.draws, 0);
    EXPECT_TRUE(g.enemyShots[0].live);
    EXPECT_EQ(g.enemyShots[0].x, 300);
    EXPECT_EQ(g.enemyShots[0].y, 200);
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyNoEntryOutsidePlay,
                         testing::Values(Story, WaveEnd, BossFight, GameOver, Ending),
                         StateCaseName());

// A frozen shot is still tested against the player character.
TEST(Enemies, FrozenShotStillHits) {
    OneSlot t;
    Game& g = t.g();
    g.gameState = WaveEnd;
    g.lastHitFrame = 0;
    g.player.x = 300;
    g.player.y = 80;
    t.putEnemyShot(0, 300, 200, -8, 0);
    t.early();
    EXPECT_EQ(g.lives, 2);
    EXPECT_FALSE(g.enemyShots[0].live);
}

// Moved out of the field, a shot is withdrawn and not tested, even where it still overlaps.
TEST(Enemies, ShotLeavingTheFieldIsNotTested) {
    OneSlot t;
    Game& g = t.g();
    g.lastHitFrame = 0;
    t.putEnemy(0, 300, 50);
    t.putEnemyShot(0, 3, 200, -8, 0);
    g.player.x = 0;
    g.player.y = 80;
    t.early();
    EXPECT_FALSE(g.enemyShots[0].live);
    EXPECT_EQ(g.enemyShots[0].x, -5);
    EXPECT_EQ(g.lives, 3);
}

TEST(Enemies, NoSlotsInUseMeansNoWorkAndNoDraws) {
    PlayGame t;
    Game& g = t.g();
    g.enemies[0].SetPosition(300, 50);
    g.enemies[1].alive = false;
    t.frame();
    EXPECT_EQ(g.random.draws, 0);
    EXPECT_EQ(g.enemies[0].x, 300);
    EXPECT_FALSE(g.enemies[1].alive);
}

// ---- Flight and fall ---------------------------------------------------------------

struct MotionCase {
    const char* name;
    float x, y;
    int hitPoints;
    float earlyX; // after the early pass
    bool aliveAfterEarly;
    float lateX, lateY; // after the late pass
    bool alive, falling;
    int hitPointsAfter;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    CaseFields{os, c.name}("x", c.x)("y", c.y)("hitPoints", c.hitPoints)("earlyX", c.earlyX)(
        "aliveAfterEarly", c.aliveAfterEarly)("lateX", c.lateX)("lateY", c.lateY)("alive", c.alive)(
        "falling", c.falling)("hitPointsAfter", c.hitPointsAfter);
}

const MotionCase kMotions[] = {
    {"InFlight", 300.5f, 100, 1000, 298.5f, true, 295.5f, 100, true, false, 1000},
    {"OneHitPointLeftStillFlies", 300, 100, 1, 298, true, 295, 100, true, false, 1},
    {"EarlyPassLandsOn0", 2, 100, 1000, 0, true, -3, 100, true, false, 1000},
    {"EarlyPassBelow0Leaves", 1.5f, 100, 1000, -0.5f, false, -0.5f, 100, false, false, 1000},
    {"NoHitPointsStartsToFall", 300, 100, 0, 298, true, 304, 113, true, true, 0},
    {"BelowZeroHitPointsFalls", 300, 100, -800, 298, true, 304, 113, true, true, -800},
    {"FallEndsOn480", 300, 467, 0, 298, true, 304, 480, true, true, 0},
    {"FallPast480LeavesAndHeals", 300, 468, 0, 298, true, 304, 481, false, false, 1000},
};

class EnemyMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(EnemyMotion, EarlyAndLatePass) {
    const MotionCase& c = GetParam();
    OneSlot t;
    Game& g = t.g();
    Actor& enemy = t.putEnemy(0, c.x, c.y);
    enemy.hitPoints = c.hitPoints;
    t.putEnemyShot(0, 400, 200);

    t.early();
    EXPECT_EQ(enemy.x, c.earlyX);
    EXPECT_EQ(enemy.alive, c.aliveAfterEarly);

    t.late();
    EXPECT_EQ(enemy.x, c.lateX);
    EXPECT_EQ(enemy.y, c.lateY);
    EXPECT_EQ(enemy.alive, c.alive);
    EXPECT_EQ(enemy.falling, c.falling);
    EXPECT_EQ(enemy.hitPoints, c.hitPointsAfter);
    // A tumbling enemy loses its shot.
    EXPECT_EQ(g.enemyShots[0].live, !(c.hitPoints < 1));
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyMotion, testing::ValuesIn(kMotions), CaseName());

// The shot moves in the early pass only while its enemy is in play.
TEST(Enemies, ShotMovesWithItsEnemy) {
    OneSlot t;
    Game& g = t.g();
    t.putEnemy(0, 300, 50);
    t.putEnemyShot(0, 400, 200, -7.5f, 1.25f);
    t.early();
    EXPECT_EQ(g.enemyShots[0].x, 392.5f);
    EXPECT_EQ(g.enemyShots[0].y, 201.25f);
    t.late();
    EXPECT_EQ(g.enemyShots[0].x, 392.5f);
}

// Untouched, an enemy stands at 637 after its entry frame, reaches 0 in the early pass
// 128 frames later, is gone in the next frame (at -5) and comes back in the one after.
TEST(Enemies, AnUntouchedEnemyCrossesTheFieldAndReturns) {
    OneSlot t;
    Game& g = t.g();
    const Actor& enemy = g.enemies[0];
    t.frame();
    EXPECT_EQ(enemy.x, 637);
    t.frames(127);
    EXPECT_EQ(enemy.x, 2); // 640 - 5 * 127 - 3
    t.frame();
    EXPECT_TRUE(enemy.alive);
    EXPECT_EQ(enemy.x, -3); // 0 after the early pass
    t.frame();
    EXPECT_FALSE(enemy.alive);
    EXPECT_EQ(enemy.x, -5);
    const int ny = t.nextEntryHeight();
    t.frame();
    EXPECT_TRUE(enemy.alive);
    EXPECT_EQ(enemy.x, 637);
    EXPECT_EQ(enemy.y, static_cast<float>(ny));
}

// Shot down in a frame, an enemy starts to fall in that same frame and loses its shot.
TEST(Enemies, FallsInTheFrameOfTheHit) {
    OneSlot t;
    Game& g = t.g();
    t.putEnemy(0, 300, 100);
    t.putEnemyShot(0, 100, 130, -8, 0);
    // The enemy stands at 298 when the shot has moved to 294.5 (reaching 302.5).
    t.putPlayerShot(0, 0, 290, 230, 4.5f, 0);
    t.frame();
    const Actor& enemy = g.enemies[0];
    EXPECT_EQ(g.score, 500);
    EXPECT_TRUE(enemy.falling);
    EXPECT_EQ(enemy.x, 304);
    EXPECT_EQ(enemy.y, 113);
    EXPECT_FALSE(g.enemyShots[0].live);
}

} // namespace
} // namespace bw::test::enemies_test
