// Start-up creates every object the game will use and gives every variable its first
// value; nothing is created later. The reset puts a game back to the title screen. Shutdown
// stops the music; the records go with the game.
#include "game/game.h"
#include "game/sounds.h"
#include "objects/actor.h"

namespace bw {

void startUp(Game& game, Media& media) {
    // Every object starts empty and every value as a new Game has it (the shots and the
    // Banner included); what follows are the steps of start-up that set something, in order.
    game = Game{};
    game.areaNumber = 1;
    game.lives = 3;
    game.gameState = Restart;
    game.score = 0;
    game.frameCounter = 0;
    game.previousState = Restart;
    game.titleSprite.show(Pic::Title, mediaLoadPicture(media, Pic::Title));
    game.titleSprite.setPosition(0, 0);
    game.scoreText.font = Font::Game; // its string starts as "Score :"
    game.scoreText.color = Color{200, 240, 0, 255};
    game.scoreText.x = 400;
    game.scoreText.y = 6;
    game.scrollOffset = 0;
    game.strawberryX = game.random.next() % 480;
    game.shotSpeed = 3;
    game.strawberryPresent = false;
    game.strawberryY = game.random.next() % 208;
    constructActor(game.player, media);
    constructBoss(game.boss, media, 1.55f);
    for (auto& enemy : game.enemies)
        constructActor(enemy, media);
    game.weaponLevel = 0;
    game.shotIndex = 0;
    game.fireDelay = 16;
    game.fireTimer = 0;
    game.enemyCount = 0;
}

void resetGame(Game& game, int areaNumber) {
    game.banner.Show(" ", Centre);
    game.player.falling = false;
    game.score = 0;
    game.frameCounter = 0;
    game.lives = 3;
    game.areaNumber = areaNumber;
    game.boss.alive = false;
    game.weaponLevel = 0;
    game.gameState = Restart;
}

void shutDown(Game& game, Media& media) {
    musicStop(game, media);
}

} // namespace bw
