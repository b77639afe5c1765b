// Start-up: the first value of every game variable and object, the two random draws for
// the strawberry, and the game's own random number generator.
#include <gtest/gtest.h>

#include <cstdint>

#include "areas/areas.h"
#include "test_game.h"

namespace bw::test::startup_test {
namespace {

// The generator written out on its own: state x 1103515245 + 12345, bits 16 to 30.
int sampleRand(std::uint32_t& state) {
    // Unsigned 32-bit arithmetic wraps, which is the generator's modulus. From state 1 the sum is
    // 1103527590, and shifting that right by 16 gives 16838, the first number expected below.
    state = state * 1103515245u + 12345u;
    // The mask drops bit 31, so results run from 0 to 32767.
    return static_cast<int>((state >> 16) & 0x7fff);
}

// The four literals pin the start of the sequence without relying on sampleRand; after them the
// two generators run in step for 1000 more draws.
TEST(Random, IsTheSampleGeneratorStartingFromOne) {
    Random random;
    EXPECT_EQ(random.next(), 16838);
    EXPECT_EQ(random.next(), 5758);
    EXPECT_EQ(random.next(), 10113);
    EXPECT_EQ(random.next(), 17515);
    EXPECT_EQ(random.draws, 4);
    std::uint32_t state = 1;
    // Skips the four numbers already taken from `random`, so both stand at the fifth draw. That is
    // also why the failure message adds 5 to a loop index starting at 0.
    for (int i = 0; i < 4; ++i)
        sampleRand(state);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random.next(), sampleRand(state)) << "draw " << i + 5;
}

// No frame is run here, so these are the values that building a TestGame leaves behind.
TEST(StartUp, GameValuesStartAsANewGameHasThem) {
    TestGame t;
    const Game& g = t.g();
    EXPECT_TRUE(g.windowOpen);
    EXPECT_EQ(g.gameState, Restart);
    EXPECT_EQ(g.previousState, Restart);
    EXPECT_EQ(g.frameCounter, 0);
    EXPECT_EQ(g.areaNumber, 1);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.lastHitFrame, 0);
    EXPECT_EQ(g.weaponLevel, 0);
    EXPECT_EQ(g.shotSpeed, 3);
    EXPECT_EQ(g.fireDelay, 16);
    EXPECT_EQ(g.fireTimer, 0);
    EXPECT_EQ(g.shotIndex, 0);
    EXPECT_EQ(g.enemyCount, 0);
    EXPECT_EQ(g.scrollOffset, 0);
    EXPECT_FALSE(g.strawberryPresent);
}

TEST(StartUp, TheStrawberryTakesTheFirstTwoDrawsXFirst) {
    TestGame t;
    // 16838 % 480 and then 5758 % 208; the other order would give 478 and 198.
    EXPECT_EQ(t.g().strawberryX, 38);
    EXPECT_EQ(t.g().strawberryY, 142);
    // The count and the state are checked separately: the state must be exactly two steps from 1,
    // so a further draw during start-up would show even if it left the position alone.
    EXPECT_EQ(t.g().random.draws, 2);
    std::uint32_t state = 1;
    sampleRand(state);
    sampleRand(state);
    EXPECT_EQ(t.g().random.state, state);
}

TEST(StartUp, StartingAgainGivesTheSameGame) {
    TestGame t;
    t.frames(50);
    // The 50 frames leave a used game behind. Getting 38 and 142 again needs the generator put
    // back to state 1, not merely two more draws.
    startUp(t.g(), t.m());
    EXPECT_EQ(t.g().strawberryX, 38);
    EXPECT_EQ(t.g().strawberryY, 142);
    EXPECT_EQ(t.g().gameState, Restart);
    EXPECT_EQ(t.g().frameCounter, 0);
}

TEST(StartUp, TheMusicHasNoBufferAndIsSilent) {
    TestGame t;
    EXPECT_EQ(t.g().music.buffer, Sound::None);
    EXPECT_FALSE(t.g().music.loop);
    // This holds only until the first frame, which sets the volume to 40.
    EXPECT_EQ(t.g().music.volume, 100);
    EXPECT_FALSE(t.g().music.playing);
}

TEST(StartUp, TextsBeforeTheFirstFrame) {
    TestGame t;
    const Game& g = t.g();
    EXPECT_EQ(g.scoreText.font, Font::Game);
    // The space stands before the colon here, unlike the "Score: " that the pause test looks for
    // among the drawn texts.
    EXPECT_STREQ(g.scoreText.string, "Score :");
    EXPECT_EQ(g.scoreText.x, 400.0f);
    EXPECT_EQ(g.scoreText.y, 6.0f);
    EXPECT_EQ(g.scoreText.color.r, 200);
    EXPECT_EQ(g.scoreText.color.g, 240);
    EXPECT_EQ(g.scoreText.color.b, 0);
    EXPECT_EQ(g.scoreText.color.a, 255);
    EXPECT_STREQ(g.areaTitleText.string, "");
    EXPECT_FALSE(g.banner.visible);
    EXPECT_EQ(g.banner.age, 0);
    EXPECT_EQ(g.banner.mode, 0);
    EXPECT_FALSE(g.banner.darkText);
}

