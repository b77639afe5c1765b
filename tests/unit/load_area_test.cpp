// Area setup: what each of the five Areas and the closing scene load and set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "areas/areas.h"
#include "case_print.h"
#include "test_game.h"

namespace bw::test::load_area_test {
namespace {

// Calls loadArea on a game filled with marker values and checks which of them it replaces and
// which it leaves. The fixture's prepare plants the markers, clears the sound record and the
// random-draw count, then runs the load. The tables give the expected values per Area, and N in a
// picture list means that the slot must still show the Title marker. Some tests call loadArea or
// run a frame directly instead, to see what happens to shots and enemies already in flight and to
// values from an earlier load.
constexpr Pic N = Pic::None;

// What every Area load sets, the five Areas and the closing scene alike.
struct AreaCase {
    const char* name;
    int area;
    int enemyCountBefore; // what the previous Area left
    const char* title;
    int enemyCount;
    // Read for every index below kEnemies, so kEnemies must not exceed six.
    Pic enemyPictures[6]; // N: left as it was
    Sound music;
    Pic background;
    bool darkText;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    CaseFields{os, c.name}("area", c.area)("enemyCountBefore", c.enemyCountBefore)(
        "title", c.title)("enemyCount", c.enemyCount)("enemyPictures", c.enemyPictures)(
        "music", c.music)("background", c.background)("darkText", c.darkText);
}

// In each row enemyCount equals the number of pictures that are not N. Slots beyond it are not
// reloaded: going from Area 5 to Area 1 leaves slots 2 to 4 with their old pictures. The closing
// scene uses the enemy slots for the four heroes.
const AreaCase kAreaCases[] = {
    {"Area1",
     1,
     5,
     "Area 1 - Forest Gate\nGuide Ivette to the Gate to signal her friends.",
     2,
     {Pic::MeanGreen, Pic::MeanGreen, N, N, N, N},
     Sound::Poppy,
     Pic::Back01,
     false},
    {"Area2",
     2,
     2,
     "Area 2 - Whitefire Falls\nGuide Anisse to the Fortress and secure it.",
     2,
     {Pic::SnoPuff, Pic::SnoPuff, N, N, N, N},
     Sound::Whitefire,
     Pic::Back02,
     true},
    {"Area3",
     3,
     2,
     "Area 3 - Grotto of Dreams\nHelp Othero find his key to the Fortress.",
     4,
     {Pic::GlowBat, Pic::GlowBat, Pic::JackOLan, Pic::JackOLan, N, N},
     Sound::Poppy,
     Pic::Back03,
     false},
    {"Area4",
     4,
     4,
     "Area 4 - Illusive Gate\nIvette must open the Gate and free the merfolk.",
     4,
     {Pic::GearSpider, Pic::GearSpider, Pic::GearSpider, Pic::GearSpider, N, N},
     Sound::Whitefire,
     Pic::Back04,
     false},
    {"Area5",
     5,
     4,
     "Area 5 - Delilah's Spring\nHelp Undine find the barrier scroll.",
     5,
     {Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, N},
     Sound::Boss,
     Pic::Back05,
     false},
    {"ClosingScene",
     6,
     5,
     "The atomie lands are safe again!",
     4,
     {Pic::Ivette, Pic::Othero, Pic::Undine, Pic::Anisse, N, N},
     Sound::Whitefire,
     Pic::Back01,
     false},
};

// A game on the title screen, with values that show whether the load writes them: every
// enemy and shot shows the title picture, the player has lost lives, the Banner has the
// other text colour.
class LoadAreaTest : public ::testing::Test {
  protected:
    // The order matters: first a frame, then the markers, then the clearing of the records, and
    // the load last. Anything a test sets before calling this must survive that frame and must not
    // be among the values overwritten here.
    void prepare(int area, int enemyCountBefore, bool darkTextBefore) {
        // Runs before the markers are planted, so nothing this frame sets can overwrite them.
        t.frame();
        Game& g = t.g();
        g.areaNumber = area;
        g.enemyCount = enemyCountBefore;
        g.weaponLevel = 7;
        g.lives = 1;
        g.lastHitFrame = 512;
        g.score = 4321;
        g.banner.darkText = darkTextBefore;
        g.player.alive = false;
        g.player.falling = true;
        g.player.LoadImage(t.m(), Pic::Title);
        g.player.speed = 9.5f;
        g.boss.LoadImage(t.m(), Pic::Title);
        for (auto& enemy : g.enemies)
            enemy.LoadImage(t.m(), Pic::Title);
        // The position 300, 30 and the leftward speed differ from what a play Area's load gives a
        // shot, so they show later whether the shot was set up again.
        for (auto& shot : g.enemyShots)
            shot.Init(t.m(), Pic::Title, 300, 30, -1, -1);
        for (auto& shot : g.playerShots)
            shot.Init(t.m(), Pic::Title, 200, 20, -2, -2);
        // Everything before the load is dropped from the records, so tests can expect the load's
        // first sound at index 0 and count its random draws from zero.
        t.m().clearFrameRecord();
        g.random.draws = 0;
        loadArea(g, t.m());
    }
    // Asks the same Media that the load uses, so the expected sizes follow the picture files and
    // need no numbers here.
    Size size(Pic pic) { return mediaLoadPicture(t.m(), pic); }
    TestGame t;
};

// LoadAreaTest is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class EveryAreaLoad : public LoadAreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(EveryAreaLoad, SetsTheAreasValues) {
    const AreaCase& c = GetParam();
    // Starts with the opposite text colour, so a load that does not write darkText fails for dark
    // and for light Areas.
    prepare(c.area, c.enemyCountBefore, !c.darkText);
    const Game& g = t.g();
    EXPECT_STREQ(g.areaTitleText.string, c.title);
    EXPECT_EQ(g.enemyCount, c.enemyCount);
    EXPECT_EQ(g.banner.darkText, c.darkText);
    // Lives go from 1 back to 3 and the last hit from frame 512 to 0, while the score of 4321 has
    // to survive the change of Area.
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.lastHitFrame, 0);
    EXPECT_EQ(g.score, 4321);
    for (int j = 0; j < kEnemies; ++j) {
        // A slot marked N must still have the Title picture from prepare, and the width check
        // below then uses the size of that picture.
        const Pic expected = c.enemyPictures[j] == N ? Pic::Title : c.enemyPictures[j];
        EXPECT_EQ(g.enemies[j].image, expected) << "enemy " << j;
        EXPECT_EQ(g.enemies[j].width, static_cast<float>(size(expected).width)) << "enemy " << j;
    }
}

