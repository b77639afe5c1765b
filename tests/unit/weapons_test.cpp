// The fire key: the launch rhythm of each weapon level (Area 4 has its own for the first
// three), the firing patterns with their exact launch positions, the slot index with its
// step and wrap, and the stall on a busy slot.
#include <algorithm>

#include <gtest/gtest.h>

#include "case_print.h"
#include "play_setup.h"

namespace bw::test::weapons_test {
namespace {

// Holds X for `calls` frames' worth of fireWeapon() and returns the calls (1-based) that
// launched. Shots are withdrawn after every call so no slot is ever busy.
std::vector<int> launchCalls(PlayGame& t, int calls) {
    Game& g = t.g();
    g.held = held("X");
    std::vector<int> launches;
    for (int call = 1; call <= calls; ++call) {
        t.m().clearFrameRecord();
        fireWeapon(g, t.m());
        if (hasEffect(t.m(), Effect::Fire)) launches.push_back(call);
        for (auto& shot : g.playerShots)
            shot.live = false;
    }
    return launches;
}

struct RhythmCase {
    int area;
    int level;
    int every; // frames from one launch to the next
};

void PrintTo(const RhythmCase& c, std::ostream* os) {
    CaseFields{os}("area", c.area)("level", c.level)("every", c.every);
}

const RhythmCase kRhythms[] = {
    {1, 0, 15}, {1, 1, 14}, {1, 2, 11}, {1, 3, 3}, {1, 4, 9},  {1, 5, 7},  {1, 6, 9},  {1, 7, 5},
    {1, 8, 3},  {1, 9, 5},  {4, 0, 6},  {4, 1, 6}, {4, 2, 5},  {4, 3, 3},  {4, 4, 9},  {4, 5, 7},
    {4, 6, 9},  {4, 7, 5},  {4, 8, 3},  {4, 9, 5}, {2, 0, 15}, {3, 1, 14}, {5, 2, 11},
};

class WeaponRhythm : public testing::TestWithParam<RhythmCase> {};

// A fresh game waits for the start delay of 16 (first launch in the 17th frame); after
// that the level's own delay sets the pace.
TEST_P(WeaponRhythm, FirstAfter17ThenEveryDelayPlusOne) {
    const RhythmCase& c = GetParam();
    PlayGame t(c.area);
    t.g().weaponLevel = c.level;
    const int e = c.every;
    EXPECT_EQ(launchCalls(t, 17 + 3 * e), (std::vector<int>{17, 17 + e, 17 + 2 * e, 17 + 3 * e}));
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponRhythm, testing::ValuesIn(kRhythms),
                         [](const testing::TestParamInfo<RhythmCase>& row) {
                             return "Area" + std::to_string(row.param.area) + "Level" +
                                    std::to_string(row.param.level);
                         });

// The same through whole frames: the story of Area 1 (before "GO!!") already lets the
// player fire, and the shot is first seen one step ahead of its launch point.
TEST(Weapons, HoldingXInAFreshGameFiresInThe17thFrame) {
    TestGame t;
    t.startStory();
    t.frames(16, held("X"));
    EXPECT_TRUE(liveShots(t.g()).empty());
    t.frame({}, held("X"));
    ASSERT_EQ(liveShots(t.g()), (std::vector<int>{0}));
    const Projectile& shot = t.g().playerShots[0];
    EXPECT_EQ(shot.x, 40 + 31 + 4.5f);
    EXPECT_EQ(shot.y, 128 + 11 + 120);
    EXPECT_EQ(t.g().gameState, Story);
    t.frames(14, held("X"));
    EXPECT_EQ(liveShots(t.g()).size(), 1u);
    t.frame({}, held("X"));
    EXPECT_EQ(liveShots(t.g()), (std::vector<int>{0, 1}));
}

TEST(Weapons, ReleasingXKeepsTheTimer) {
    PlayGame t;
    Game& g = t.g();
    g.held = held("X");
    for (int i = 0; i < 10; ++i)
        fireWeapon(g, t.m());
    g.held = held("");
    for (int i = 0; i < 50; ++i)
        fireWeapon(g, t.m());
    EXPECT_EQ(g.fireTimer, 10);
    // 11, 12, ... 17: the seventh held frame passes the start delay of 16.
    EXPECT_EQ(launchCalls(t, 7), (std::vector<int>{7}));
}

// The delay tested is the one the previous launch stored: a new level waits once more
// for the old level's delay.
TEST(Weapons, ANewLevelFirstWaitsForTheOldDelay) {
    PlayGame t;
    Game& g = t.g();
    EXPECT_EQ(launchCalls(t, 17), (std::vector<int>{17})); // level 0 stores 14
    g.weaponLevel = 3;
    EXPECT_EQ(launchCalls(t, 21), (std::vector<int>{15, 18, 21}));
}

TEST(Weapons, NoFiringInGameOverOrEnding) {
    for (int state : {GameOver, Ending}) {
        SCOPED_TRACE(state);
        PlayGame t;
        t.g().gameState = state;
        t.g().fireTimer = 16;
        EXPECT_TRUE(launchCalls(t, 40).empty());
        EXPECT_EQ(t.g().fireTimer, 16);
    }
}

TEST(Weapons, FiringWorksInTheOtherPlayFieldStates) {
    for (int state : {Story, Play, WaveEnd, BossFight, Paused}) {
        SCOPED_TRACE(state);
        PlayGame t;
        t.g().gameState = state;
        EXPECT_EQ(launchCalls(t, 17), (std::vector<int>{17}));
    }
}

// ---- Patterns ----------------------------------------------------------------------

// A player position whose launch rows show the order of the float sums: for these dy,
// (py + dy) + 120 differs from py + (dy + 120) in the last bit.
constexpr float kPx = 100.3f;
constexpr float kPy = 7.00110674f;

struct Row {
    int stream;
    int dy;
    float vx, vy;
};

void PrintTo(const Row& c, std::ostream* os) {
    *os << "{";
    CaseFields{os}("stream", c.stream)("dy", c.dy)("vx", c.vx)("vy", c.vy);
    *os << "}";
}

struct PatternCase {
    const char* name;
    int level;
    int slot; // shotIndex before the launch
    std::vector<Row> rows;
    int nextSlot;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    CaseFields{os, c.name}("level", c.level)("slot", c.slot)("rows", c.rows)("nextSlot",
                                                                             c.nextSlot);
}

// Written out from the weapon tables, by level and, for levels 2 and 3, by slot mod 3.
const std::vector<Row> kL2Up = {{0, 11, 4.7f, -1.71f}, {1, 11, 4.92f, -0.87f}, {2, 11, 5.0f, 0}};
const std::vector<Row> kL2Mid = {{0, 11, 4.92f, -0.87f}, {1, 11, 5.0f, 0}, {2, 11, 4.92f, 0.87f}};
const std::vector<Row> kL2Down = {{0, 11, 5.0f, 0}, {1, 11, 4.92f, 0.87f}, {2, 11, 4.7f, 1.71f}};
const std::vector<Row> kL3Top = {{0, 1, 8.0f, 1.0f}};
const std::vector<Row> kL3Mid = {{0, 11, 8.0f, 0}};
const std::vector<Row> kL3Bottom = {{0, 21, 8.0f, -1.0f}};
const std::vector<Row> kL7And8 = {{0, 11, 5.1f, -0.05f},
                                  {1, 11, 5.05f, 0.05f},
                                  {2, 11, 5.0f, 0},
                                  {3, 11, 4.95f, -0.05f},
                                  {4, 11, 4.9f, 0.05f}};

const PatternCase kPatterns[] = {
    {"Level0", 0, 5, {{0, 11, 4.5f, 0}}, 6},
    {"Level0WrapsTo0", 0, 127, {{0, 11, 4.5f, 0}}, 0},
    {"Level1", 1, 40, {{0, 11, 4.92f, -0.87f}, {1, 11, 5.0f, 0}, {2, 11, 4.92f, 0.87f}}, 41},
    {"Level2Slot0", 2, 0, kL2Up, 1},
    {"Level2Slot1", 2, 1, kL2Mid, 2},
    {"Level2Slot2", 2, 2, kL2Down, 3},
    {"Level2Slot3", 2, 3, kL2Up, 4},
    {"Level2Slot126", 2, 126, kL2Up, 127},
    {"Level2Slot127", 2, 127, kL2Mid, 0},
    {"Level3Slot0", 3, 0, kL3Top, 1},
    {"Level3Slot1", 3, 1, kL3Mid, 2},
    {"Level3Slot2", 3, 2, kL3Bottom, 3},
    {"Level3Slot125", 3, 125, kL3Bottom, 126},
    {"Level3Slot127", 3, 127, kL3Mid, 0},
    {"Level4", 4, 126, {{0, 1, 7.0f, 0}, {1, 1, 7.1f, 0}, {2, 21, 7.0f, 0}, {3, 21, 7.1f, 0}}, 0},
    {"Level4OddSlotWrapsTo1",
     4,
     127,
     {{0, 1, 7.0f, 0}, {1, 1, 7.1f, 0}, {2, 21, 7.0f, 0}, {3, 21, 7.1f, 0}},
     1},
    {"Level5", 5, 9, {{0, -9, 10.0f, -0.25f}, {1, 11, 10.0f, 0}, {2, 31, 10.0f, 0.25f}}, 11},
    {"Level6",
     6,
     2,
     {{0, 11, 5.1f, -0.1f},
      {1, 11, 5.05f, -0.05f},
      {2, 11, 5.0f, 0},
      {3, 11, 4.95f, 0.05f},
      {4, 11, 4.9f, 0.1f}},
     4},
    {"Level7", 7, 3, kL7And8, 5},
    {"Level8", 8, 64, kL7And8, 66},
    {"Level9",
     9,
     126,
     {{0, 9, 1.0f, 0.75f},
      {1, 10, 1.37f, 0.5f},
      {2, 11, 1.5f, 0},
      {3, 12, 1.37f, -0.5f},
      {4, 13, 1.0f, -0.75f}},
     0},
};

class WeaponPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(WeaponPattern, FillsItsStreamsAtTheSlotAndAdvances) {
    const PatternCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = c.level;
    g.shotIndex = c.slot;
    g.fireTimer = g.fireDelay; // this call launches
    g.player.x = kPx;
    g.player.y = kPy;
    g.held = held("X");

