// The strawberry: a spawn every 2100 frames while none is out (x drawn before y), a 32 x 32
// pickup box on both sides where touching counts, the caps of weapon level and shot speed,
// and its removal outside Play, which still lets it be taken in that frame.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "case_print.h"
#include "play_setup.h"

namespace bw::test::strawberry_test {
namespace {

// Field coordinates as whole numbers, compared directly with strawberryX and strawberryY. The
// sprite is drawn 120 lower.
struct Spot {
    int x, y;
};

// Where the next spawn will put the strawberry: x first, then y.
Spot nextSpawn(const Game& g) {
    // Drawing from a copy leaves the game's own generator where it was, so the update that follows
    // draws these same two numbers. Call this before the update, since the spawn moves the
    // generator on.
    Random r = g.random;
    // A draw of 281 gives 281 % 280 + 100 = 101, so x runs from 100 to 379. Swapping this line
    // with the next would give x the number meant for y.
    const int x = r.next() % 280 + 100;
    const int y = r.next() % 208;
    return {x, y};
}

// A play field with the strawberry out at (200, 100) and the player well away from it.
struct BerryGame : PlayGame {
    // The player stands 300 to the right, far beyond the 32 that still counts as touching, so a
    // test that wants a pickup has to move the player itself.
    BerryGame() {
        Game& state = g();
        state.strawberryPresent = true;
        state.strawberryX = 200;
        state.strawberryY = 100;
        state.player.x = 500;
        state.player.y = 10;
    }
    // Runs the strawberry step alone, without movement or the other passes of a frame. The record
    // is cleared first so that the cues counted afterwards come from this one step. Tests about
    // the order of steps call frame() instead.
    void update() {
        media->clearFrameRecord();
        updateStrawberry(g(), m());
    }
};

struct SpawnCase {
    int frame;
    bool spawns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpawnCase. Without it a failing case is printed as raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    CaseFields{os}("frame", c.frame)("spawns", c.spawns);
}

class BerrySpawn : public testing::TestWithParam<SpawnCase> {};

TEST_P(BerrySpawn, OnlyOnMultiplesOf2100) {
    PlayGame t;
    Game& g = t.g();
    g.frameCounter = GetParam().frame;
    const Spot want = nextSpawn(g);
    // Zeroed just before the call, so the count of 2 below belongs to this spawn alone.
    g.random.draws = 0;

    updateStrawberry(g, t.m());

    EXPECT_EQ(g.strawberryPresent, GetParam().spawns);
    // A frame without a spawn must not touch the generator, because an extra draw would shift
    // every random number after it.
    if (!GetParam().spawns) {
        EXPECT_EQ(g.random.draws, 0);
        return;
    }
    EXPECT_EQ(g.random.draws, 2);
    EXPECT_EQ(g.strawberryX, want.x);
    EXPECT_EQ(g.strawberryY, want.y);
    EXPECT_EQ(g.strawberrySprite.x, static_cast<float>(want.x));
    EXPECT_EQ(g.strawberrySprite.y, static_cast<float>(want.y + 120));
}

// Frame 0 counts as a multiple of 2100. The neighbours 2099 and 2101 catch a test that is off by
// one.
INSTANTIATE_TEST_SUITE_P(Strawberry, BerrySpawn,
                         testing::Values(SpawnCase{0, true}, SpawnCase{2100, true},
                                         SpawnCase{4200, true}, SpawnCase{6300, true},
                                         SpawnCase{2099, false}, SpawnCase{2101, false},
                                         SpawnCase{1, false}));

// The four start values lie outside the ranges, so the first spawn replaces them. With evenly
// spread draws, the chance that 4000 spawns miss a given one of the 280 x values is below one in a
// million, which lets the ends be checked exactly.
TEST(Strawberry, SpawnPositionsCoverTheirRanges) {
    PlayGame t;
    Game& g = t.g();
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int i = 0; i < 4000; ++i) {
        // Both resets are needed in each round: a strawberry still out would block the spawn, and
        // the frame has to be a multiple of 2100.
        g.strawberryPresent = false;
        g.frameCounter = 0;
        g.player.x = 611; // never on top of it
        updateStrawberry(g, t.m());
        minX = std::min(minX, g.strawberryX);
        maxX = std::max(maxX, g.strawberryX);
        minY = std::min(minY, g.strawberryY);
        maxY = std::max(maxY, g.strawberryY);
    }
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(maxX, 379);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 207);
}

TEST(Strawberry, NoPickupInTheFrameOfTheSpawn) {
    PlayGame t;
    Game& g = t.g();
    const Spot spot = nextSpawn(g);
    // The player stands exactly where the strawberry will appear, so only the rule about the spawn
    // frame can prevent the pickup. The second call, one frame later, takes it without any
    // movement.
    g.player.x = static_cast<float>(spot.x);
    g.player.y = static_cast<float>(spot.y);
    g.frameCounter = 2100;
    updateStrawberry(g, t.m());
    EXPECT_TRUE(g.strawberryPresent);
    EXPECT_EQ(g.weaponLevel, 0);
    g.frameCounter = 2101;
    updateStrawberry(g, t.m());
    EXPECT_FALSE(g.strawberryPresent);
    EXPECT_EQ(g.weaponLevel, 1);
}