// The player was planted as dead and falling, so both flags have to be reset by the load, not
// merely left alone.
TEST_P(EveryAreaLoad, PlacesThePlayerInPlayAt40And128) {
    const AreaCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    const Actor& player = t.g().player;
    EXPECT_EQ(player.x, 40.0f);
    EXPECT_EQ(player.y, 128.0f);
    EXPECT_TRUE(player.alive);
    EXPECT_TRUE(t.g().playFieldActive());
    EXPECT_FALSE(player.falling);
    EXPECT_EQ(player.hitPoints, 1000);
}

TEST_P(EveryAreaLoad, StartsTheAreasMusicLoopingAtVolume40) {
    const AreaCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    const Media& m = t.m();
    // Exactly four cues, in this order: buffer, loop, volume, play. The assertion also protects
    // the indexing below when fewer were recorded.
    ASSERT_EQ(m.cueCount, 4);
    EXPECT_EQ(m.cues[0].op, SoundOp::MusicBuffer);
    EXPECT_EQ(m.cues[0].arg, static_cast<int>(c.music));
    EXPECT_EQ(m.cues[1].op, SoundOp::MusicLoop);
    EXPECT_EQ(m.cues[1].arg, 1);
    EXPECT_EQ(m.cues[2].op, SoundOp::MusicVolume);
    EXPECT_EQ(m.cues[2].arg, 40);
    EXPECT_EQ(m.cues[3].op, SoundOp::MusicPlay);
    // The cues show what was requested of the sound output; these fields are the Game's own record
    // of the music and must agree with it.
    EXPECT_EQ(t.g().music.buffer, c.music);
    EXPECT_TRUE(t.g().music.loop);
    EXPECT_EQ(t.g().music.volume, 40);
    EXPECT_TRUE(t.g().music.playing);
}

TEST_P(EveryAreaLoad, PointsTheBackgroundStrawberryAndLifeIconsAtTheirPictures) {
    const AreaCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    EXPECT_EQ(g.backgroundImage, c.background);
    EXPECT_EQ(g.backgroundA.pic, c.background);
    EXPECT_EQ(g.backgroundB.pic, c.background);
    EXPECT_EQ(g.backgroundA.rectW, size(c.background).width);
    EXPECT_EQ(g.strawberrySprite.pic, Pic::PowerUp);
    // Icon k is placed at 6 + 16 * k. The load places all the icons, whatever the number of lives.
    for (int k = 0; k < kLifeIcons; ++k) {
        EXPECT_EQ(g.lifeIcons[k].pic, Pic::IvyLivy);
        EXPECT_EQ(g.lifeIcons[k].x, static_cast<float>(6 + 16 * k)) << "icon " << k;
        EXPECT_EQ(g.lifeIcons[k].y, 6.0f);
    }
    // A literal value for the ninth icon, 6 + 16 * 8, which does not depend on the formula in the
    // loop.
    EXPECT_EQ(g.lifeIcons[8].x, 134.0f);
}