    fireWeapon(g, t.m());

    std::vector<int> want;
    for (const Row& row : c.rows)
        want.push_back(row.stream * kSlots + c.slot);
    std::sort(want.begin(), want.end());
    ASSERT_EQ(liveShots(g), want);
    for (const Row& row : c.rows) {
        SCOPED_TRACE(row.stream);
        const Projectile& shot = g.playerShot(row.stream, c.slot);
        EXPECT_EQ(shot.x, kPx + 31);
        EXPECT_EQ(shot.y, (kPy + static_cast<float>(row.dy)) + 120.0f);
        EXPECT_EQ(shot.vx, row.vx);
        EXPECT_EQ(shot.vy, row.vy);
    }
    EXPECT_EQ(g.shotIndex, c.nextSlot);
    EXPECT_EQ(g.fireTimer, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponPattern, testing::ValuesIn(kPatterns), CaseName());

// The chosen player y does tell the two orders of summing apart.
TEST(Weapons, LaunchHeightIsSummedFromThePlayerOutwards) {
    EXPECT_NE((kPy + 11.0f) + 120.0f, kPy + 131.0f);
}

// ---- The slot stall ----------------------------------------------------------------

TEST(Weapons, ABusyStream0SlotRefusesTheLaunchAndCostsTheDelay) {
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = 1;
    g.shotIndex = 7;
    g.fireDelay = 13;
    g.fireTimer = 13;
    g.held = held("X");
    Projectile& busy = t.putPlayerShot(0, 7, 300, 200, 4.92f, -0.87f);

    fireWeapon(g, t.m());

    EXPECT_FALSE(hasEffect(t.m(), Effect::Fire));
    EXPECT_EQ(g.fireTimer, 0);
    EXPECT_EQ(g.shotIndex, 7);
    EXPECT_EQ(g.fireDelay, 13);
    EXPECT_EQ(liveShots(g), (std::vector<int>{7}));
    EXPECT_EQ(busy.x, 300);
    EXPECT_EQ(busy.y, 200);

    // Free again at once, the slot still waits for the full delay: no other slot is tried.
    busy.live = false;
    EXPECT_EQ(launchCalls(t, 14), (std::vector<int>{14}));
    EXPECT_EQ(g.shotIndex, 8);
}

TEST(Weapons, BusySlotsOfOtherStreamsAreTakenOver) {
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = 9;
    g.shotIndex = 20;
    g.fireTimer = g.fireDelay;
    g.held = held("X");
    g.player.x = 50;
    g.player.y = 60;
    t.putPlayerShot(2, 20, 500, 300, 1.5f, 0);
    t.putPlayerShot(3, 21, 500, 300, 1.37f, -0.5f); // another slot: left alone

    fireWeapon(g, t.m());

    EXPECT_TRUE(hasEffect(t.m(), Effect::Fire));
    EXPECT_EQ(g.playerShot(2, 20).x, 81);
    EXPECT_EQ(g.playerShot(2, 20).y, 60 + 11 + 120);
    EXPECT_EQ(g.playerShot(3, 21).x, 500);
}

TEST(Weapons, StreamsALevelDoesNotListAreLeftAlone) {
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = 1;
    g.shotIndex = 30;
    g.fireTimer = g.fireDelay;
    g.held = held("X");
    t.putPlayerShot(3, 30, 500, 300, 7.1f, 0);
    t.putPlayerShot(4, 30, 520, 310, 4.9f, 0.05f);

    fireWeapon(g, t.m());

    EXPECT_EQ(liveShots(g), (std::vector<int>{30, 128 + 30, 256 + 30, 384 + 30, 512 + 30}));
    EXPECT_EQ(g.playerShot(3, 30).x, 500);
    EXPECT_EQ(g.playerShot(4, 30).y, 310);
}

// ---- The first step ----------------------------------------------------------------

struct FirstStepCase {
    const char* name;
    int level;
    float px, py;
    int stream;
    bool live; // after the launch frame's move
};

void PrintTo(const FirstStepCase& c, std::ostream* os) {
    CaseFields{os, c.name}("level", c.level)("px", c.px)("py", c.py)("stream", c.stream)("live",
                                                                                         c.live);
}

// A shot whose first step leaves the field is withdrawn at once; a corner exactly on the
// border stays in play.
const FirstStepCase kFirstSteps[] = {
    {"Level0EndsOn640", 0, 604.5f, 100, 0, true},
    {"Level0PastTheRightEdge", 0, 605, 100, 0, false},
    {"Level5EndsOn640", 5, 599, 100, 1, true},
    {"Level5PastTheRightEdge", 5, 599.5f, 100, 1, false},
    {"Level5UpperOnTheTopRow", 5, 100, 9.25f, 0, true},
    {"Level5UpperAboveTheField", 5, 100, 9, 0, false},
    {"Level5LowerOnTheBottomRow", 5, 100, 208.75f, 2, true},
    {"Level5LowerBelowTheField", 5, 100, 209, 2, false},
};

class WeaponFirstStep : public testing::TestWithParam<FirstStepCase> {};

TEST_P(WeaponFirstStep, ShotLeavingOnItsFirstStepIsWithdrawn) {
    const FirstStepCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = c.level;
    g.fireTimer = g.fireDelay;
    g.player.x = c.px;
    g.player.y = c.py;
    g.held = held("X");
    fireWeapon(g, t.m());
    ASSERT_TRUE(g.playerShot(c.stream, 0).live);
    t.shotPass();
    EXPECT_EQ(g.playerShot(c.stream, 0).live, c.live);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponFirstStep, testing::ValuesIn(kFirstSteps), CaseName());

} // namespace
} // namespace bw::test::weapons_test
