// The boss: the Area's timetable (no more enemies from frame 6000, silence and a still
// background from 6280, the entry at 6410 with the Area's hit points), its crawl of 1.6 px
// a frame and its fall of 4 down and 11 right once its hit points are gone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "case_print.h"
#include "play_setup.h"

namespace bw::test::boss_test {
namespace {

using Ops = std::vector<SoundOp>;

Ops opsOf(const Media& media) {
    Ops ops;
    for (const SoundCue& cue : cuesOf(media))
        ops.push_back(cue.op);
    return ops;
}

const Ops kSilence = {SoundOp::MusicStop, SoundOp::MusicBuffer};
const Ops kEntry = {SoundOp::MusicStop, SoundOp::MusicBuffer, SoundOp::MusicPlay};

struct TimetableCase {
    const char* name;
    int area;
    int frame;
    int stateBefore;
    int stateAfter;
    Ops cues;
    bool enters;
};

void PrintTo(const TimetableCase& c, std::ostream* os) {
    CaseFields{os, c.name}("area", c.area)("frame", c.frame)("stateBefore",
                                                             StateName{c.stateBefore})(
        "stateAfter", StateName{c.stateAfter})("cues", c.cues)("enters", c.enters);
}

const TimetableCase kTimetable[] = {
    {"Frame5999", 1, 5999, Play, Play, {}, false},
    {"Frame6000", 1, 6000, Play, WaveEnd, {}, false},
    {"Frame6279", 1, 6279, WaveEnd, WaveEnd, {}, false},
    {"Frame6280", 1, 6280, WaveEnd, BossFight, kSilence, false},
    {"Frame6409", 2, 6409, BossFight, BossFight, kSilence, false},
    {"Frame6410", 1, 6410, BossFight, BossFight, kEntry, true},
    {"Area5SilentToo", 5, 6280, WaveEnd, BossFight, kSilence, false},
    // The timetable takes over from whatever state it finds (the story too).
    {"FromStoryAt6000", 1, 6000, Story, WaveEnd, {}, false},
    // P pressed earlier in this frame is overwritten.
    {"PauseOverwrittenAt6000", 1, 6000, Paused, WaveEnd, {}, false},
    {"PauseOverwrittenAt6300", 1, 6300, Paused, BossFight, kSilence, false},
    {"PauseOverwrittenAtEntry", 3, 6410, Paused, BossFight, kEntry, true},
    // Each step tests "from its frame on": a counter past 6410 gets all three at once.
    {"AllAtOncePastTheEntry", 4, 9000, Play, BossFight, kEntry, true},
};

class BossTimetable : public testing::TestWithParam<TimetableCase> {};

TEST_P(BossTimetable, StateMusicAndEntry) {
    const TimetableCase& c = GetParam();
    PlayGame t(c.area);
    Game& g = t.g();
    g.frameCounter = c.frame;
    g.gameState = c.stateBefore;
    g.boss.alive = false;

    updateBoss(g, t.m());

    EXPECT_EQ(g.gameState, c.stateAfter);
    EXPECT_EQ(opsOf(t.m()), c.cues);
    if (!c.cues.empty()) {
        EXPECT_EQ(g.music.buffer, Sound::Boss);
    }
    EXPECT_EQ(g.music.playing, c.enters || c.cues.empty());
    EXPECT_EQ(g.boss.alive, c.enters);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossTimetable, testing::ValuesIn(kTimetable), CaseName());

class BossEntry : public testing::TestWithParam<int> {};

// The boss enters at (640, -20) and has crawled to 638.4 by the end of its entry call.
TEST_P(BossEntry, PositionAndHitPointsByArea) {
    const int area = GetParam();
    PlayGame t(area, 6410);
    Game& g = t.g();
    g.gameState = BossFight;
    g.boss.alive = false;
    g.boss.falling = true; // left over from the last fall
    g.boss.hitPoints = -40;

    updateBoss(g, t.m());

    EXPECT_TRUE(g.boss.alive);
    EXPECT_FALSE(g.boss.falling);
    EXPECT_EQ(g.boss.x, 638.4f);
    EXPECT_EQ(g.boss.y, -20);
    EXPECT_EQ(g.boss.hitPoints, areaInfo(area).bossHitPoints);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossEntry, testing::Values(1, 2, 3, 4, 5), AreaCaseName());

// Once the boss is in, the timetable is quiet: the state stays what it is (a pause works
// again) and the music is left alone.
TEST(Boss, TimetableIsQuietWhileTheBossIsIn) {
    PlayGame t(1, 7000);
    Game& g = t.g();
    t.putBoss(300, -20, 500);
    g.gameState = Paused;
    updateBoss(g, t.m());
    EXPECT_EQ(g.gameState, Paused);
    EXPECT_EQ(t.m().cueCount, 0);
    EXPECT_EQ(g.boss.hitPoints, 500);
}

// ---- Through whole frames ----------------------------------------------------------

// From 6280 to 6409 the music is stopped and given the boss tune in every frame; at 6410
// it plays. The background moves for the last time in the frame of 6280, which began in
// WaveEnd.
TEST(Boss, EveryFrameFrom6280ToTheEntry) {
    PlayGame t(1, 6278);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = WaveEnd;
    t.frame();
    EXPECT_TRUE(t.m().cueCount == 0);
    t.frame();
    EXPECT_EQ(g.frameCounter, 6280);
    const int scroll = g.scrollOffset;
    for (int fc = 6280; fc <= 6409; ++fc) {
        SCOPED_TRACE(fc);
        EXPECT_EQ(g.frameCounter, fc);
        EXPECT_EQ(opsOf(t.m()), kSilence);
        EXPECT_EQ(g.gameState, BossFight);
        EXPECT_FALSE(g.music.playing);
        EXPECT_FALSE(g.boss.alive);
        t.frame();
        EXPECT_EQ(g.scrollOffset, scroll);
    }
    EXPECT_EQ(g.frameCounter, 6410);
    EXPECT_EQ(opsOf(t.m()), kEntry);
    EXPECT_TRUE(g.music.playing);
    EXPECT_EQ(g.boss.x, 638.4f);
    t.frame();
    EXPECT_EQ(t.m().cueCount, 0);
    EXPECT_EQ(g.boss.x, 638.4f - 1.6f);
    EXPECT_EQ(g.scrollOffset, scroll);
}

// Enemies still enter in the frame of 6000 (its early pass is still in Play), not after.
TEST(Boss, NoEntriesAfterFrame6000) {
    PlayGame t(1, 5999);
    Game& g = t.g();
    t.invulnerable();
    g.enemyCount = 2;
    g.enemies[0].alive = false;
    g.enemies[1].alive = false;
    t.frame();
    EXPECT_EQ(g.gameState, WaveEnd);
    EXPECT_TRUE(g.enemies[0].alive);
    g.enemies[0].alive = false;
    t.frames(200);
    EXPECT_FALSE(g.enemies[0].alive);
}

// Player shots are tested before the entry places the boss: the first hit comes a frame
// later.
TEST(Boss, CannotBeHitInItsEntryFrame) {
    PlayGame t(1, 6409);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = BossFight;
    t.putPlayerShot(0, 0, 636, 200, 0.5f, 0);
    t.frame();
    EXPECT_TRUE(g.boss.alive);
    EXPECT_EQ(g.score, 0);
    EXPECT_TRUE(g.playerShot(0, 0).live);
    t.frame();
    EXPECT_EQ(g.score, 100);
    EXPECT_EQ(g.boss.hitPoints, areaInfo(1).bossHitPoints - 10);
}

// ---- Motion ------------------------------------------------------------------------

struct MotionCase {
    const char* name;
    bool alive;
    int hitPoints;
    bool falling; // before
    float x, y;
    bool fallingAfter;
    float wantX, wantY;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    CaseFields{os, c.name}("alive", c.alive)("hitPoints", c.hitPoints)("falling", c.falling)(
        "x", c.x)("y", c.y)("fallingAfter", c.fallingAfter)("wantX", c.wantX)("wantY", c.wantY);
}

const MotionCase kMotions[] = {
    {"Crawls", true, 1000, false, 300, 0, false, 300 - 1.6f, 0},
    {"OneHitPointStillCrawls", true, 1, false, 300, 0, false, 300 - 1.6f, 0},
    {"ZeroHitPointsFalls", true, 0, false, 300, 0, true, 311, 4},
    {"FallingGoesOn", true, -30, true, 311, 4, true, 322, 8},
    {"PastTheLeftEdgeCrawlsOn", true, 1000, false, -1, 0, false, -1 - 1.6f, 0},
    {"AbsentDoesNotMove", false, 0, false, 300, 120, true, 300, 120},
};

class BossMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(BossMotion, CrawlOrFall) {
    const MotionCase& c = GetParam();
    PlayGame t(1, 7000);
    Game& g = t.g();
    t.putBoss(c.x, c.y, c.hitPoints);
    g.boss.alive = c.alive;
    g.boss.falling = c.falling;
    g.gameState = BossFight;
    if (!c.alive) g.frameCounter = 100; // keep the timetable out of it