// The result becomes part of the test's name, so the names in the table must be unique and hold
// only letters and digits.
std::string areaName(const ::testing::TestParamInfo<AreaCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(LoadArea, EveryAreaLoad, ::testing::ValuesIn(kAreaCases), areaName);

// What only the five play Areas load.
struct PlayCase {
    const char* name;
    int area;
    int enemyCountBefore;
    Pic player;
    float speed;
    Pic boss;
    // The marker has to be negative because 0 is a real level, the one Area 4 sets.
    int weaponLevel; // -1: left as it was
    Pic enemyShots[6];
    Pic playerShot;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    CaseFields{os, c.name}("area", c.area)("enemyCountBefore", c.enemyCountBefore)(
        "player", c.player)("speed", c.speed)("boss", c.boss)("weaponLevel", c.weaponLevel)(
        "enemyShots", c.enemyShots)("playerShot", c.playerShot);
}

// A shot's picture does not tell who fired it: in Area 3 EnergyBall serves the player and the
// first two enemies, and in Area 5 Bubble serves both sides.
const PlayCase kPlayCases[] = {
    {"Area1",
     1,
     5,
     Pic::Ivette,
     1.6f,
     Pic::PhBoss,
     -1,
     {Pic::BadBolt, Pic::BadBolt, N, N, N, N},
     Pic::Bolt},
    {"Area2",
     2,
     2,
     Pic::Anisse,
     1.3f,
     Pic::Yetti,
     3,
     {Pic::SnoBolt, Pic::SnoBolt, N, N, N, N},
     Pic::Dirk},
    {"Area3",
     3,
     2,
     Pic::Othero,
     2.6f,
     Pic::SlimeBoss,
     6,
     {Pic::EnergyBall, Pic::EnergyBall, Pic::JackBolt, Pic::JackBolt, N, N},
     Pic::EnergyBall},
    {"Area4",
     4,
     4,
     Pic::Ivette,
     1.6f,
     Pic::Pendleton,
     0,
     {Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, N, N},
     Pic::Bolt},
    {"Area5",
     5,
     4,
     Pic::Undine,
     3.3f,
     Pic::Monolith,
     9,
     {Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, N},
     Pic::Bubble},
};

class PlayAreaLoad : public LoadAreaTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayAreaLoad, DressesThePlayerBossAndWeapon) {
    const PlayCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    EXPECT_EQ(g.player.image, c.player);
    EXPECT_EQ(g.player.width, static_cast<float>(size(c.player).width));
    EXPECT_EQ(g.player.height, static_cast<float>(size(c.player).height));
    EXPECT_EQ(g.player.speed, c.speed);
    EXPECT_EQ(g.boss.image, c.boss);
    // Area 1 must keep the 7 planted by prepare; the other Areas overwrite it, Area 4 with 0.
    EXPECT_EQ(g.weaponLevel, c.weaponLevel < 0 ? 7 : c.weaponLevel);
    EXPECT_EQ(g.strawberryImage, Pic::PowerUp);
    EXPECT_EQ(g.iconImage, Pic::IvyLivy);
}