TEST(StartUp, OnlyTheTitleAndTheTwoConstructionPicturesAreLoaded) {
    TestGame t;
    const Media& m = t.m();
    auto loaded = [&](Pic pic) { return m.loaded[static_cast<int>(pic)]; };
    EXPECT_TRUE(loaded(Pic::Title));
    EXPECT_TRUE(loaded(Pic::Ivette));
    EXPECT_TRUE(loaded(Pic::PhBoss));
    // Only the pictures listed here are checked as not loaded, so a new one has to be added to be
    // covered.
    for (const Pic pic : {Pic::Back01, Pic::PowerUp, Pic::IvyLivy, Pic::MeanGreen, Pic::Bolt,
                          Pic::BadBolt, Pic::Anisse}) {
        EXPECT_FALSE(loaded(pic)) << picFile(pic);
    }
    EXPECT_EQ(t.g().titleSprite.pic, Pic::Title);
    EXPECT_EQ(t.g().titleSprite.x, 0.0f);
    EXPECT_EQ(t.g().titleSprite.y, 0.0f);
    // Sprites that Area setup points at their pictures show nothing yet.
    EXPECT_EQ(t.g().backgroundA.pic, Pic::None);
    EXPECT_EQ(t.g().backgroundB.pic, Pic::None);
    EXPECT_EQ(t.g().strawberrySprite.pic, Pic::None);
    EXPECT_EQ(t.g().lifeIcons[0].pic, Pic::None);
}

TEST(StartUp, CreaturesAreBuiltWithTheirConstructionPictures) {
    TestGame t;
    const Game& g = t.g();
    // The expected sizes come from the pictures themselves, so replacing a picture file needs no
    // change here.
    const Size ivette = mediaLoadPicture(t.m(), Pic::Ivette);
    const Size phBoss = mediaLoadPicture(t.m(), Pic::PhBoss);

    EXPECT_EQ(g.player.kind, 0);
    EXPECT_EQ(g.player.image, Pic::Ivette);
    EXPECT_EQ(g.player.width, static_cast<float>(ivette.width));
    EXPECT_EQ(g.player.height, static_cast<float>(ivette.height));
    // EXPECT_EQ compares exactly, so the literal needs its f: the double 1.55 is a different
    // value.
    EXPECT_EQ(g.player.speed, 1.55f);
    EXPECT_FALSE(g.player.alive); // no play updates before Area 1 places the player
    EXPECT_EQ(g.player.y, 120.0f);

    EXPECT_EQ(g.boss.kind, 2);
    EXPECT_EQ(g.boss.image, Pic::PhBoss);
    EXPECT_EQ(g.boss.width, static_cast<float>(phBoss.width));
    EXPECT_EQ(g.boss.speed, 1.55f);
    EXPECT_FALSE(g.boss.alive);
    EXPECT_EQ(g.boss.hitPoints, 1000);

    for (const Actor& enemy : g.enemies) {
        EXPECT_EQ(enemy.kind, 0);
        EXPECT_EQ(enemy.image, Pic::Ivette);
        EXPECT_FALSE(enemy.alive);
        EXPECT_FALSE(enemy.falling);
        EXPECT_EQ(enemy.hitPoints, 1000);
    }
}

TEST(StartUp, EveryShotIsEmptyAndNotLive) {
    TestGame t;
    int live = 0;
    int pictured = 0;
    for (const Projectile& p : t.g().enemyShots) {
        // Adding up the flags reports one total for both arrays instead of a failure for each
        // shot.
        live += p.live;
        pictured += p.image != Pic::None;
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.vx, 0.0f);
    }
    for (const Projectile& p : t.g().playerShots) {
        live += p.live;
        pictured += p.image != Pic::None;
    }
    EXPECT_EQ(live, 0);
    EXPECT_EQ(pictured, 0);
    // 640 is five streams of 128 slots, so slot 5 of stream 2 is shot 261.
    EXPECT_EQ(t.g().playerShots.size(), 640u);
    // Stream 2's slot 5 is shot 2 * 128 + 5 of the one array.
    EXPECT_EQ(&t.g().playerShot(2, 5) - t.g().playerShots.data(), 2 * 128 + 5);
}

TEST(StartUp, TheFirstFrameSetsUpArea1MusicInOrder) {
    TestGame t;
    t.frame();
    // Stops the test here if the count is wrong, since the checks below read cues 0 to 3 by
    // position.
    ASSERT_EQ(t.m().cueCount, 4);
    EXPECT_EQ(t.m().cues[0].op, SoundOp::MusicBuffer);
    EXPECT_EQ(t.m().cues[0].arg, static_cast<int>(areaInfo(1).music));
    EXPECT_EQ(t.m().cues[1].op, SoundOp::MusicLoop);
    EXPECT_EQ(t.m().cues[1].arg, 1);
    EXPECT_EQ(t.m().cues[2].op, SoundOp::MusicVolume);
    EXPECT_EQ(t.m().cues[2].arg, 40);
    EXPECT_EQ(t.m().cues[3].op, SoundOp::MusicPlay);
    // Start-up left this count at 2, so it is set back in the course of the frame; the start-up
    // draws must be read before any frame runs.
    EXPECT_EQ(t.g().random.draws, 0); // Area 1's load draws nothing
}

TEST(StartUp, TraceLineZeroShowsTheStateAfterStartUp) {
    // An empty script run for 0 frames still yields one line, the state before any frame.
    const TraceRun run = runScript("", 0);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const nlohmann::json& l = run.lines[0];
    EXPECT_EQ(l["f"], 0);
    EXPECT_EQ(l["rand"], 2);
    EXPECT_EQ(l["gs"], 2);
    EXPECT_EQ(l["prev"], 2);
    // The strawberry is absent (0) but already has its place, x 38 and y 142, from the two draws.
    EXPECT_EQ(l["berry"], nlohmann::json::parse("[0, 38, 142]"));
    EXPECT_EQ(l["music"], nlohmann::json::parse(R"(["", 0, 100, 0])"));
    EXPECT_EQ(l["title"], "");
    // Start-up itself asks for no sound; the four music cues come with the first frame.
    EXPECT_EQ(l["cues"].size(), 0u);
}

} // namespace
} // namespace bw::test::startup_test
