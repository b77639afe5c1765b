// The creatures of the play field: how they are built, placed and given new pictures.
#include <gtest/gtest.h>

#include <memory>

#include "case_print.h"
#include "objects/actor.h"
#include "picture_folder.h"

namespace bw::test::actor_test {
namespace {

// Pictures of known sizes: the player's 32 x 40, the boss's 256 x 200, an enemy's 24 x 18.
class ActorTest : public ::testing::Test {
  protected:
    // The three pictures are in the folder before Media is given its path, so no test depends on
    // when Media reads them. Media is held by pointer because it can only be made here, after the
    // add calls. Pic::Koi must stay out of this set: the missing-picture test relies on its
    // absence.
    ActorTest() {
        pictures.add(Pic::Ivette, 32, 40);
        pictures.add(Pic::PhBoss, 256, 200);
        pictures.add(Pic::MeanGreen, 24, 18);
        media = std::make_unique<Media>(pictures.path());
    }
    // Members are destroyed in reverse order, so the folder must be declared before media to
    // outlive it.
    PictureFolder pictures;
    std::unique_ptr<Media> media;
};

TEST_F(ActorTest, DefaultConstructionGivesTheStartValuesAndThePlayerPicture) {
    Actor a;
    a.x = 99; // whatever the record held before is replaced
    a.alive = true;
    constructActor(a, *media);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.y, 120.0f);
    EXPECT_EQ(a.image, Pic::Ivette);
    EXPECT_EQ(a.sprite.pic, Pic::Ivette);
    EXPECT_EQ(a.sprite.rectW, 32);
    EXPECT_EQ(a.sprite.rectH, 40);
    EXPECT_EQ(a.sprite.x, 0.0f);
    EXPECT_EQ(a.sprite.y, 120.0f);
    EXPECT_EQ(a.width, 32.0f);
    EXPECT_EQ(a.height, 40.0f);
    // The box stays all zero although the width is already 32: construction does not work it out,
    // SetPosition does.
    EXPECT_EQ(a.boxLeft, 0.0f);
    EXPECT_EQ(a.boxTop, 0.0f);
    EXPECT_EQ(a.boxRight, 0.0f);
    EXPECT_EQ(a.boxBottom, 0.0f);
    EXPECT_FALSE(a.alive);
    EXPECT_FALSE(a.falling);
    EXPECT_EQ(a.auxCount, 0);
    EXPECT_EQ(a.auxSpan, 240);
    // The f suffix matters in these exact comparisons, since 1.55 as a double is not equal to
    // 1.55f.
    EXPECT_EQ(a.speed, 1.55f);
    EXPECT_EQ(a.hitPoints, 1000);
}

TEST_F(ActorTest, BossConstructionDiffersInKindPictureAndSpeed) {
    Actor boss;
    // A speed other than the 1.55 of constructActor shows that the argument is what gets stored.
    constructBoss(boss, *media, 2.25f);
    EXPECT_EQ(boss.kind, 2);
    EXPECT_EQ(boss.image, Pic::PhBoss);
    EXPECT_EQ(boss.width, 256.0f);
    EXPECT_EQ(boss.height, 200.0f);
    EXPECT_EQ(boss.speed, 2.25f);
    EXPECT_EQ(boss.x, 0.0f);
    EXPECT_EQ(boss.y, 120.0f);
    EXPECT_FALSE(boss.alive);
    EXPECT_EQ(boss.hitPoints, 1000);
    EXPECT_EQ(boss.boxRight, 0.0f);
}

// The state a creature is in before SetPosition; the expected result is the same for every row.
struct Lost {
    const char* name;
    bool alive;
    bool falling;
    int hitPoints;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Lost.
void PrintTo(const Lost& c, std::ostream* os) {
    CaseFields{os, c.name}("alive", c.alive)("falling", c.falling)("hitPoints", c.hitPoints);
}

// The name becomes part of the test's name, so each row needs a different one, made of letters and
// digits only.
std::string caseName(const ::testing::TestParamInfo<Lost>& p) {
    return p.param.name;
}

class SetPositionRevives : public ActorTest, public ::testing::WithParamInterface<Lost> {};

TEST_P(SetPositionRevives, BringsTheCreatureBackFully) {
    Actor a;
    constructActor(a, *media);
    a.alive = GetParam().alive;
    a.falling = GetParam().falling;
    a.hitPoints = GetParam().hitPoints;
    // None of these three is a value that construction gives (1.55, 0 and 240), so a SetPosition
    // that reset them would be caught.
    a.speed = 2.6f;
    a.auxCount = 7;
    a.auxSpan = 11;
    a.SetPosition(101.25f, 33.5f);
    EXPECT_TRUE(a.alive);
    EXPECT_FALSE(a.falling);
    EXPECT_EQ(a.hitPoints, 1000);
    EXPECT_EQ(a.x, 101.25f);
    EXPECT_EQ(a.y, 33.5f);
    EXPECT_EQ(a.boxLeft, 101.25f);
    EXPECT_EQ(a.boxTop, 33.5f);
    // Left plus width, 101.25 + 32, and below it top plus height, 33.5 + 40. Quarters and halves
    // are exact in a float, so plain equality holds.
    EXPECT_EQ(a.boxRight, 133.25f);
    EXPECT_EQ(a.boxBottom, 73.5f);
    // The sprite is placed in play-field coordinates, without the 120 rows.
    EXPECT_EQ(a.sprite.x, 101.25f);
    EXPECT_EQ(a.sprite.y, 33.5f);
    // Left alone: kind, speed, the two counters and the picture.
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.speed, 2.6f);
    EXPECT_EQ(a.auxCount, 7);
    EXPECT_EQ(a.auxSpan, 11);
    EXPECT_EQ(a.image, Pic::Ivette);
}

// The InPlay row is not lost at all: its 370 hit points still go back to 1000.
INSTANTIATE_TEST_SUITE_P(Actor, SetPositionRevives,
                         ::testing::Values(Lost{"Dead", false, false, 1000},
                                           Lost{"Falling", true, true, -40},
                                           Lost{"DeadAndFalling", false, true, 0},
                                           Lost{"InPlay", true, false, 370}),
                         caseName);

TEST_F(ActorTest, SetPositionStoresPositionsOutsideTheWindowUnchanged) {
    Actor enemy;
    constructActor(enemy, *media);
    enemy.SetPosition(640, 207);
    EXPECT_EQ(enemy.x, 640.0f);
    EXPECT_EQ(enemy.boxRight, 672.0f);

    Actor boss;
    constructBoss(boss, *media, 1.55f);
    boss.SetPosition(640, -20);
    EXPECT_EQ(boss.y, -20.0f);
    EXPECT_EQ(boss.boxTop, -20.0f);
    // The top edge plus the boss picture's height: -20 + 200.
    EXPECT_EQ(boss.boxBottom, 180.0f);
}

TEST_F(ActorTest, LoadImageChangesOnlyThePictureAndItsSize) {
    Actor a;
    constructActor(a, *media);
    a.SetPosition(200, 50);
    // Hit points and falling are set after SetPosition, which would put them back to 1000 and
    // false.
    a.hitPoints = 300;
    a.falling = true;
    a.speed = 3.3f;
    a.LoadImage(*media, Pic::MeanGreen);

    EXPECT_EQ(a.image, Pic::MeanGreen);
    EXPECT_EQ(a.sprite.pic, Pic::MeanGreen);
    EXPECT_EQ(a.width, 24.0f);
    EXPECT_EQ(a.height, 18.0f);
    EXPECT_EQ(a.sprite.rectW, 24);
    EXPECT_EQ(a.sprite.rectH, 18);
    EXPECT_EQ(a.x, 200.0f);
    EXPECT_EQ(a.y, 50.0f);
    EXPECT_TRUE(a.alive);
    EXPECT_TRUE(a.falling);
    EXPECT_EQ(a.hitPoints, 300);
    EXPECT_EQ(a.speed, 3.3f);
    // The box keeps the old picture's size until the next SetPosition.
    EXPECT_EQ(a.boxLeft, 200.0f);
    EXPECT_EQ(a.boxRight, 232.0f);
    EXPECT_EQ(a.boxBottom, 90.0f);

    // The same position again, now with the 24 x 18 picture: the right edge moves from 232 to 224
    // and the bottom from 90 to 68.
    a.SetPosition(200, 50);
    EXPECT_EQ(a.boxRight, 224.0f);
    EXPECT_EQ(a.boxBottom, 68.0f);
}

TEST_F(ActorTest, LoadImagePlacesTheSpriteAtTheStoredPosition) {
    Actor a;
    constructActor(a, *media);
    // Written straight to the fields, so the sprite is still at (0, 120) from construction and
    // only LoadImage can bring it to (17, 3).
    a.x = 17;
    a.y = 3;
    a.LoadImage(*media, Pic::MeanGreen);
    EXPECT_EQ(a.sprite.x, 17.0f);
    EXPECT_EQ(a.sprite.y, 3.0f);
}

TEST_F(ActorTest, AMissingPictureLeavesAnEmptyPictureOfSizeZero) {
    Actor a;
    constructActor(a, *media);
    a.LoadImage(*media, Pic::Koi); // not in the folder
    EXPECT_EQ(a.image, Pic::Koi);
    EXPECT_EQ(a.width, 0.0f);
    EXPECT_EQ(a.height, 0.0f);
    EXPECT_EQ(a.sprite.rectW, 0);
    EXPECT_EQ(a.sprite.rectH, 0);
    // With width and height 0 the box shrinks to the single point (10, 20); nothing of the earlier
    // 32 x 40 remains.
    a.SetPosition(10, 20);
    EXPECT_EQ(a.boxRight, 10.0f);
    EXPECT_EQ(a.boxBottom, 20.0f);
}

TEST_F(ActorTest, RecordsShowingOnePictureEachKeepTheirOwnSize) {
    Actor first;
    Actor second;
    constructActor(first, *media);
    constructActor(second, *media);
    // Both records start with the same picture and only one changes, so a size or sprite shared
    // between them would show up in the second.
    first.LoadImage(*media, Pic::MeanGreen);
    EXPECT_EQ(first.width, 24.0f);
    EXPECT_EQ(second.width, 32.0f);
    EXPECT_EQ(second.sprite.pic, Pic::Ivette);
}

} // namespace
} // namespace bw::test::actor_test