TEST_P(PlayAreaLoad, SendsEveryShotFromTheFieldsTopLeftCorner) {
    const PlayCase& c = GetParam();
    t.g().shotSpeed = 3 + 3 * c.area; // 6, 9, 12, 15, 18: any value is taken as it is
    // Taken before the load, so the expected speeds do not depend on anything the load might do to
    // shotSpeed.
    const int shotSpeed = t.g().shotSpeed;
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    for (int j = 0; j < kEnemies; ++j) {
        const Projectile& shot = g.enemyShots[j];
        // A slot without a shot picture is skipped entirely by the load: both its picture and its
        // x of 300 are still those from prepare.
        if (c.enemyShots[j] == N) {
            EXPECT_EQ(shot.image, Pic::Title) << "enemy shot " << j;
            EXPECT_EQ(shot.x, 300.0f) << "enemy shot " << j;
            continue;
        }
        EXPECT_EQ(shot.image, c.enemyShots[j]) << "enemy shot " << j;
        EXPECT_EQ(shot.x, 0.0f);
        EXPECT_EQ(shot.y, 120.0f);
        // Enemy shots get four times the shot speed and player shots get it unchanged: in Area 1
        // that is 24 against 6. Both point right, with no vertical speed.
        EXPECT_EQ(shot.vx, static_cast<float>(4 * shotSpeed));
        EXPECT_EQ(shot.vy, 0.0f);
    }
    // Wrong shots are counted and checked once, so a mistake in the set-up gives one failure with
    // a number instead of one for each of the hundreds of shots.
    int wrong = 0;
    for (const Projectile& shot : g.playerShots) {
        wrong += shot.image != c.playerShot || shot.x != 0.0f || shot.y != 120.0f ||
                 shot.vx != static_cast<float>(shotSpeed) || shot.vy != 0.0f;
    }
    EXPECT_EQ(wrong, 0) << "player shots not set up as the Area's";
}

std::string playName(const ::testing::TestParamInfo<PlayCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(LoadArea, PlayAreaLoad, ::testing::ValuesIn(kPlayCases), playName);

TEST_F(LoadAreaTest, ShotVelocitiesAtTheSlowestAndFastestShotSpeed) {
    for (const int shotSpeed : {3, 16}) {
        // A new game for each speed, so the second load cannot pass on values left by the first.
        // The expected pairs are 3 and 12, then 16 and 64.
        TestGame fresh;
        fresh.frame();
        fresh.g().shotSpeed = shotSpeed;
        loadArea(fresh.g(), fresh.m());
        EXPECT_EQ(fresh.g().playerShots[639].vx, static_cast<float>(shotSpeed));
        EXPECT_EQ(fresh.g().enemyShots[1].vx, static_cast<float>(4 * shotSpeed));
    }
}

// The load resets a shot's place and speed but not its live flag. Shot 130 jumps from x 400 to the
// corner and flies on from there, while shot 131, which was never fired, stays off.
TEST_F(LoadAreaTest, ShotsInFlightStayLiveAndStartAgainFromTheCorner) {
    t.frame();
    Game& g = t.g();
    g.playerShots[130].live = true;
    g.playerShots[130].x = 400;
    g.enemyShots[1].live = true;
    g.enemyShots[1].x = 250;
    g.areaNumber = 2;
    loadArea(g, t.m());
    EXPECT_TRUE(g.playerShots[130].live);
    EXPECT_EQ(g.playerShots[130].x, 0.0f);
    EXPECT_EQ(g.playerShots[130].y, 120.0f);
    EXPECT_TRUE(g.enemyShots[1].live);
    EXPECT_EQ(g.enemyShots[1].x, 0.0f);
    EXPECT_FALSE(g.playerShots[131].live);
}

// In a play Area the load changes an enemy's picture and nothing else about its flight: place, hit
// points and the falling flag carry over. Enemy 1 is used because Area 2 gives that slot a new
// picture.
TEST_F(LoadAreaTest, AnEnemyInFlightFliesOnWithTheNewPicture) {
    t.frame();
    Game& g = t.g();
    g.enemies[1].SetPosition(321, 77);
    g.enemies[1].hitPoints = 400;
    g.enemies[1].falling = true;
    g.boss.x = 500;
    g.boss.alive = true;
    g.strawberryPresent = true;
    g.strawberryX = 111;
    g.shotSpeed = 11;
    g.areaNumber = 2;
    loadArea(g, t.m());
    const Actor& e = g.enemies[1];
    EXPECT_EQ(e.image, Pic::SnoPuff);
    EXPECT_EQ(e.x, 321.0f);
    EXPECT_EQ(e.y, 77.0f);
    EXPECT_TRUE(e.alive);
    EXPECT_TRUE(e.falling);
    EXPECT_EQ(e.hitPoints, 400);
    // Left as they were: the boss's place, the strawberry and the shot speed.
    EXPECT_EQ(g.boss.x, 500.0f);
    EXPECT_TRUE(g.boss.alive);
    EXPECT_TRUE(g.strawberryPresent);
    EXPECT_EQ(g.strawberryX, 111);
    EXPECT_EQ(g.shotSpeed, 11);
}

// The closing scene: the heroes come on, and what belongs to the play Areas stays.
class ClosingSceneLoad : public LoadAreaTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosingSceneLoad, PlacesTheFourHeroesAtRandomHeights) {
    t.frame();
    // A copy of the generator, so drawing from it does not disturb the game's own. It predicts the
    // heights only as long as the frame inside prepare draws no random numbers.
    Random expected = t.g().random;
    prepare(GetParam(), 5, true);
    const Game& g = t.g();
    // In slot order: Ivette, Othero, Undine, Anisse. The second and third share x 44, so only
    // their random heights set them apart.
    const float xs[4] = {134, 44, 44, 74};
    for (int j = 0; j < 4; ++j) {
        const Actor& hero = g.enemies[j];
        EXPECT_EQ(hero.x, xs[j]) << "hero " << j;
        // One draw for each hero, in slot order. The remainder is 0 to 179, so the height is 32 to
        // 211, the limits checked below.
        EXPECT_EQ(hero.y, static_cast<float>(expected.next() % 180 + 32)) << "hero " << j;
        EXPECT_GE(hero.y, 32.0f);
        EXPECT_LE(hero.y, 211.0f);
        EXPECT_TRUE(hero.alive);
        EXPECT_FALSE(hero.falling);
        EXPECT_EQ(hero.hitPoints, 1000);
    }
    // The x positions are fixed, so four heroes cost four draws. Another draw in the load would
    // shift the random sequence for everything after it.
    EXPECT_EQ(g.random.draws, 4);
    EXPECT_EQ(g.enemies[4].image, Pic::Title);
    EXPECT_STREQ(g.areaTitleText.string, "The atomie lands are safe again!");
    EXPECT_FALSE(g.banner.darkText);
}

