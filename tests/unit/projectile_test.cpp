// Shots in flight: placement in window rows, flight, and retirement at the field's borders.
#include <gtest/gtest.h>

#include <memory>

#include "case_print.h"
#include "objects/projectile.h"
#include "picture_folder.h"

namespace bw::test::projectile_test {
namespace {

// Player shots are 12 x 6 pixels here, enemy shots 8 x 8.
class ProjectileTest : public ::testing::Test {
  protected:
    // The pictures are added to the folder before Media is built from its path, so the sizes every
    // test computes with, 12 x 6 and 8 x 8, are in place when Media first looks there.
    ProjectileTest() {
        pictures.add(Pic::Bolt, 12, 6);
        pictures.add(Pic::BadBolt, 8, 8);
        media = std::make_unique<Media>(pictures.path());
    }
    // Declared before media because members are destroyed in reverse order: media goes first,
    // while the folder it was built from still exists.
    PictureFolder pictures;
    std::unique_ptr<Media> media;
};

TEST_F(ProjectileTest, ANewShotIsEmptyAndNotLive) {
    const Projectile p;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_FALSE(p.live);
    EXPECT_EQ(p.image, Pic::None);
    EXPECT_EQ(p.sprite.pic, Pic::None);
    EXPECT_EQ(p.boxLeft, 0.0f);
    EXPECT_EQ(p.boxTop, 0.0f);
    EXPECT_EQ(p.boxRight, 0.0f);
    EXPECT_EQ(p.boxBottom, 0.0f);
}

// Init takes play-field coordinates and stores window ones, adding 120 to the row. The box follows
// from the picture's size: 30 + 12 = 42 on the right, 170 + 6 = 176 at the bottom.
TEST_F(ProjectileTest, InitGivesPictureWindowPositionVelocityAndBox) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 30, 50, 4.5f, -0.87f);
    EXPECT_EQ(p.image, Pic::Bolt);
    EXPECT_EQ(p.sprite.pic, Pic::Bolt);
    EXPECT_EQ(p.sprite.rectW, 12);
    EXPECT_EQ(p.sprite.rectH, 6);
    EXPECT_EQ(p.x, 30.0f);
    EXPECT_EQ(p.y, 170.0f); // play-field row 50 is window row 170
    EXPECT_EQ(p.vx, 4.5f);
    EXPECT_EQ(p.vy, -0.87f);
    EXPECT_EQ(p.sprite.x, 30.0f);
    EXPECT_EQ(p.sprite.y, 170.0f);
    EXPECT_EQ(p.boxLeft, 30.0f);
    EXPECT_EQ(p.boxTop, 170.0f);
    EXPECT_EQ(p.boxRight, 42.0f);
    EXPECT_EQ(p.boxBottom, 176.0f);
}

// Init never touches live, so whoever fires a shot has to set the flag as well. Both values are
// tried, since one alone could match by chance.
TEST_F(ProjectileTest, InitLeavesTheLiveFlagAsItWas) {
    for (const bool live : {false, true}) {
        Projectile p;
        p.live = live;
        // A leftover position, there to show that Init overwrites it.
        p.x = 500;
        p.Init(*media, Pic::BadBolt, 0, 0, 12, 0);
        EXPECT_EQ(p.live, live);
        // A shot in flight starts again from window point (0, 120).
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 120.0f);
    }
}

// SetPosition changes only x and y. The sprite and the box keep the old place, window (10, 130),
// until SyncSprite is called, so a hit test made in between would use the old box.
TEST_F(ProjectileTest, SetPositionAddsTheFieldOffsetAndLeavesSpriteAndBox) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 10, 10, 1, 0);
    p.SetPosition(300, 40);
    EXPECT_EQ(p.x, 300.0f);
    EXPECT_EQ(p.y, 160.0f);
    EXPECT_EQ(p.sprite.x, 10.0f);
    EXPECT_EQ(p.sprite.y, 130.0f);
    EXPECT_EQ(p.boxLeft, 10.0f);
    EXPECT_FALSE(p.live);

    // Copies x and y to the sprite and rebuilds the box from the picture's size: 300 + 12 = 312
    // and 160 + 6 = 166.
    p.SyncSprite();
    EXPECT_EQ(p.sprite.x, 300.0f);
    EXPECT_EQ(p.sprite.y, 160.0f);
    EXPECT_EQ(p.boxLeft, 300.0f);
    EXPECT_EQ(p.boxTop, 160.0f);
    EXPECT_EQ(p.boxRight, 312.0f);
    EXPECT_EQ(p.boxBottom, 166.0f);
}

TEST_F(ProjectileTest, DrawSynchronisesAndDrawsAtTheWindowPosition) {
    Projectile p;
    p.Init(*media, Pic::BadBolt, 0, 0, 0, 0);
    // Written straight into the fields, these are window coordinates already, so row 250 gets no
    // offset of 120.
    p.x = 77;
    p.y = 250;
    // Empties the record, so that the count of 1 below can come only from this Draw.
    media->clearFrameRecord();
    p.Draw(*media);
    ASSERT_EQ(media->drawCount, 1);
    EXPECT_EQ(media->draws[0].kind, DrawOp::Kind::Sprite);
    EXPECT_EQ(media->draws[0].pic, Pic::BadBolt);
    EXPECT_EQ(media->draws[0].x, 77.0f);
    EXPECT_EQ(media->draws[0].y, 250.0f);
    EXPECT_EQ(p.boxRight, 85.0f);
    EXPECT_EQ(p.boxBottom, 258.0f);
}

