// Area setup: what each of the five Areas and the closing scene load and set.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "areas/areas.h"
#include "case_print.h"
#include "test_game.h"

namespace bw::test::load_area_test {
namespace {

// What every Area load sets, the five Areas and the closing scene alike, as the Area table
// (areaInfo) and, for the closing scene, its heroes give it. The enemy count before the load
// is what an earlier Area left, which an Area without a count of its own keeps (3 before
// those, not the count of the Area before them).
struct AreaCase {
    const char* name;
    int area;
    int enemyCountBefore;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of AreaCase; a failing case then shows its fields instead of raw bytes.
void PrintTo(const AreaCase& c, std::ostream* os) {
    CaseFields{os, c.name}("area", c.area)("enemyCountBefore", c.enemyCountBefore);
}

const AreaCase kAreaCases[] = {
    {"Area1", 1, 5}, {"Area2", 2, 3}, {"Area3", 3, 2},
    {"Area4", 4, 3}, {"Area5", 5, 4}, {"ClosingScene", 6, 5},
};

// The enemy count after loading `area`.
int enemyCountAfter(int area, int before) {
    // The size is unsigned, and the callers compare it with an int index, hence the cast. The
    // count before the load plays no part here: with four heroes, 5 before becomes 4 after.
    if (!isPlayArea(area)) return static_cast<int>(closingSceneHeroes().size());
    const int own = areaInfo(area).enemyCount;
    // A negative count in the row means the Area has none of its own. A row with -1 and 3 enemies
    // before gives 3; a row with 2 gives 2 whatever was there before.
    return own >= 0 ? own : before;
}

// The picture of enemy j after loading `area` over enemies that showed the title picture.
Pic enemyPictureAfter(int area, int before, int j) {
    // This check has to come first: it also keeps j inside the list of heroes, which is shorter
    // than the array of enemies. Enemy 4 in a closing scene of four heroes ends here and keeps the
    // title picture.
    if (j >= enemyCountAfter(area, before)) return Pic::Title;
    if (!isPlayArea(area)) return closingSceneHeroes()[static_cast<std::size_t>(j)].picture;
    return areaInfo(area).enemyPictures[j];
}

// A game on the title screen, with values that show whether the load writes them: every
// enemy and shot shows the title picture, the player has lost lives, the Banner has the
// other text colour.
class LoadAreaTest : public ::testing::Test {
  protected:
    // Runs a frame, fills the game with values a load should not produce by itself, then loads the
    // Area. Whatever a test wants to set beforehand must survive that frame and must not be among
    // the fields written here. The tests recognise a field the load left alone by these marks, so
    // changing a number here means changing the expectations that name it, such as weapon level 7,
    // speed 9.5 or a shot at x 300.
    void prepare(int area, int enemyCountBefore, bool darkTextBefore) {
        t.frame();
        Game& g = t.g();
        g.areaNumber = area;
        g.enemyCount = enemyCountBefore;
        g.weaponLevel = 7;
        g.lives = 1;
        g.lastHitFrame = 512;
        g.score = 4321;
        // Callers that check this flag pass the opposite of what they expect, so that a load which
        // does not write it fails.
        g.banner.darkText = darkTextBefore;
        g.player.alive = false;
        g.player.falling = true;
        g.player.LoadImage(t.m(), Pic::Title);
        g.player.speed = 9.5f;
        g.boss.LoadImage(t.m(), Pic::Title);
        for (auto& enemy : g.enemies)
            enemy.LoadImage(t.m(), Pic::Title);
        for (auto& shot : g.enemyShots)
            shot.Init(t.m(), Pic::Title, 300, 30, -1, -1);
        for (auto& shot : g.playerShots)
            shot.Init(t.m(), Pic::Title, 200, 20, -2, -2);
        // The sounds and random draws of the frame above must not count: the tests expect exactly
        // four cues and, for the closing scene, exactly four draws from the load alone.
        t.m().clearFrameRecord();
        g.random.draws = 0;
        loadArea(g, t.m());
    }
    // Expected sizes come from the same media the game loads from, so the tests hold no picture
    // dimensions of their own.
    Size size(Pic pic) { return mediaLoadPicture(t.m(), pic); }
    TestGame t;
};

// LoadAreaTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EveryAreaLoad : public LoadAreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(EveryAreaLoad, SetsTheAreasValues) {
    const AreaCase& c = GetParam();
    const AreaInfo& row = areaInfo(c.area);
    prepare(c.area, c.enemyCountBefore, !row.darkText);
    const Game& g = t.g();
    EXPECT_STREQ(g.areaTitleText.string, row.title);
    EXPECT_EQ(g.enemyCount, enemyCountAfter(c.area, c.enemyCountBefore));
    EXPECT_EQ(g.banner.darkText, row.darkText);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.lastHitFrame, 0);
    EXPECT_EQ(g.score, 4321);
    // The loop runs over the whole array, past the Area's count too, so a load that dresses one
    // enemy too many fails as well.
    for (int j = 0; j < kEnemies; ++j) {
        const Pic expected = enemyPictureAfter(c.area, c.enemyCountBefore, j);
        EXPECT_EQ(g.enemies[j].image, expected) << "enemy " << j;
        EXPECT_EQ(g.enemies[j].width, static_cast<float>(size(expected).width)) << "enemy " << j;
    }
}

TEST_P(EveryAreaLoad, PlacesThePlayerInPlayAt40And128) {
    const AreaCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    // Actor heights count from the top of the field, which lies at 120 in the window: a y of 128
    // is drawn at 248. The player was dead and falling before the load, so both flags have to be
    // written.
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
    // An assertion that ends the test, because the lines below index the cues. It fails on an
    // extra sound as well as on a missing one. Starting the music comes last, after its buffer,
    // loop and volume are set.
    ASSERT_EQ(m.cueCount, 4);
    EXPECT_EQ(m.cues[0].op, SoundOp::MusicBuffer);
    const Sound music = areaInfo(c.area).music;
    EXPECT_EQ(m.cues[0].arg, static_cast<int>(music));
    EXPECT_EQ(m.cues[1].op, SoundOp::MusicLoop);
    EXPECT_EQ(m.cues[1].arg, 1);
    EXPECT_EQ(m.cues[2].op, SoundOp::MusicVolume);
    EXPECT_EQ(m.cues[2].arg, 40);
    EXPECT_EQ(m.cues[3].op, SoundOp::MusicPlay);
    // The same settings once more, this time as the game itself remembers them rather than as the
    // media was told.
    EXPECT_EQ(t.g().music.buffer, music);
    EXPECT_TRUE(t.g().music.loop);
    EXPECT_EQ(t.g().music.volume, 40);
    EXPECT_TRUE(t.g().music.playing);
}

TEST_P(EveryAreaLoad, PointsTheBackgroundStrawberryAndLifeIconsAtTheirPictures) {
    const AreaCase& c = GetParam();
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    const Pic background = areaInfo(c.area).background;
    EXPECT_EQ(g.backgroundImage, background);
    EXPECT_EQ(g.backgroundA.pic, background);
    EXPECT_EQ(g.backgroundB.pic, background);
    EXPECT_EQ(g.backgroundA.rectW, size(background).width);
    // The sprite takes whatever picture strawberryImage holds. The closing scene does not load
    // that picture anew; in its case the game already holds PowerUp before the load.
    EXPECT_EQ(g.strawberrySprite.pic, Pic::PowerUp);
    for (int k = 0; k < kLifeIcons; ++k) {
        EXPECT_EQ(g.lifeIcons[k].pic, Pic::IvyLivy);
        EXPECT_EQ(g.lifeIcons[k].x, static_cast<float>(6 + 16 * k)) << "icon " << k;
        EXPECT_EQ(g.lifeIcons[k].y, 6.0f);
    }
    // The icon at index 8 with its place written out, 6 + 16 * 8 = 134, as a check on the formula
    // in the loop.
    EXPECT_EQ(g.lifeIcons[8].x, 134.0f);
}

// Gives each case a readable test name ending in, for example, Area3. GoogleTest needs these names
// unique and made of letters, digits or underscores.
std::string areaName(const ::testing::TestParamInfo<AreaCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(LoadArea, EveryAreaLoad, ::testing::ValuesIn(kAreaCases), areaName);

// What only the five play Areas load, as their rows of the Area table give it.
using PlayCase = AreaCase;

// The closing scene is left out because its row has no player picture, and the checks below
// compare the player, the boss and the shots with the row.
const PlayCase kPlayCases[] = {
    {"Area1", 1, 5}, {"Area2", 2, 3}, {"Area3", 3, 2}, {"Area4", 4, 3}, {"Area5", 5, 4},
};

class PlayAreaLoad : public LoadAreaTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayAreaLoad, DressesThePlayerBossAndWeapon) {
    const PlayCase& c = GetParam();
    const AreaInfo& row = areaInfo(c.area);
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    EXPECT_EQ(g.player.image, row.playerPicture);
    EXPECT_EQ(g.player.width, static_cast<float>(size(row.playerPicture).width));
    EXPECT_EQ(g.player.height, static_cast<float>(size(row.playerPicture).height));
    EXPECT_EQ(g.player.speed, row.playerSpeed);
    EXPECT_EQ(g.boss.image, row.bossPicture);
    // A negative level in the row keeps the weapon the player had, here the 7 from prepare().
    EXPECT_EQ(g.weaponLevel, row.weaponLevel < 0 ? 7 : row.weaponLevel);
    EXPECT_EQ(g.strawberryImage, Pic::PowerUp);
    EXPECT_EQ(g.iconImage, Pic::IvyLivy);
}

TEST_P(PlayAreaLoad, SendsEveryShotFromTheFieldsTopLeftCorner) {
    const PlayCase& c = GetParam();
    const AreaInfo& row = areaInfo(c.area);
    // Set before prepare(), because the load inside it turns this speed into velocities. In Area 2
    // it is 9, so player shots get 9 and enemy shots 36.
    t.g().shotSpeed = 3 + 3 * c.area; // 6, 9, 12, 15, 18: any value is taken as it is
    const int shotSpeed = t.g().shotSpeed;
    prepare(c.area, c.enemyCountBefore, false);
    const Game& g = t.g();
    const int enemyCount = enemyCountAfter(c.area, c.enemyCountBefore);
    for (int j = 0; j < kEnemies; ++j) {
        const Projectile& shot = g.enemyShots[j];
        // Enemy shots are set up just for the enemies the Area has after the load. The rest keep
        // the title picture and the x of 300 from prepare().
        if (j >= enemyCount) {
            EXPECT_EQ(shot.image, Pic::Title) << "enemy shot " << j;
            EXPECT_EQ(shot.x, 300.0f) << "enemy shot " << j;
            continue;
        }
        EXPECT_EQ(shot.image, row.enemyShotPictures[j]) << "enemy shot " << j;
        EXPECT_EQ(shot.x, 0.0f);
        // Shots use window heights, unlike actors: 120 is the top edge of the field, where an
        // actor has y 0.
        EXPECT_EQ(shot.y, 120.0f);
        EXPECT_EQ(shot.vx, static_cast<float>(4 * shotSpeed));
        EXPECT_EQ(shot.vy, 0.0f);
    }
    // Counted rather than expected one by one, so that a broken load gives one message instead of
    // one for each of the many player shots.
    int wrong = 0;
    for (const Projectile& shot : g.playerShots) {
        wrong += shot.image != row.playerShotPicture || shot.x != 0.0f || shot.y != 120.0f ||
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
        // A game of its own for each speed, so the second load does not start from the results of
        // the first. Speed 3 gives 3 and 12, speed 16 gives 16 and 64.
        TestGame fresh;
        fresh.frame();
        fresh.g().shotSpeed = shotSpeed;
        loadArea(fresh.g(), fresh.m());
        EXPECT_EQ(fresh.g().playerShots[639].vx, static_cast<float>(shotSpeed));
        EXPECT_EQ(fresh.g().enemyShots[1].vx, static_cast<float>(4 * shotSpeed));
    }
}

TEST_F(LoadAreaTest, ShotsInFlightStayLiveAndStartAgainFromTheCorner) {
    t.frame();
    Game& g = t.g();
    // The load is called directly here, since prepare() would set up these shots again and run
    // another frame. Shot 131 is left alone to show that the load does not switch shots on either.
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

TEST_F(LoadAreaTest, AnEnemyInFlightFliesOnWithTheNewPicture) {
    t.frame();
    Game& g = t.g();
    g.enemies[1].SetPosition(321, 77);
    g.enemies[1].hitPoints = 400;
    // A falling enemy goes on falling and keeps its 400 hit points, whereas the player is set
    // upright with 1000 by the same load.
    g.enemies[1].falling = true;
    g.boss.x = 500;
    g.boss.alive = true;
    g.strawberryPresent = true;
    g.strawberryX = 111;
    g.shotSpeed = 11;
    g.areaNumber = 2;
    loadArea(g, t.m());
    const Actor& e = g.enemies[1];
    EXPECT_EQ(e.image, areaInfo(2).enemyPictures[1]);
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
    // A copy of the generator, taken before the load, foretells its heights. It stays in step only
    // while the frame inside prepare() draws no random number.
    Random expected = t.g().random;
    prepare(GetParam(), 5, true);
    const Game& g = t.g();
    const std::span<const Hero> heroes = closingSceneHeroes();
    ASSERT_EQ(heroes.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        const Actor& hero = g.enemies[j];
        EXPECT_EQ(hero.image, heroes[static_cast<std::size_t>(j)].picture) << "hero " << j;
        EXPECT_EQ(hero.x, heroes[static_cast<std::size_t>(j)].x) << "hero " << j;
        // One draw for each hero, in the order of the list. The remainder is 0 to 179, so heights
        // run from 32 to 211: a draw of 359 gives 179 + 32 = 211.
        EXPECT_EQ(hero.y, static_cast<float>(expected.next() % 180 + 32)) << "hero " << j;
        EXPECT_GE(hero.y, 32.0f);
        EXPECT_LE(hero.y, 211.0f);
        EXPECT_TRUE(hero.alive);
        EXPECT_FALSE(hero.falling);
        EXPECT_EQ(hero.hitPoints, 1000);
    }
    // No draw beyond the four heights; another one in the load would shift the random numbers that
    // follow.
    EXPECT_EQ(g.random.draws, 4);
    EXPECT_EQ(g.enemies[4].image, Pic::Title);
    EXPECT_STREQ(g.areaTitleText.string, areaInfo(GetParam()).title);
    EXPECT_EQ(g.banner.darkText, areaInfo(GetParam()).darkText);
}

TEST_P(ClosingSceneLoad, KeepsThePlayersPictureSpeedTheBossAndTheShots) {
    t.frame();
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
    // The place is set anew even though the picture and speed stay.
    EXPECT_EQ(g.player.x, 40.0f);
    EXPECT_EQ(g.player.y, 128.0f);
}

// Any number outside 1 to 5 builds the closing scene.
INSTANTIATE_TEST_SUITE_P(LoadArea, ClosingSceneLoad, ::testing::Values(6, 0, 7, -3),
                         AreaCaseName());

TEST_F(LoadAreaTest, TheClosingSceneAfterArea5KeepsUndineAndHerSpeed) {
    t.frame();
    Game& g = t.g();
    g.areaNumber = 5;
    loadArea(g, t.m());
    // Read after Area 5 is loaded, so the comparison holds whether or not that Area sets a weapon
    // level.
    const int weaponBefore = g.weaponLevel;
    g.areaNumber = 6;
    loadArea(g, t.m());
    EXPECT_EQ(g.player.image, areaInfo(5).playerPicture);
    EXPECT_EQ(g.player.speed, areaInfo(5).playerSpeed);
    EXPECT_EQ(g.weaponLevel, weaponBefore);
    EXPECT_EQ(g.enemyCount, static_cast<int>(closingSceneHeroes().size()));
}

// Each play Area has a row of its own, whose title names it; every other number is the
// closing scene's row.
TEST(AreaTable, EachAreaHasItsOwnRow) {
    for (int area = 1; area <= kAreaCount; ++area) {
        SCOPED_TRACE(area);
        const std::string title = areaInfo(area).title;
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the title begins with, for example, "Area 3 - ".
        EXPECT_EQ(title.rfind("Area " + std::to_string(area) + " - ", 0), 0u) << title;
        EXPECT_NE(areaInfo(area).playerPicture, Pic::None);
        // Addresses are compared, not contents: areaInfo must hand out references to stored rows,
        // and numbers without a row of their own must share the closing scene's.
        EXPECT_NE(&areaInfo(area), &areaInfo(kAreaCount + 1));
    }
    for (int other : {0, -3, kAreaCount + 2})
        EXPECT_EQ(&areaInfo(other), &areaInfo(kAreaCount + 1)) << other;
    // Without a player picture in this row, the closing scene leaves the player as the last Area
    // dressed her.
    EXPECT_EQ(areaInfo(kAreaCount + 1).playerPicture, Pic::None);
}

TEST_F(LoadAreaTest, AGameOverInArea3LoadsArea3AgainWithItsWeapon) {
    t.frame();
    Game& g = t.g();
    g.areaNumber = 3;
    // A single frame in this state does the load and ends on the title screen, with the Area
    // number kept.
    g.gameState = Restart;
    g.weaponLevel = 0; // as the game-over reset leaves it
    // An Area without a count of its own keeps this 5, just as one without a weapon level keeps
    // the 0 above.
    g.enemyCount = 5;
    t.frame();
    const AreaInfo& row = areaInfo(3);
    EXPECT_EQ(g.areaNumber, 3);
    EXPECT_EQ(g.weaponLevel, row.weaponLevel < 0 ? 0 : row.weaponLevel);
    EXPECT_EQ(g.enemyCount, row.enemyCount < 0 ? 5 : row.enemyCount);
    EXPECT_EQ(g.gameState, Title);
}

} // namespace
} // namespace bw::test::load_area_test
