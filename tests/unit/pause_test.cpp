// The pause: P (or the loss of the keyboard focus) in a play-field frame stores the state and
// switches to the pause screen, though the rest of that frame still runs; the pause screen
// holds "PAUSED", stops the frame counter and draws the player always; only P goes back to
// the stored state, and every timetable goes on from where it stood. From frame 6000 until
// the boss has entered the timetable overrides the pause.
#include <string>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "case_print.h"
#include "play_setup.h"

namespace bw::test::pause_test {
namespace {

// The two events that pause a play-field frame.
const Event kPausing[] = {keyPress(Key::P), kFocusLost};

// A field with something in motion: an enemy with its shot, a shot of the player's, the
// boss, and the fire key about to launch.
struct BusyField : PlayGame {
    explicit BusyField(int frame = 1000) : PlayGame(1, frame) {
        invulnerable();
        putEnemy(0, 300, 50);
        putEnemyShot(0, 400, 250, -8, 1);
        putPlayerShot(0, 60, 200, 150, 4.5f, 0);
        putBoss(500, 0, 1000);
        g().fireTimer = g().fireDelay;
    }
};

// Everything that moves, to compare a frame before and after.
struct Snapshot {
    float playerX, playerY, enemyX, enemyShotX, shotX, bossX;
    int scroll, shots, fireTimer;
    bool berry;

