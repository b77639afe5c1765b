// How an Area ends: won when the shot-down boss has dropped out of the field, lost with
// the last life or when the boss gets past the left edge.
#include "game/sounds.h"
#include "play/play.h"

namespace bw {

namespace {

void loseGame(Game& game, Media& media) {
    game.banner.Show("FAILURE\nGAME OVER", Centre);
    musicStop(game, media);
    musicSetBuffer(game, media, Sound::Dead);
    musicSetLoop(game, media, false);
    musicPlay(game, media);
    game.player.falling = true;
    game.gameState = GameOver;
}

} // namespace

void testLives(Game& game) {
    if (game.lives < 1) game.player.alive = false;
}

void checkAreaEnd(Game& game, Media& media) {
    if (game.lives < 1 && game.gameState != GameOver) loseGame(game, media);
    Actor& boss = game.boss;
    if (boss.alive && boss.x < 0 && game.gameState != GameOver) loseGame(game, media);
    if (boss.alive && boss.y > 480) {
        boss.alive = false;
        boss.falling = false;
        boss.y = 120;
        boss.hitPoints = 1000;
        game.gameState = AreaCleared;
    }
}

void updateGameOverFall(Game& game) {
    Actor& player = game.player;
    if (!player.falling) return;
    player.y = player.y + 2.5f;
    if (player.y > 500) resetGame(game, game.areaNumber); // the lost Area is played again
}

} // namespace bw
