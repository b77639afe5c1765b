// The fire key: the launch rhythm of each weapon level (quicker in an Area that fires
// quickly), the firing patterns with their exact launch positions, the slot index with its
// step and wrap, and the stall on a busy slot. The levels' delays, steps and rows are read
// from the weapon table (weaponLevelInfo), an Area's quick fire from the Area table.
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "areas/areas.h"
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

// The delay a launch of `level` stores in `area`.
int delayOf(int area, int level) {
    const WeaponLevel& info = weaponLevelInfo(level);
    return areaInfo(area).quickFire ? info.quickFireDelay : info.fireDelay;
}

// Every level in every Area.
class WeaponRhythm : public testing::TestWithParam<std::tuple<int, int>> {};

// A fresh game waits for the start delay of 16 (first launch in the 17th frame); after
// that the level's own delay sets the pace: a launch every delay + 1 frames.
TEST_P(WeaponRhythm, FirstAfter17ThenEveryDelayPlusOne) {
    const auto [area, level] = GetParam();
    PlayGame t(area);
    t.g().weaponLevel = level;
    const int e = delayOf(area, level) + 1;
    EXPECT_EQ(launchCalls(t, 17 + 3 * e), (std::vector<int>{17, 17 + e, 17 + 2 * e, 17 + 3 * e}));
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponRhythm,
                         testing::Combine(testing::Range(1, kAreaCount + 1), testing::Range(0, 10)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& row) {
                             return "Area" + std::to_string(std::get<0>(row.param)) + "Level" +
                                    std::to_string(std::get<1>(row.param));
                         });

// The same through whole frames: the story of Area 1 (before "GO!!") already lets the
// player fire, and the shot is first seen one step ahead of its launch point.
TEST(Weapons, HoldingXInAFreshGameFiresInThe17thFrame) {
    const WeaponLevel& level0 = weaponLevelInfo(0);
    const ShotPattern& row = level0.shots[0];
    const int first = row.stream * kSlots;
    TestGame t;
    t.startStory();
    t.frames(16, held("X"));
    EXPECT_TRUE(liveShots(t.g()).empty());
    t.frame({}, held("X"));
    ASSERT_EQ(liveShots(t.g()), (std::vector<int>{first}));
    const Projectile& shot = t.g().playerShots[static_cast<std::size_t>(first)];
    EXPECT_EQ(shot.x, 40 + 31 + row.vx);
    EXPECT_EQ(shot.y, (128.0f + static_cast<float>(row.dy)) + 120 + row.vy);
    EXPECT_EQ(t.g().gameState, Story);
    t.frames(delayOf(1, 0), held("X"));
    EXPECT_EQ(liveShots(t.g()).size(), 1u);
    t.frame({}, held("X"));
    EXPECT_EQ(liveShots(t.g()), (std::vector<int>{first, first + level0.indexStep}));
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
    EXPECT_EQ(launchCalls(t, 17), (std::vector<int>{17})); // level 0 stores its delay
    g.weaponLevel = 3;
    const int old = delayOf(1, 0) + 1;
    const int now = delayOf(1, 3) + 1;
    EXPECT_EQ(launchCalls(t, old + 2 * now), (std::vector<int>{old, old + now, old + 2 * now}));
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

struct PatternCase {
    const char* name;
    int level;
    int slot;    // shotIndex before the launch
    int pattern; // which of the level's patterns the slot takes
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    CaseFields{os, c.name}("level", c.level)("slot", c.slot)("pattern", c.pattern);
}

// Levels 2 and 3 turn with slot index mod 3; the slot then moves on by the level's step,
// wrapping at 128.
const PatternCase kPatterns[] = {
    {"Level0", 0, 5, 0},          {"Level0Wraps", 0, 127, 0},
    {"Level1", 1, 40, 0},         {"Level2Slot0", 2, 0, 0},
    {"Level2Slot1", 2, 1, 1},     {"Level2Slot2", 2, 2, 2},
    {"Level2Slot3", 2, 3, 0},     {"Level2Slot126", 2, 126, 0},
    {"Level2Slot127", 2, 127, 1}, {"Level3Slot0", 3, 0, 0},
    {"Level3Slot1", 3, 1, 1},     {"Level3Slot2", 3, 2, 2},
    {"Level3Slot125", 3, 125, 2}, {"Level3Slot127", 3, 127, 1},
    {"Level4", 4, 126, 0},        {"Level4OddSlotWraps", 4, 127, 0},
    {"Level5", 5, 9, 0},          {"Level6", 6, 2, 0},
    {"Level7", 7, 3, 0},          {"Level8", 8, 64, 0},
    {"Level9", 9, 126, 0},
};

// Whether a later row of the same pattern launches into row i's stream, taking its slot over.
bool takenOver(std::span<const ShotPattern> rows, std::size_t i) {
    return std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1, rows.end(),
                       [&](const ShotPattern& later) { return later.stream == rows[i].stream; });
}

class WeaponPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(WeaponPattern, FillsItsStreamsAtTheSlotAndAdvances) {
    const PatternCase& c = GetParam();
    const WeaponLevel& level = weaponLevelInfo(c.level);
    ASSERT_LT(c.pattern, level.patternCount);
    const std::span<const ShotPattern> rows(level.shots + c.pattern * level.shotsPerPattern,
                                            static_cast<std::size_t>(level.shotsPerPattern));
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
    for (const ShotPattern& row : rows)
        want.push_back(row.stream * kSlots + c.slot);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    ASSERT_EQ(liveShots(g), want);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ShotPattern& row = rows[i];
        SCOPED_TRACE(row.stream);
        if (takenOver(rows, i)) continue;
        const Projectile& shot = g.playerShot(row.stream, c.slot);
        EXPECT_EQ(shot.x, kPx + 31);
        EXPECT_EQ(shot.y, (kPy + static_cast<float>(row.dy)) + 120.0f);
        EXPECT_EQ(shot.vx, row.vx);
        EXPECT_EQ(shot.vy, row.vy);
    }
    EXPECT_EQ(g.shotIndex, (c.slot + level.indexStep) % kSlots);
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
    EXPECT_EQ(g.shotIndex, 7 + weaponLevelInfo(1).indexStep);
}

// The row of `level` that launches into the last stream other than stream 0.
const ShotPattern* rowOutsideStream0(int level) {
    const WeaponLevel& info = weaponLevelInfo(level);
    const ShotPattern* found = nullptr;
    for (int i = 0; i < info.shotsPerPattern; ++i) {
        if (info.shots[i].stream != 0) found = &info.shots[i];
    }
    return found;
}

TEST(Weapons, BusySlotsOfOtherStreamsAreTakenOver) {
    const ShotPattern* row = rowOutsideStream0(9);
    ASSERT_NE(row, nullptr);
    const int other = (row->stream + 1) % kStreams; // a stream of the next slot
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = 9;
    g.shotIndex = 20;
    g.fireTimer = g.fireDelay;
    g.held = held("X");
    g.player.x = 50;
    g.player.y = 60;
    t.putPlayerShot(row->stream, 20, 500, 300, 1.5f, 0);
    t.putPlayerShot(other, 21, 500, 300, 1.37f, -0.5f); // another slot: left alone

    fireWeapon(g, t.m());

    EXPECT_TRUE(hasEffect(t.m(), Effect::Fire));
    EXPECT_EQ(g.playerShot(row->stream, 20).x, 81);
    EXPECT_EQ(g.playerShot(row->stream, 20).y, (60.0f + static_cast<float>(row->dy)) + 120);
    EXPECT_EQ(g.playerShot(other, 21).x, 500);
}

// Shots in flight in the streams level 1 does not list (stream 0 aside, whose busy slot
// would stall the launch) stay as they are.
TEST(Weapons, StreamsALevelDoesNotListAreLeftAlone) {
    const WeaponLevel& level1 = weaponLevelInfo(1);
    std::set<int> live;
    for (int i = 0; i < level1.shotsPerPattern; ++i)
        live.insert(level1.shots[i].stream);
    std::vector<int> unlisted;
    for (int stream = 1; stream < kStreams; ++stream) {
        if (live.count(stream) == 0) unlisted.push_back(stream);
    }
    if (unlisted.empty()) GTEST_SKIP() << "level 1 fills every stream";
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = 1;
    g.shotIndex = 30;
    g.fireTimer = g.fireDelay;
    g.held = held("X");
    for (int stream : unlisted) {
        live.insert(stream);
        t.putPlayerShot(stream, 30, 500, static_cast<float>(300 + stream), 7.1f, 0);
    }

    fireWeapon(g, t.m());

    std::vector<int> want;
    for (int stream : live)
        want.push_back(stream * kSlots + 30);
    EXPECT_EQ(liveShots(g), want);
    for (int stream : unlisted) {
        EXPECT_EQ(g.playerShot(stream, 30).x, 500) << stream;
        EXPECT_EQ(g.playerShot(stream, 30).y, static_cast<float>(300 + stream)) << stream;
    }
}

