// The ordinary enemies: they enter at the right edge at a random height, fire one aimed
// shot as they enter, fly left, and tumble out when beaten.
#include <cmath>

#include "play/play.h"

namespace bw {

namespace {

// Enemy j owns shot slot j, so each entry overwrites whatever shot that slot still held. Its hit
// points are left as they are.
void enterAndFire(Game& game, int j) {
    Actor& enemy = game.enemies[j];
    const int ny = game.random.next() % 208;
    enemy.SetPosition(640, static_cast<float>(ny));
    // The aim runs from the enemy's corner: (dx, dy) is scaled to length 8 and turned towards the
    // player. With the player at (40, 0) and ny = 175, d is 625 and the velocity is (-7.68,
    // -2.24).
    const int dx = static_cast<int>(640.0f - game.player.x);
    const int dy = static_cast<int>(static_cast<float>(ny) - game.player.y);
    Projectile& shot = game.enemyShots[j];
    shot.x = 640;
    // Shots are kept in window coordinates, 120 below the field's; shotBox takes the 120 off again
    // before testing.
    shot.y = static_cast<float>(ny + 20 + 120);
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    shot.vx = static_cast<float>(-8 * dx) / d;
    shot.vy = static_cast<float>(-8 * dy) / d;
    shot.live = true;
}

} // namespace

void advanceEnemies(Game& game, Media& media) {
    for (int j = 0; j < game.enemyCount; ++j) {
        Actor& enemy = game.enemies[j];
        if (enemy.alive) {
            game.enemyShots[j].Move();
            enemy.x = enemy.x - 2;
            if (enemy.x < 0) enemy.alive = false;
        } else if (game.gameState == Play) {
            enterAndFire(game, j);
        }
        if (game.enemyShots[j].live) testEnemyShotHit(game, media, j);
    }
}

void driftEnemies(Game& game) {
    for (int j = 0; j < game.enemyCount; ++j) {
        Actor& enemy = game.enemies[j];
        if (enemy.hitPoints < 1) enemy.falling = true;
        if (enemy.alive && !enemy.falling) enemy.x = enemy.x - 3;
        if (enemy.alive && enemy.falling) {
            game.enemyShots[j].live = false;
            enemy.y = enemy.y + 13;
            enemy.x = enemy.x + 6;
            if (enemy.y > 480) {
                enemy.alive = false;
                // Restored before advanceEnemies can bring the enemy back in; leaving by the left
                // edge restores nothing.
                enemy.hitPoints = 1000;
                enemy.falling = false;
            }
        }
    }
}

} // namespace bw