// A live shot ends a Move with its corner at (x, y): which corners keep it in flight.
struct Border {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    float x, y;
    bool staysLive;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Border.
void PrintTo(const Border& c, std::ostream* os) {
    CaseFields{os, c.name}("x", c.x)("y", c.y)("staysLive", c.staysLive);
}

std::string caseName(const ::testing::TestParamInfo<Border>& p) {
    return p.param.name;
}

class MoveBorder : public ProjectileTest, public ::testing::WithParamInterface<Border> {};

TEST_P(MoveBorder, RetiresOnlyStrictlyOutsideTheField) {
    const Border& c = GetParam();
    Projectile p;
    p.Init(*media, Pic::Bolt, 320, 120, 0, 0); // window (320, 240), the field's middle
    // The velocity is the whole distance to the wanted corner, so one Move lands on it: JustAbove
    // needs vy = 119.5 - 240 = -120.5. Whole and half pixels are exact in a float, which is why
    // the checks can ask for equality.
    p.vx = c.x - 320.0f;
    p.vy = c.y - 240.0f;
    p.live = true;
    p.Move();
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.live, c.staysLive);
}

// The field covers x from 0 to 640 and window rows from 120 to 360, borders included. Each edge is
// tried on the border and half a pixel beyond it, so a comparison changed from strict to inclusive
// fails here.
INSTANTIATE_TEST_SUITE_P(
    Projectile, MoveBorder,
    ::testing::Values(Border{"LeftEdge", 0, 240, true}, Border{"JustLeft", -0.5f, 240, false},
                      Border{"TopEdge", 320, 120, true}, Border{"JustAbove", 320, 119.5f, false},
                      Border{"RightEdge", 640, 240, true}, Border{"JustRight", 640.5f, 240, false},
                      Border{"BottomEdge", 320, 360, true}, Border{"JustBelow", 320, 360.5f, false},
                      Border{"TopLeftCorner", 0, 120, true},
                      Border{"BottomRightCorner", 640, 360, true},
                      Border{"FarOutside", -50, 500, false}),
    caseName);

// The corner ends at (635, 355), inside the field, while the 12 x 6 body crosses both the right
// and the bottom border.
TEST_F(ProjectileTest, OnlyTheCornerCountsSoABodyPastTheBorderStaysLive) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 630, 235, 5, 0); // 12 x 6: body reaches x 647, row 361
    p.live = true;
    p.Move();
    EXPECT_EQ(p.x, 635.0f);
    EXPECT_EQ(p.boxRight, 647.0f);
    EXPECT_EQ(p.boxBottom, 361.0f);
    EXPECT_TRUE(p.live);
}

TEST_F(ProjectileTest, MoveOnAShotThatIsNotLiveMovesItAndKeepsItNotLive) {
    Projectile p;
    p.Init(*media, Pic::BadBolt, 600, 100, -12, 2);
    // Move steps the position and then the sprite and box whatever the flag says: row 100 is
    // window row 220, plus 2 gives 222, and the 8-pixel picture ends at 230.
    p.Move();
    EXPECT_EQ(p.x, 588.0f);
    EXPECT_EQ(p.y, 222.0f);
    EXPECT_EQ(p.sprite.x, 588.0f);
    EXPECT_EQ(p.sprite.y, 222.0f);
    EXPECT_EQ(p.boxLeft, 588.0f);
    EXPECT_EQ(p.boxBottom, 230.0f);
    EXPECT_FALSE(p.live); // inside the field, and still not live
}

TEST_F(ProjectileTest, ARetiredShotStaysWhereTheStepPutIt) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 635, 0, 16, 0);
    p.live = true;
    // 635 + 16 = 651 is past 640, so the flag is cleared, but the position is neither clamped nor
    // reset.
    p.Move();
    EXPECT_FALSE(p.live);
    EXPECT_EQ(p.x, 651.0f);
    p.Move(); // and flies on, not live
    EXPECT_EQ(p.x, 667.0f);
    EXPECT_FALSE(p.live);
}

TEST_F(ProjectileTest, AShotAlongTheTopRowOfTheFieldIsNotRetiredForIt) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 0, 0, 3, 0);
    p.live = true;
    // 213 steps of 3 reach 639, still inside, and the 214th reaches 642. Row 120 is the top border
    // itself, so the shot is tested against it in every frame.
    for (int frame = 1; frame <= 213; ++frame) {
        p.Move();
        ASSERT_TRUE(p.live) << "frame " << frame;
    }
    EXPECT_EQ(p.x, 639.0f);
    EXPECT_EQ(p.y, 120.0f);
    p.Move();
    EXPECT_EQ(p.x, 642.0f);
    EXPECT_FALSE(p.live);
}

TEST_F(ProjectileTest, EachStepIsRoundedToSinglePrecision) {
    Projectile p;
    p.Init(*media, Pic::Bolt, 0.1f, 10, 0.7f, -0.87f);
    float x = 0.1f;
    float y = 130.0f;
    for (int i = 0; i < 50; ++i) {
        p.Move();
        // The expected place is summed in floats one step at a time, as 0.7 and 0.87 have no exact
        // binary form and 0.1 + 50 * 0.7 could differ in the last bits. The row passes above 120
        // at the twelfth step (130 - 12 * 0.87 = 119.56), which does not stop a shot that is not
        // live.
        x = x + 0.7f;
        y = y + -0.87f;
    }
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

} // namespace
} // namespace bw::test::projectile_test