    static Snapshot of(const Game& g) {
        return {g.player.x,          g.player.y,
                g.enemies[0].x,      g.enemyShots[0].x,
                g.playerShots[60].x, g.boss.x,
                g.scrollOffset,      static_cast<int>(liveShots(g).size()),
                g.fireTimer,         g.strawberryPresent};
    }
    bool operator==(const Snapshot&) const = default;
};

TEST(Pause, TheFrameOfThePressStillRunsInFull) {
    for (const Event& pause : kPausing) {
        BusyField t;
        Game& g = t.g();
        const Snapshot before = Snapshot::of(g);

        t.frame(pause, held("XR"));

        EXPECT_EQ(g.gameState, Paused);
        EXPECT_EQ(g.previousState, Play);
        EXPECT_EQ(g.frameCounter, 1001);
        EXPECT_EQ(g.player.x, 40 + areaInfo(1).playerSpeed);
        EXPECT_TRUE(hasEffect(t.m(), Effect::Fire));
        EXPECT_EQ(liveShots(g).size(), 2u);
        EXPECT_EQ(g.enemies[0].x, 295);
        EXPECT_EQ(g.boss.x, 500 - 1.6f);
        EXPECT_EQ(g.scrollOffset, before.scroll - 1);
    }
}

TEST(Pause, NothingMovesWhilePausedNotEvenTheFrameCounter) {
    BusyField t;
    Game& g = t.g();
    g.strawberryPresent = true;
    g.strawberryX = 500;
    t.frame(keyPress(Key::P));
    const Snapshot paused = Snapshot::of(g);
    const int fc = g.frameCounter;

    for (int i = 1; i <= 300; ++i) {
        t.frame({}, held("XUR"));
        ASSERT_EQ(g.gameState, Paused);
        EXPECT_EQ(Snapshot::of(g), paused);
        EXPECT_EQ(g.frameCounter, fc);
        EXPECT_EQ(t.m().cueCount, 0);
        // Shown anew every frame: at age 0 when it is updated, fully opaque.
        EXPECT_STREQ(g.banner.text.string, "PAUSED");
        EXPECT_EQ(g.banner.mode, Flash);
        EXPECT_EQ(g.banner.age, 1);
        EXPECT_EQ(g.banner.alpha, 255);
        EXPECT_TRUE(g.banner.visible);
    }
    EXPECT_TRUE(g.music.playing);
}

TEST(Pause, PResumesAfterOneMorePauseFrame) {
    BusyField t;
    Game& g = t.g();
    t.frame(keyPress(Key::P));
    t.frames(5);
    const Snapshot paused = Snapshot::of(g);

    t.frame(keyPress(Key::P), held("R"));
    EXPECT_EQ(g.gameState, Play);
    EXPECT_EQ(Snapshot::of(g), paused); // still the pause picture
    EXPECT_EQ(spriteDraws(t.m(), areaInfo(1).playerPicture).size(), 1u);

    t.frame({}, held("R"));
    EXPECT_EQ(g.player.x, 40 + areaInfo(1).playerSpeed);
    EXPECT_EQ(g.enemies[0].x, 290);
    // "PAUSED" plays out its fade from where it stood.
    EXPECT_STREQ(g.banner.text.string, "PAUSED");
    EXPECT_EQ(g.banner.age, 2);
}

class PauseAndBack : public testing::TestWithParam<int> {};

// Paused by P or by the lost focus; the focus lost again changes nothing, P resumes.
TEST_P(PauseAndBack, ToTheStateThatWasPaused) {
    const int state = GetParam();
    for (const Event& pause : kPausing) {
        BusyField t;
        Game& g = t.g();
        g.gameState = state;
        t.frame(pause);
        EXPECT_EQ(g.gameState, Paused);
        EXPECT_EQ(g.previousState, state);
        t.frames(3);
        t.frame(kFocusLost);
        EXPECT_EQ(g.gameState, Paused);
        EXPECT_EQ(g.previousState, state);
        t.frame(keyPress(Key::P));
        EXPECT_EQ(g.gameState, state);
        EXPECT_EQ(g.frameCounter, 1001);
    }
}

// GameOver here is the game lost by the boss, where the player is still in play.
INSTANTIATE_TEST_SUITE_P(Pause, PauseAndBack,
                         testing::Values(Story, Play, WaveEnd, BossFight, GameOver, Ending),
                         StateCaseName());

// The story switches to Play before the controls run: P in that very frame stores Play,
// not the Story the frame began in.
TEST(Pause, PInTheFrameTheStoryEndsResumesIntoPlay) {
    for (const Event& pause : kPausing) {
        const int playFrame = storyTimetable(1).playFrame;
        PlayGame t(1, playFrame - 1);
        Game& g = t.g();
        g.gameState = Story;
        g.previousState = Story;
        t.frame(pause);
        EXPECT_EQ(g.frameCounter, playFrame);
        EXPECT_EQ(g.gameState, Paused);
        EXPECT_EQ(g.previousState, Play);
        t.frame(keyPress(Key::P));
        EXPECT_EQ(g.gameState, Play);
    }
}

// ---- P and the boss's approach -----------------------------------------------------

struct ApproachCase {
    const char* name;
    int frame; // the frame counter the P frame sees
    int state; // before
    bool bossIn;
    int stateAfter;
};

void PrintTo(const ApproachCase& c, std::ostream* os) {
    CaseFields{os, c.name}("frame", c.frame)("state", StateName{c.state})("bossIn", c.bossIn)(
        "stateAfter", StateName{c.stateAfter});
}

const ApproachCase kApproach[] = {
    {"Frame5999Pauses", 5999, Play, false, Paused},
    {"Frame6000Ignored", 6000, Play, false, WaveEnd},
    {"Frame6279Ignored", 6279, WaveEnd, false, WaveEnd},
    {"Frame6300Ignored", 6300, BossFight, false, BossFight},
    {"EntryFrameIgnored", 6410, BossFight, false, BossFight},
    {"BossInPauses", 6411, BossFight, true, Paused},
};

class PauseOnApproach : public testing::TestWithParam<ApproachCase> {};

TEST_P(PauseOnApproach, TimetableOverridesThePause) {
    const ApproachCase& c = GetParam();
    for (const Event& pause : kPausing) {
        PlayGame t(1, c.frame - 1);
        Game& g = t.g();
        t.invulnerable();
        g.gameState = c.state;
        if (c.bossIn) t.putBoss(600, -20, 1000);

        t.frame(pause);

        EXPECT_EQ(g.gameState, c.stateAfter);
        // The press still recorded the state it found.
        EXPECT_EQ(g.previousState, c.state);
    }
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseOnApproach, testing::ValuesIn(kApproach), CaseName());

// The frame counter stands still while paused: however long the pause, the boss's timetable
// goes on from where it stood.
TEST(Pause, ResumingGoesOnTowardsTheBossFromWhereItStood) {
    BusyField t(5000);
    Game& g = t.g();
    g.boss.alive = false;
    t.frame(keyPress(Key::P)); // 5001
    t.frames(6000);
    t.frame(keyPress(Key::P));
    EXPECT_EQ(g.gameState, Play);
    EXPECT_EQ(g.frameCounter, 5001);
    t.frames(998);
    EXPECT_EQ(g.frameCounter, 5999);
    EXPECT_EQ(g.gameState, Play);
    t.frame();
    EXPECT_EQ(g.gameState, WaveEnd);
    t.frames(409);
    EXPECT_EQ(g.frameCounter, 6409);
    EXPECT_EQ(g.gameState, BossFight);
    EXPECT_FALSE(g.boss.alive);
    t.frame();
    EXPECT_TRUE(g.boss.alive);
    EXPECT_EQ(g.boss.x, 638.4f);
}

// A pause across the story's last step: the story ends when the counter reaches its last
// step after the pause.
TEST(Pause, PausingAcrossTheStorysEndEndsItOnTime) {
    const int playFrame = storyTimetable(1).playFrame;
    PlayGame t(1, playFrame - 10);
    Game& g = t.g();
    t.invulnerable();
    g.gameState = Story;
    t.frame(keyPress(Key::P)); // 9 frames before play
    t.frames(20);
    t.frame(keyPress(Key::P));
    EXPECT_EQ(g.frameCounter, playFrame - 9);
    t.frames(8);
    EXPECT_EQ(g.gameState, Story);
    t.frame();
    EXPECT_EQ(g.frameCounter, playFrame);
    EXPECT_EQ(g.gameState, Play);
}

// ---- The pause picture -------------------------------------------------------------

// Blinking after a hit, the player is left out of every even frame of the play field; the
// pause screen draws it in every frame.
TEST(Pause, ThePlayerIsAlwaysDrawn) {
    BusyField t;
    Game& g = t.g();
    g.lastHitFrame = 1000;
    t.frame(); // 1001: drawn
    t.frame(); // 1002: blinked out
    EXPECT_TRUE(spriteDraws(t.m(), areaInfo(1).playerPicture).empty());
    t.frame(keyPress(Key::P)); // 1003, pausing
    for (int i = 0; i < 4; ++i) {
        t.frame();
        const std::vector<int> draws = spriteDraws(t.m(), areaInfo(1).playerPicture);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(t.m().draws[draws[0]].x, g.player.x);
        EXPECT_EQ(t.m().draws[draws[0]].y, g.player.y + 120);
    }
}

// The ending does not draw the player; its pause screen does.
TEST(Pause, ThePlayerShowsWhenTheEndingIsPaused) {
    BusyField t;
    Game& g = t.g();
    g.gameState = Ending;
    t.frame();
    EXPECT_TRUE(spriteDraws(t.m(), areaInfo(1).playerPicture).empty());
    t.frame(keyPress(Key::P));
    t.frame();
    EXPECT_EQ(spriteDraws(t.m(), areaInfo(1).playerPicture).size(), 1u);
}

// Back to front: background, enemies, boss, player, then the texts and life icons, the
// player's shots over them, and "PAUSED" on top.
TEST(Pause, DrawingOrder) {
    BusyField t;
    Game& g = t.g();
    t.frame(keyPress(Key::P));
    t.frame();
    const Media& m = t.m();
    ASSERT_GT(m.drawCount, 0);
    EXPECT_EQ(m.draws[0].kind, DrawOp::Kind::Clear);
    const int enemy = spriteDraws(m, areaInfo(1).enemyPictures[0]).at(0);
    const int boss = spriteDraws(m, areaInfo(1).bossPicture).at(0);
    const int player = spriteDraws(m, areaInfo(1).playerPicture).at(0);
    const std::vector<int> icons = spriteDraws(m, Pic::IvyLivy);
    const std::vector<int> shots = spriteDraws(m, areaInfo(1).playerShotPicture);
    ASSERT_EQ(icons.size(), 3u);
    ASSERT_EQ(shots.size(), 1u);
    int scoreText = -1;
    for (int i = 0; i < m.drawCount; ++i) {
        if (m.draws[i].kind == DrawOp::Kind::Text &&
            std::string(m.draws[i].string).rfind("Score: ", 0) == 0)
            scoreText = i;
    }
    EXPECT_LT(enemy, boss);
    EXPECT_LT(boss, player);
    EXPECT_LT(player, scoreText);
    EXPECT_LT(scoreText, icons.front());
    EXPECT_LT(icons.back(), shots[0]);
    const DrawOp& last = m.draws[m.drawCount - 1];
    EXPECT_EQ(last.kind, DrawOp::Kind::Text);
    EXPECT_STREQ(last.string, "PAUSED");
    EXPECT_EQ(g.gameState, Paused);
}

TEST(Pause, EscapeQuitsFromThePause) {
    BusyField t;
    t.frame(keyPress(Key::P));
    t.frame(keyPress(Key::Escape));
    EXPECT_FALSE(t.g().windowOpen);
}

} // namespace
} // namespace bw::test::pause_test