TEST_P(ClosingSceneLoad, KeepsThePlayersPictureSpeedTheBossAndTheShots) {
    t.frame();
    // Set before prepare, which does not touch this field. The strawberry sprite is still pointed
    // at whatever picture is held here, so it ends up showing Title as well.
    t.g().strawberryImage = Pic::Title; // not reloaded by the closing scene
    prepare(GetParam(), 5, false);
    const Game& g = t.g();
    EXPECT_EQ(g.player.image, Pic::Title);
    EXPECT_EQ(g.player.speed, 9.5f);
    EXPECT_EQ(g.boss.image, Pic::Title);
    EXPECT_EQ(g.weaponLevel, 7);
    EXPECT_EQ(g.enemyShots[0].image, Pic::Title);
    EXPECT_EQ(g.enemyShots[0].x, 300.0f);
    EXPECT_EQ(g.playerShots[0].image, Pic::Title);
    EXPECT_EQ(g.playerShots[0].vx, -2.0f);
    EXPECT_EQ(g.strawberryImage, Pic::Title);
    EXPECT_EQ(g.strawberrySprite.pic, Pic::Title);
    // The place is reset even though the picture and the speed are kept.
    EXPECT_EQ(g.player.x, 40.0f);
    EXPECT_EQ(g.player.y, 128.0f);
}

// Any number outside 1 to 5 builds the closing scene.
INSTANTIATE_TEST_SUITE_P(LoadArea, ClosingSceneLoad, ::testing::Values(6, 0, 7, -3),
                         AreaCaseName());

// The same rule with values from a real Area 5 load instead of markers: picture, speed 3.3 and
// weapon level 9 stay, while the enemy count drops from 5 to 4.
TEST_F(LoadAreaTest, TheClosingSceneAfterArea5KeepsUndineAndHerSpeed) {
    t.frame();
    Game& g = t.g();
    g.areaNumber = 5;
    loadArea(g, t.m());
    g.areaNumber = 6;
    loadArea(g, t.m());
    EXPECT_EQ(g.player.image, Pic::Undine);
    EXPECT_EQ(g.player.speed, 3.3f);
    EXPECT_EQ(g.weaponLevel, 9);
    EXPECT_EQ(g.enemyCount, 4);
}

// A single frame in Restart does the whole reload and moves on to Title. The area number is kept,
// and the load brings the weapon from 0 to 6 and the enemy count from 5 to 4.
TEST_F(LoadAreaTest, AGameOverInArea3LoadsArea3AgainWithItsWeapon) {
    t.frame();
    Game& g = t.g();
    g.areaNumber = 3;
    g.gameState = Restart;
    g.weaponLevel = 0; // as the game-over reset leaves it
    g.enemyCount = 5;
    t.frame();
    EXPECT_EQ(g.areaNumber, 3);
    EXPECT_EQ(g.weaponLevel, 6);
    EXPECT_EQ(g.enemyCount, 4);
    EXPECT_EQ(g.gameState, Title);
}

} // namespace
} // namespace bw::test::load_area_test