TEST(Strawberry, OneOutBlocksTheNextSpawn) {
    BerryGame t;
    Game& g = t.g();
    // A spawn frame (2 * 2100). The unchanged position and the zero draws show that no new spawn
    // replaced the old strawberry.
    g.frameCounter = 4200;
    g.random.draws = 0;
    t.update();
    EXPECT_TRUE(g.strawberryPresent);
    EXPECT_EQ(g.strawberryX, 200);
    EXPECT_EQ(g.strawberryY, 100);
    EXPECT_EQ(g.random.draws, 0);
}

// Taken or removed in a frame that is a multiple of 2100, it does not spawn again in that
// frame: the spawn only comes in a frame that began without a strawberry.
TEST(Strawberry, NoRespawnInTheFrameItGoes) {
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        BerryGame t;
        Game& g = t.g();
        g.frameCounter = 6300;
        // Outside Play the strawberry is removed in any case. The player's place decides whether
        // it is also taken, and the weapon level of 1 or 0 tells the two runs apart.
        g.gameState = BossFight;
        if (taken) {
            g.player.x = 200;
            g.player.y = 100;
        }
        g.random.draws = 0;
        t.update();
        EXPECT_FALSE(g.strawberryPresent);
        EXPECT_EQ(g.random.draws, 0);
        EXPECT_EQ(g.weaponLevel, taken ? 1 : 0);
    }
}

// ---- Pickup box --------------------------------------------------------------------

struct BoxCase {
    const char* name;
    float px, py; // the player, with the strawberry at (200, 100)
    bool taken;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    CaseFields{os, c.name}("px", c.px)("py", c.py)("taken", c.taken);
}

// The nearest floats beyond the touching distance: 200 + 32 = 232 and 200 - 32 = 168 across, 100 +
// 32 = 132 and 100 - 32 = 68 down. Rounding the position to whole numbers before comparing would
// wrongly count 232 and a bit as touching.
const float kJustRight = std::nextafter(232.0f, 1000.0f);
const float kJustLeft = std::nextafter(168.0f, 0.0f);
const float kJustBelow = std::nextafter(132.0f, 1000.0f);
const float kJustAbove = std::nextafter(68.0f, 0.0f);

// Both axes have to be within 32. In the last row x is only 10 away, but y is 33 away, so nothing
// is taken.
const BoxCase kBoxes[] = {
    {"SameCorner", 200, 100, true},          {"TouchingRightAndBelow", 232, 132, true},
    {"TouchingLeftAndAbove", 168, 68, true}, {"TouchingRightAndAbove", 232, 68, true},
    {"JustRight", kJustRight, 100, false},   {"JustLeft", kJustLeft, 100, false},
    {"JustBelow", 200, kJustBelow, false},   {"JustAbove", 200, kJustAbove, false},
    {"XOverlapsYFarBelow", 210, 133, false},
};

class BerryPickupBox : public testing::TestWithParam<BoxCase> {};

TEST_P(BerryPickupBox, TouchingCountsBothWays) {
    const BoxCase& c = GetParam();
    BerryGame t;
    Game& g = t.g();
    g.player.x = c.px;
    g.player.y = c.py;
    t.update();
    EXPECT_EQ(g.strawberryPresent, !c.taken);
    EXPECT_EQ(g.weaponLevel, c.taken ? 1 : 0);
    EXPECT_EQ(hasEffect(t.m(), Effect::Pickup), c.taken);
}

INSTANTIATE_TEST_SUITE_P(Strawberry, BerryPickupBox, testing::ValuesIn(kBoxes), CaseName());

// ---- What a pickup gives -----------------------------------------------------------

// The banner names the level reached, as the weapon table names it.
struct PickupCase {
    // The state before the pickup, then the state expected after it.
    int level, shotSpeed;
    int wantLevel, wantShotSpeed;
};

void PrintTo(const PickupCase& c, std::ostream* os) {
    CaseFields{os}("level", c.level)("shotSpeed", c.shotSpeed)("wantLevel", c.wantLevel)(
        "wantShotSpeed", c.wantShotSpeed);
}

// A pickup adds 1 to the level, up to 9, and 4 to the shot speed, up to 16. So 12 reaches 16
// exactly, while 13 + 4 = 17 is cut to 16. At level 9 the strawberry still goes, with banner and
// sound.
const PickupCase kPickups[] = {
    {0, 3, 1, 7},   {1, 7, 2, 11}, {2, 11, 3, 15}, {3, 15, 4, 16}, {4, 16, 5, 16},
    {5, 12, 6, 16}, {6, 3, 7, 7},  {7, 16, 8, 16}, {8, 13, 9, 16}, {9, 16, 9, 16},
};

class BerryPickup : public testing::TestWithParam<PickupCase> {};