// ---- The first step ----------------------------------------------------------------

// Which border of the field a shot's first step reaches.
enum class Border { Right, Top, Bottom };

struct FirstStepCase {
    const char* name;
    int level;
    int row; // of the level's first pattern
    Border border;
    bool onIt; // true: the step ends exactly on the border; false: half a pixel past it
};

void PrintTo(const FirstStepCase& c, std::ostream* os) {
    CaseFields{os, c.name}("level", c.level)("row", c.row)("border", static_cast<int>(c.border))(
        "onIt", c.onIt);
}

// A shot whose first step leaves the field is withdrawn at once; a corner exactly on the
// border stays in play.
const FirstStepCase kFirstSteps[] = {
    {"Level0EndsOn640", 0, 0, Border::Right, true},
    {"Level0PastTheRightEdge", 0, 0, Border::Right, false},
    {"Level5EndsOn640", 5, 1, Border::Right, true},
    {"Level5PastTheRightEdge", 5, 1, Border::Right, false},
    {"Level5UpperOnTheTopRow", 5, 0, Border::Top, true},
    {"Level5UpperAboveTheField", 5, 0, Border::Top, false},
    {"Level5LowerOnTheBottomRow", 5, 2, Border::Bottom, true},
    {"Level5LowerBelowTheField", 5, 2, Border::Bottom, false},
};

// Where the first step of `row` ends for a player at `p` on the border's axis, summed as a
// launch and a step sum it (x: window column; y: window row).
float stepEnd(const ShotPattern& row, Border border, float p) {
    if (border == Border::Right) {
        const float launched = p + 31;
        return launched + row.vx;
    }
    const float launched = (p + static_cast<float>(row.dy)) + 120;
    return launched + row.vy;
}

// The player's place on the border's axis from which the first step of `row` ends exactly
// on the border (column 640, window row 120 or 360); NaN when no float place does.
float placeEndingOn(const ShotPattern& row, Border border) {
    const float edge = border == Border::Right ? 640.0f : border == Border::Top ? 120.0f : 360.0f;
    const float guess = border == Border::Right ? edge - row.vx - 31
                                                : edge - row.vy - 120 - static_cast<float>(row.dy);
    float up = guess;
    float down = guess;
    for (int i = 0; i < 256; ++i) {
        if (stepEnd(row, border, up) == edge) return up;
        if (stepEnd(row, border, down) == edge) return down;
        up = std::nextafter(up, 10000.0f);
        down = std::nextafter(down, -10000.0f);
    }
    return NAN;
}

class WeaponFirstStep : public testing::TestWithParam<FirstStepCase> {};

TEST_P(WeaponFirstStep, ShotLeavingOnItsFirstStepIsWithdrawn) {
    const FirstStepCase& c = GetParam();
    const WeaponLevel& level = weaponLevelInfo(c.level);
    const ShotPattern& row = level.shots[c.row];
    if (takenOver({level.shots, static_cast<std::size_t>(level.shotsPerPattern)},
                  static_cast<std::size_t>(c.row)))
        GTEST_SKIP() << "a later row takes this row's slot over";
    const float onIt = placeEndingOn(row, c.border);
    ASSERT_FALSE(std::isnan(onIt)) << "no place ends on the border";
    // Half a pixel further out.
    const float past = c.border == Border::Top ? onIt - 0.5f : onIt + 0.5f;
    const float p = c.onIt ? onIt : past;
    PlayGame t;
    Game& g = t.g();
    g.weaponLevel = c.level;
    g.fireTimer = g.fireDelay;
    g.player.x = c.border == Border::Right ? p : 100;
    g.player.y = c.border == Border::Right ? 100 : p;
    g.held = held("X");
    fireWeapon(g, t.m());
    ASSERT_TRUE(g.playerShot(row.stream, 0).live);
    t.shotPass();
    EXPECT_EQ(g.playerShot(row.stream, 0).live, c.onIt);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponFirstStep, testing::ValuesIn(kFirstSteps), CaseName());

} // namespace
} // namespace bw::test::weapons_test