    updateBoss(g, t.m());

    EXPECT_EQ(g.boss.falling, c.fallingAfter);
    EXPECT_EQ(g.boss.x, c.wantX);
    EXPECT_EQ(g.boss.y, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossMotion, testing::ValuesIn(kMotions), CaseName());

// The last hit is counted before the hit points are looked at: the boss falls in the
// frame of that hit.
TEST(Boss, FallsInTheFrameOfItsLastHit) {
    PlayGame t(1, 7000);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = BossFight;
    t.putBoss(450, 0, 10);
    t.putPlayerShot(0, 0, 460, 200);
    t.frame();
    EXPECT_EQ(g.boss.hitPoints, 0);
    EXPECT_TRUE(g.boss.falling);
    EXPECT_EQ(g.boss.x, 461);
    EXPECT_EQ(g.boss.y, 4);
}

// From its entry height the falling boss needs 126 frames to drop below row 480, and the
// Area is cleared in that frame.
TEST(Boss, FallFromEntryHeightTakes126Frames) {
    PlayGame t(1, 7000);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = BossFight;
    t.putBoss(300, -20, 0);
    int frames = 0;
    while (g.gameState == BossFight && frames < 1000) {
        t.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 126);
    EXPECT_EQ(g.gameState, AreaCleared);
}

} // namespace
} // namespace bw::test::boss_test
