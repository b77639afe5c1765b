// The player's arrow keys: a step of `speed` per held arrow, each arrow clamping only its
// own bound (x 0..611, y 0..211), tested Up, Down, Left, Right in that order.
#include <gtest/gtest.h>

#include "areas/areas.h"
#include "case_print.h"
#include "play_setup.h"

namespace bw::test::controls_test {
namespace {

struct MoveCase {
    const char* name;
    float x, y, speed;
    const char* keys;
    float wantX, wantY;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    CaseFields{os, c.name}("x", c.x)("y", c.y)("speed", c.speed)("keys", c.keys)("wantX", c.wantX)(
        "wantY", c.wantY);
}

// Every sum is rounded to a float before it is compared, so expected values are written
// as float expressions.
const MoveCase kMoves[] = {
    {"NothingHeld", 100, 100, 1.6f, "", 100, 100},
    {"UpInside", 100, 100, 1.6f, "U", 100, 100.0f - 1.6f},
    {"UpClampsAtTop", 100, 1, 1.6f, "U", 100, 0},
    {"UpAtTopStays", 100, 0, 1.6f, "U", 100, 0},
    {"DownInside", 100, 100, 1.6f, "D", 100, 100.0f + 1.6f},
    {"DownClampsAt211", 100, 210, 1.6f, "D", 100, 211},
    {"DownLandsOn211", 100, 209.5f, 1.5f, "D", 100, 211},
    {"DownAt211Stays", 100, 211, 1.6f, "D", 100, 211},
    {"LeftClampsAt0", 1, 100, 1.6f, "L", 0, 100},
    {"RightInside", 100, 100, 1.6f, "R", 100.0f + 1.6f, 100},
    {"RightClampsAt611", 610, 100, 1.6f, "R", 611, 100},
    {"RightLandsOn611", 609.5f, 100, 1.5f, "R", 611, 100},
    {"RightAt611Stays", 611, 100, 3.3f, "R", 611, 100},
    {"DiagonalIsFullSpeedOnBothAxes", 100, 100, 2.6f, "UR", 100.0f + 2.6f, 100.0f - 2.6f},
    // Both keys of an axis: Up is applied and clamped before Down, Left before Right.
    {"UpDownAtTopClampsBetween", 100, 0, 1.6f, "UD", 100, 1.6f},
    {"UpDownHalfwayToTop", 100, 0.5f, 1.6f, "UD", 100, 1.6f},
    {"UpDownNearBottomUpFirst", 100, 210, 1.6f, "UD", 100, (210.0f - 1.6f) + 1.6f},
    {"LeftRightAtLeftEdge", 0, 100, 1.6f, "LR", 1.6f, 100},
    {"LeftRightNearRightEdgeLeftFirst", 610, 100, 1.6f, "LR", (610.0f - 1.6f) + 1.6f, 100},
    // Below the field (the game-over fall): Up does not pull back, only Down clamps.
    {"BelowFieldUpNotPulledBack", 100, 300, 1.6f, "U", 100, 300.0f - 1.6f},
    {"BelowFieldDownClampsTo211", 100, 300, 1.6f, "D", 100, 211},
};

class ControlsMovement : public testing::TestWithParam<MoveCase> {};

TEST_P(ControlsMovement, StepsAndClamps) {
    const MoveCase& c = GetParam();
    PlayGame t;
    Game& g = t.g();
    g.player.x = c.x;
    g.player.y = c.y;
    g.player.speed = c.speed;
    g.held = held(c.keys);

    handlePlayerControls(g, t.m());

    EXPECT_EQ(g.player.x, c.wantX);
    EXPECT_EQ(g.player.y, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlsMovement, testing::ValuesIn(kMoves), CaseName());

// Each Area gives its character the step of its row in the Area table; one frame with
// Right and Down held from the start position (40, 128) shows it.
TEST(Controls, EachAreaMovesAtItsCharactersSpeed) {
    for (int area = 1; area <= kAreaCount; ++area) {
        SCOPED_TRACE(area);
        const float speed = areaInfo(area).playerSpeed;
        PlayGame t(area);
        t.frame({}, held("RD"));
        EXPECT_EQ(t.g().player.x, 40.0f + speed);
        EXPECT_EQ(t.g().player.y, 128.0f + speed);
    }
}

// The controls run in every play-field state while the player is in play.
TEST(Controls, ArrowsMoveInEveryPlayFieldState) {
    for (int state : {Story, Play, WaveEnd, BossFight, GameOver, Ending}) {
        SCOPED_TRACE(state);
        PlayGame t;
        t.g().gameState = state;
        t.frame({}, held("L"));
        EXPECT_EQ(t.g().player.x, 40.0f - areaInfo(1).playerSpeed);
    }
}

// Once the last life is gone the player can neither move nor pause (by P or by the lost
// focus).
TEST(Controls, NothingRespondsAfterTheLastLife) {
    for (const Event& pause : {keyPress(Key::P), Event{EventKind::FocusLost, Key::Other}}) {
        PlayGame t;
        Game& g = t.g();
        g.lives = 0;
        g.player.alive = false;
        g.gameState = GameOver;
        g.player.y = 200;
        t.frame(pause, held("RX"));
        EXPECT_EQ(g.player.x, 40);
        EXPECT_EQ(g.gameState, GameOver);
        EXPECT_EQ(g.fireTimer, 0);
    }
}

} // namespace
} // namespace bw::test::controls_test
