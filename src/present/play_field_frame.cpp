// The play-field frame: the updates of the field in their fixed order, then the picture
// from back to front.
#include "play/play.h"
#include "present/present.h"

namespace bw {

// A stands 640 pixels to the right of B. At offset -640 A has reached x = 0; the next step resets
// the offset to 0, which puts B there instead.
void scrollBackground(Game& game) {
    game.scrollOffset = game.scrollOffset - 1;
    if (game.scrollOffset < -640) game.scrollOffset = 0;
    game.backgroundA.setPosition(static_cast<float>(game.scrollOffset + 640), 120);
    game.backgroundB.setPosition(static_cast<float>(game.scrollOffset), 120);
}

// Actors keep field coordinates; the sprite is placed 120 pixels lower, in the window.
void drawActor(Media& media, Actor& actor) {
    actor.sprite.setPosition(actor.x, actor.y + 120);
    mediaDrawSprite(media, actor.sprite);
}

void drawBackgroundAndStrawberry(Game& game, Media& media) {
    mediaClear(media, Color{0, 0, 0, 255});
    mediaDrawSprite(media, game.backgroundA);
    mediaDrawSprite(media, game.backgroundB);
    if (game.strawberryPresent) mediaDrawSprite(media, game.strawberrySprite);
}

// A shot is drawn by its own live flag, so it still shows when its enemy is gone.
void drawEnemiesAndBoss(Game& game, Media& media) {
    for (int j = 0; j < game.enemyCount; ++j) {
        if (game.enemies[j].alive) drawActor(media, game.enemies[j]);
        if (game.enemyShots[j].live) game.enemyShots[j].Draw(media);
    }
    if (game.boss.alive) drawActor(media, game.boss);
}

void drawPlayerShots(Game& game, Media& media) {
    for (int slot = 0; slot < kSlots; ++slot) {
        for (int stream = 0; stream < kStreams; ++stream) {
            Projectile& shot = game.playerShot(stream, slot);
            if (shot.live) shot.Draw(media);
        }
    }
}

void drawPlayField(Game& game, Media& media) {
    drawBackgroundAndStrawberry(game, media);
    drawEnemiesAndBoss(game, media);
    // Comes before the state test and the player's drawing, so both see what it changes.
    if (game.player.falling) updateGameOverFall(game);
    if (game.gameState != Ending) {
        // After a hit at frame 1000 the player shows only on odd frames up to 1179 and steadily
        // from 1180; testEnemyShotHit accepts the next hit from 1181.
        const bool blinking = game.frameCounter < game.lastHitFrame + 180;
        if (!blinking || game.frameCounter % 2 == 1) drawActor(media, game.player);
        drawPlayerShots(game, media);
    }
    checkAreaEnd(game, media);
    drawHudTexts(game, media);
    drawLifeIcons(game, media);
    game.banner.Update(media);
    game.banner.drawIfVisible(media);
}

// The order matters: shots launched by the controls already move and are tested in the same frame,
// and driftEnemies comes after those tests, so an enemy beaten now starts to tumble at once.
void playFieldFrame(Game& game, Media& media) {
    if (game.playFieldActive() && game.gameState != BossFight) scrollBackground(game);
    updateStrawberry(game, media);
    if (game.playFieldActive()) advanceEnemies(game, media);
    if (game.playFieldActive()) {
        handlePlayerControls(game, media);
        updatePlayerShots(game);
        updateBoss(game, media);
        testLives(game);
        driftEnemies(game);
    }
    // Follows the updates, so the score text and the milestones include the points of this frame's
    // hits.
    prepareHud(game);
    showScoreMilestones(game);
    drawPlayField(game, media);
}

} // namespace bw
