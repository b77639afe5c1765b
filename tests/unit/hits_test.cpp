// Who hits whom: fixed boxes where touching edges count (shots 8 px, the player and the
// enemies 31 px, the boss 256 px, of which an Area may leave out upper rows), the 180-frame
// grace after a hit, the damage by Area, the score and the boss's push-back. The values
// that differ by Area are read from the Area table.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "case_print.h"
#include "play_setup.h"

namespace bw::test::hits_test {
namespace {

float above(float v) {
    return std::nextafter(v, 10000.0f);
}
float below(float v) {
    return std::nextafter(v, -10000.0f);
}

// ---- Shot against a 31-pixel creature ----------------------------------------------

// The creature stands at (300, 100) in play-field coordinates, so its box is
// 300..331 x 100..131; a shot's box is 8 px from its corner, and its y is a window row.
struct CreatureBoxCase {
    const char* name;
    float shotX, shotY; // window coordinates
    bool hit;
};

void PrintTo(const CreatureBoxCase& c, std::ostream* os) {
    CaseFields{os, c.name}("shotX", c.shotX)("shotY", c.shotY)("hit", c.hit);
}

const CreatureBoxCase kCreatureBoxes[] = {
    {"Inside", 310, 230, true},
    {"TouchingLeft", 292, 230, true},
    {"JustLeft", below(292), 230, false},
    {"TouchingRight", 331, 230, true},
    {"JustRight", above(331), 230, false},
    {"TouchingTop", 310, 212, true},
    {"JustAbove", 310, below(212), false},
    {"TouchingBottom", 310, 251, true},
    {"JustBelow", 310, above(251), false},
    {"TouchingCorner", 331, 251, true},
};

class HitEnemyShotOnPlayer : public testing::TestWithParam<CreatureBoxCase> {};

TEST_P(HitEnemyShotOnPlayer, TouchingEdgesCount) {
    const CreatureBoxCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.player.x = 300;
    g.player.y = 100;
    t.putEnemyShot(0, c.shotX, c.shotY);
    testEnemyShotHit(g, t.m(), 0);
    EXPECT_EQ(g.lives, c.hit ? 2 : 3);
    EXPECT_EQ(g.enemyShots[0].live, !c.hit);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitEnemyShotOnPlayer, testing::ValuesIn(kCreatureBoxes), CaseName());

class HitPlayerShotOnEnemy : public testing::TestWithParam<CreatureBoxCase> {};

TEST_P(HitPlayerShotOnEnemy, TouchingEdgesCount) {
    const CreatureBoxCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    t.putEnemy(0, 300, 100);
    t.putPlayerShot(1, 9, c.shotX, c.shotY);
    t.shotPass();
    EXPECT_EQ(g.enemies[0].hitPoints, c.hit ? 1000 - areaInfo(1).enemyDamage : 1000);
    EXPECT_EQ(g.score, c.hit ? 500 : 0);
    EXPECT_EQ(g.playerShot(1, 9).live, !c.hit);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitPlayerShotOnEnemy, testing::ValuesIn(kCreatureBoxes), CaseName());

// ---- A hit on the player and the grace after it ------------------------------------

TEST(Hits, AHitCostsALifeAndPutsThePlayerBack) {
    PlayGame t(2, 4321);
    Game& g = t.g();
    g.player.x = 300;
    g.player.y = 100;
    t.putEnemyShot(3, 310, 230, -6, 2);
    testEnemyShotHit(g, t.m(), 3);
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.player.x, 0);
    EXPECT_EQ(g.player.y, 120);
    EXPECT_EQ(g.player.speed, areaInfo(2).playerSpeed); // the hit keeps the Area's speed
    EXPECT_TRUE(g.player.alive);
    EXPECT_EQ(g.lastHitFrame, 4321);
    EXPECT_FALSE(g.enemyShots[3].live);
    ASSERT_EQ(t.m().cueCount, 1);
    EXPECT_TRUE(isEffect(t.m().cues[0], Effect::Pickup));
}

struct GraceCase {
    int lastHit;
    int frame;
    bool hit;
};

void PrintTo(const GraceCase& c, std::ostream* os) {
    CaseFields{os}("lastHit", c.lastHit)("frame", c.frame)("hit", c.hit);
}

class HitGrace : public testing::TestWithParam<GraceCase> {};

TEST_P(HitGrace, HitOnlyAfter180Frames) {
    const GraceCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.lastHitFrame = c.lastHit;
    g.frameCounter = c.frame;
    g.player.x = 300;
    g.player.y = 100;
    t.putEnemyShot(0, 310, 230, -8, 0);
    testEnemyShotHit(g, t.m(), 0);
    EXPECT_EQ(g.lives, c.hit ? 2 : 3);
    // In the grace the shot flies on.
    EXPECT_EQ(g.enemyShots[0].live, !c.hit);
    EXPECT_EQ(g.lastHitFrame, c.hit ? c.frame : c.lastHit);
    EXPECT_EQ(t.m().cueCount, c.hit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitGrace,
                         testing::Values(GraceCase{1000, 1001, false}, GraceCase{1000, 1180, false},
                                         GraceCase{1000, 1181, true},
                                         // From the Area's start (lastHitFrame 0).
                                         GraceCase{0, 180, false}, GraceCase{0, 181, true}));

// No contact damage: only enemy shots hurt.
TEST(Hits, EnemyBodiesAndTheBossDoNotHurt) {
    PlayGame t;
    Game& g = t.g();
    g.player.x = 300;
    g.player.y = 100;
    t.putEnemy(0, 302, 100);
    t.putBoss(250, 0, 1000);
    t.frame();
    EXPECT_EQ(g.lives, 3);
}

// The entry shot is tested at once at x 640: a player at the right edge at the same
// height is hit in the frame the shot is fired; 1.5 px further left it is not.
TEST(Hits, PlayerAtTheRightEdgeIsHitByTheShotBeingFired) {
    for (float px : {609.0f, 608.5f}) {
        SCOPED_TRACE(px);
        PlayGame t;
        Game& g = t.g();
        g.enemyCount = 1;
        g.enemies[0].alive = false;
        Random r = g.random;
        const int ny = r.next() % 208;
        g.player.x = px;
        g.player.y = static_cast<float>(ny + 10);
        advanceEnemies(g, t.m());
        EXPECT_EQ(g.lives, px + 31 >= 640 ? 2 : 3);
    }
}

// ---- Player shots on enemies -------------------------------------------------------

class HitEnemyDamage : public testing::TestWithParam<int> {};

// Each hit takes the Area's damage from the enemy's 1000 hit points, also once it is felled
// (it falls in the late pass, with fewer than one left).
TEST_P(HitEnemyDamage, ByArea) {
    const int area = GetParam();
    const int damage = areaInfo(area).enemyDamage;
    PlayGame t(area);
    Game& g = t.g();
    t.putEnemy(0, 300, 100);
    t.putPlayerShot(0, 0, 310, 230);
    t.shotPass();
    EXPECT_EQ(g.enemies[0].hitPoints, 1000 - damage);
    t.putPlayerShot(0, 0, 310, 230);
    t.shotPass();
    EXPECT_EQ(g.enemies[0].hitPoints, 1000 - 2 * damage);
    EXPECT_EQ(g.score, 1000);
    driftEnemies(g);
    EXPECT_EQ(g.enemies[0].falling, 1000 - 2 * damage < 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitEnemyDamage, testing::Values(1, 2, 3, 4, 5), AreaCaseName());

TEST(Hits, OneShotHitsEveryTargetItOverlaps) {
    PlayGame t;
    Game& g = t.g();
    t.putEnemy(0, 300, 100);
    t.putEnemy(1, 305, 110);
    t.putBoss(250, 0, 1000);
    t.putPlayerShot(4, 127, 310, 230);
    t.shotPass();
    EXPECT_EQ(g.score, 1100);
    EXPECT_EQ(g.enemies[0].hitPoints, 1000 - areaInfo(1).enemyDamage);
    EXPECT_EQ(g.enemies[1].hitPoints, 1000 - areaInfo(1).enemyDamage);
    EXPECT_EQ(g.boss.hitPoints, 990);
    EXPECT_FALSE(g.playerShot(4, 127).live);
}

TEST(Hits, AFallingEnemyStillCounts) {
    PlayGame t;
    Game& g = t.g();
    Actor& enemy = t.putEnemy(0, 300, 100);
    enemy.hitPoints = 0;
    enemy.falling = true;
    t.putPlayerShot(0, 3, 310, 230);
    t.shotPass();
    EXPECT_EQ(g.score, 500);
    EXPECT_EQ(enemy.hitPoints, -areaInfo(1).enemyDamage);
}

// The shot moves first and is tested where it lands, even when that move withdrew it.
TEST(Hits, AShotLeavingTheFieldStillHitsInThatFrame) {
    PlayGame t;
    Game& g = t.g();
    t.putEnemy(0, 620, 100);
    Projectile& shot = t.putPlayerShot(0, 0, 638, 230, 4.5f, 0);
    t.shotPass();
    EXPECT_EQ(shot.x, 642.5f);
    EXPECT_FALSE(shot.live);
    EXPECT_EQ(g.score, 500);
    // Withdrawn, it is neither moved nor tested again.
    t.shotPass();
    EXPECT_EQ(shot.x, 642.5f);
    EXPECT_EQ(g.score, 500);
}

TEST(Hits, ShotsAreTestedAfterTheirStep) {
    PlayGame t;
    Game& g = t.g();
    t.putEnemy(0, 300, 100);
    // Before its step it would touch the enemy's left edge; after it, it has passed.
    t.putPlayerShot(0, 0, 292, 230, -0.5f, 0);
    t.shotPass();
    EXPECT_EQ(g.score, 0);
    EXPECT_TRUE(g.playerShot(0, 0).live);
}

// ---- Player shots on the boss ------------------------------------------------------

// The boss stands at (300, -50): its box is 300..556 x -50..206 in play-field rows, that
// is window rows 70..326, and in an Area that leaves out its upper rows (AreaInfo::bossBoxTop)
// it starts that many rows lower. A shot's box reaches 8 rows below its window y.
constexpr int kWholeBox = 0; // an Area whose boss counts its whole box
constexpr int kPartBox = -1; // an Area whose boss lets shots through its upper rows

// Where a case's shot row is measured from.
enum class From {
    Window,       // window row 0
    BoxTop,       // the top of the boss's whole box, window row 70
    CountedTop,   // the first row of the box that counts
    UncountedMid, // halfway down the rows left out
};

struct BossBoxCase {
    const char* name;
    int area; // 1 to 5, kWholeBox or kPartBox
    float shotX;
    From from;
    float shotY; // rows below `from`
    bool hit;
    int nudge = 0; // the shot's y one float step up (-1) or down (1)
};

void PrintTo(const BossBoxCase& c, std::ostream* os) {
    CaseFields{os, c.name}("area", c.area)("shotX", c.shotX)("from", static_cast<int>(c.from))(
        "shotY", c.shotY)("hit", c.hit)("nudge", c.nudge);
}

const BossBoxCase kBossBoxes[] = {
    {"TouchingLeft", 1, 292, From::Window, 200, true},
    {"JustLeft", 1, below(292), From::Window, 200, false},
    {"TouchingRight", 2, 556, From::Window, 200, true},
    {"JustRight", 2, above(556), From::Window, 200, false},
    {"TouchingBottom", 4, 400, From::Window, 326, true},
    {"JustBelow", 4, 400, From::Window, 326, false, 1},
    {"TouchingTop", 5, 400, From::CountedTop, -8, true},
    {"JustAbove", 5, 400, From::CountedTop, -8, false, -1},
    {"UpperRowsCountWhereTheWholeBoxCounts", kWholeBox, 400, From::BoxTop, 50, true},
    {"UpperRowsLeftOutDoNotCount", kPartBox, 400, From::UncountedMid, -8, false},
    {"TopOfTheWholeBoxLeftOutDoesNotCount", kPartBox, 400, From::BoxTop, -8, false},
    {"TouchingTheFirstCountedRow", kPartBox, 400, From::CountedTop, -8, true},
    {"JustAboveTheFirstCountedRow", kPartBox, 400, From::CountedTop, -8, false, -1},
    {"PartBoxTouchingBottom", kPartBox, 400, From::Window, 326, true},
};

// The first Area that fits a case's `area`.
int areaOf(const BossBoxCase& c) {
    for (int area = 1; area <= kAreaCount; ++area) {
        const int top = areaInfo(area).bossBoxTop;
        if (c.area == area || (c.area == kWholeBox && top == 0) || (c.area == kPartBox && top > 0))
            return area;
    }
    return 0;
}

float shotRow(const BossBoxCase& c, const AreaInfo& info) {
    float base = 0;
    switch (c.from) {
    case From::Window:
        base = 0;
        break;
    case From::BoxTop:
        base = 70;
        break;
    case From::CountedTop:
        base = static_cast<float>(70 + info.bossBoxTop);
        break;
    case From::UncountedMid:
        base = static_cast<float>(70 + info.bossBoxTop / 2);
        break;
    }
    const float y = base + c.shotY;
    return c.nudge < 0 ? below(y) : c.nudge > 0 ? above(y) : y;
}

class HitBossBox : public testing::TestWithParam<BossBoxCase> {};

TEST_P(HitBossBox, ByArea) {
    const BossBoxCase& c = GetParam();
    const int area = areaOf(c);
    if (area == 0) GTEST_SKIP() << "no Area's boss has such a box";
    PlayGame t(area);
    Game& g = t.g();
    t.putBoss(300, -50, 3000);
    t.putPlayerShot(2, 50, c.shotX, shotRow(c, areaInfo(area)));
    t.shotPass();
    EXPECT_EQ(g.boss.hitPoints, c.hit ? 2990 : 3000);
    EXPECT_EQ(g.score, c.hit ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitBossBox, testing::ValuesIn(kBossBoxes), CaseName());

TEST(Hits, NoBossNoHit) {
    PlayGame t;
    Game& g = t.g();
    t.putBoss(300, -50, 1000);
    g.boss.alive = false;
    t.putPlayerShot(0, 0, 400, 200);
    t.shotPass();
    EXPECT_EQ(g.score, 0);
    EXPECT_TRUE(g.playerShot(0, 0).live);
}

struct PushCase {
    float x;
    float after;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    CaseFields{os}("x", c.x)("after", c.after);
}

class HitPushBack : public testing::TestWithParam<PushCase> {};

// Each hit takes 10 hit points and scores 100; left of x 400 it also pushes the boss right.
TEST_P(HitPushBack, OnlyLeftOf400) {
    PlayGame t;
    Game& g = t.g();
    t.putBoss(GetParam().x, 0, 1000);
    t.putPlayerShot(0, 0, GetParam().x + 10, 200);
    t.shotPass();
    EXPECT_EQ(g.boss.x, GetParam().after);
    EXPECT_EQ(g.boss.hitPoints, 990);
    EXPECT_EQ(g.score, 100);
    EXPECT_FALSE(g.playerShot(0, 0).live);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitPushBack,
                         testing::Values(PushCase{400, 400}, PushCase{500, 500},
                                         PushCase{399.9f, 399.9f + 4.8f},
                                         PushCase{below(400), below(400) + 4.8f},
                                         PushCase{10, 14.8f}, PushCase{-20, -20 + 4.8f}));

// Several hits in one pass push the boss as long as it is still left of 400.
TEST(Hits, PushBackIsCheckedAtEachHit) {
    PlayGame t;
    Game& g = t.g();
    t.putBoss(392, 0, 1000);
    for (int slot = 0; slot < 3; ++slot)
        t.putPlayerShot(0, slot, 420, 200);
    t.shotPass();
    EXPECT_EQ(g.boss.x, (392 + 4.8f) + 4.8f);
    EXPECT_EQ(g.score, 300);
}

} // namespace
} // namespace bw::test::hits_test
