// The heaviest play-field state the game can reach: every one of the 640 player shots in
// flight, six enemies and the boss on the field. Used by the benchmarks.
#pragma once

#include "game/game.h"

namespace bw::bench {

// Puts a started game (its Area loaded) into the heaviest state. Nothing is hit while it
// runs for the next 100 frames: the shots stand still left of every target.
inline void makeHeaviestState(Game& game) {
    game.gameState = BossFight;
    game.previousState = BossFight;
    game.frameCounter = 6500;
    game.lives = 3;
    game.lastHitFrame = 6400;
    game.enemyCount = kEnemies;
    for (int j = 0; j < kEnemies; ++j) {
        game.enemies[j].SetPosition(600, static_cast<float>(10 + 35 * j));
        game.enemyShots[j].live = false;
    }
    game.boss.SetPosition(620, -20);
    game.boss.hitPoints = 4000;
    game.player.SetPosition(40, 128);
    for (int i = 0; i < kPlayerShots; ++i) {
        Projectile& shot = game.playerShots[i];
        shot.live = true;
        shot.x = static_cast<float>(i % 64) * 2;
        shot.y = static_cast<float>(130 + (i / 64) * 20);
        shot.vx = 0;
        shot.vy = 0;
    }
}

} // namespace bw::bench