TEST_P(BerryPickup, RaisesLevelAndShotSpeedUpToTheirCapsAndNamesTheWeapon) {
    const PickupCase& c = GetParam();
    BerryGame t;
    Game& g = t.g();
    g.weaponLevel = c.level;
    g.shotSpeed = c.shotSpeed;
    g.player.x = 200;
    g.player.y = 100;
    t.update();
    EXPECT_EQ(g.weaponLevel, c.wantLevel);
    EXPECT_EQ(g.shotSpeed, c.wantShotSpeed);
    EXPECT_FALSE(g.strawberryPresent);
    EXPECT_STREQ(g.banner.text.string, weaponLevelInfo(c.wantLevel).name);
    EXPECT_EQ(g.banner.mode, Flash);
    // The age is still 0 because only the strawberry step ran; a whole frame would have aged the
    // banner to 1.
    EXPECT_EQ(g.banner.age, 0);
    EXPECT_TRUE(g.banner.visible);
    // Stops the test here if no cue was recorded, since the next line reads the first one.
    ASSERT_EQ(t.m().cueCount, 1);
    EXPECT_TRUE(isEffect(t.m().cues[0], Effect::Pickup));
}

INSTANTIATE_TEST_SUITE_P(Strawberry, BerryPickup, testing::ValuesIn(kPickups),
                         [](const testing::TestParamInfo<PickupCase>& row) {
                             // GoogleTest needs unique names, so two rows of kPickups must not
                             // start from the same level.
                             return "FromLevel" + std::to_string(row.param.level);
                         });

// ---- Outside Play ------------------------------------------------------------------

class BerryOutsidePlay : public testing::TestWithParam<int> {};

TEST_P(BerryOutsidePlay, RemovedButStillTakenInThatFrame) {
    {
        // Far from the player the strawberry simply goes, with no level gained and no sound.
        BerryGame away;
        away.g().gameState = GetParam();
        away.update();
        EXPECT_FALSE(away.g().strawberryPresent);
        EXPECT_EQ(away.g().weaponLevel, 0);
        EXPECT_EQ(away.m().cueCount, 0);
    }
    BerryGame over;
    Game& g = over.g();
    g.gameState = GetParam();
    // 20 away on both axes, inside the box. The step has to test for the pickup even though it
    // removes the strawberry in the same call.
    g.player.x = 220;
    g.player.y = 120;
    over.update();
    EXPECT_FALSE(g.strawberryPresent);
    EXPECT_EQ(g.weaponLevel, 1);
    EXPECT_STREQ(g.banner.text.string, weaponLevelInfo(1).name);
    EXPECT_TRUE(hasEffect(over.m(), Effect::Pickup));
}

INSTANTIATE_TEST_SUITE_P(Strawberry, BerryOutsidePlay,
                         testing::Values(Story, WaveEnd, BossFight, GameOver, Ending),
                         StateCaseName());

TEST(Strawberry, StaysInPlayWithoutTimeLimit) {
    BerryGame t;
    Game& g = t.g();
    for (int i = 0; i < 5000; ++i) {
        // Counts from 1 to 5000 and so passes the spawn frames 2100 and 4200 with the strawberry
        // still out.
        g.frameCounter = 1 + i;
        t.update();
    }
    EXPECT_TRUE(g.strawberryPresent);
    EXPECT_EQ(g.strawberrySprite.x, 200);
    EXPECT_EQ(g.strawberrySprite.y, 220);
}

// ---- In the frame ------------------------------------------------------------------

// The spawn draws its two numbers before the enemy pass draws the entry height.
TEST(Strawberry, SpawnDrawsBeforeTheEnemyEntry) {
    PlayGame t;
    Game& g = t.g();
    // The frame about to run becomes 2100, a spawn frame, and the dead enemy 0 enters in it too.
    // The three draws are therefore x, y and the entry height; running the enemy pass first would
    // hand its height the number meant for x.
    g.frameCounter = 2099;
    g.enemyCount = 1;
    g.enemies[0].alive = false;
    t.invulnerable();
    Random r = g.random;
    const int x = r.next() % 280 + 100;
    const int y = r.next() % 208;
    const int ny = r.next() % 208;

    t.frame();

    EXPECT_EQ(g.random.draws, 3);
    EXPECT_EQ(g.strawberryX, x);
    EXPECT_EQ(g.strawberryY, y);
    EXPECT_EQ(g.enemies[0].y, static_cast<float>(ny));
}

// The test reads where the player stood at the end of the previous frame.
TEST(Strawberry, PickupUsesThePositionBeforeThisFramesMove) {
    BerryGame t;
    Game& g = t.g();
    // The pickup test sees 234, which is 34 away, before the move brings the player to 232. The
    // next frame sees 232, exactly touching, and takes it. Moving first would take it one frame
    // early.
    g.player.x = 234;
    g.player.y = 100;
    g.player.speed = 2;
    t.frame({}, held("L"));
    EXPECT_EQ(g.player.x, 232);
    EXPECT_TRUE(g.strawberryPresent);
    t.frame();
    EXPECT_FALSE(g.strawberryPresent);
    EXPECT_EQ(g.weaponLevel, 1);
}

} // namespace
} // namespace bw::test::strawberry_test
