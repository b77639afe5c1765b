// Who hits whom: enemy shots against the player character, player shots against the boss
// and the enemies, with lives, the grace after a hit, and the score. Boxes have fixed
// extents and touching edges count.
#include "areas/areas.h"
#include "game/sounds.h"
#include "play/play.h"

namespace bw {

namespace {

// A box in play-field coordinates, in double precision from the stored floats.
struct Box {
    double left, top, right, bottom;
};

Box shotBox(const Projectile& shot) {
    const double x = shot.x;
    const double y = shot.y;
    return {x, y - 120, x + 8, y - 112};
}

Box creatureBox(const Actor& actor) {
    const double x = actor.x;
    const double y = actor.y;
    return {x, y, x + 31, y + 31};
}

// The boss's 256-pixel square, less the rows at its top that the Area lets shots through.
Box bossBox(const Actor& boss, const AreaInfo& area) {
    const double x = boss.x;
    const double y = boss.y;
    return {x, y + area.bossBoxTop, x + 256, y + 256};
}

bool overlaps(const Box& shot, const Box& target) {
    return shot.left <= target.right && shot.right >= target.left && shot.top <= target.bottom &&
           shot.bottom >= target.top;
}

void testPlayerShot(Game& game, Projectile& shot) {
    const Box box = shotBox(shot);
    const AreaInfo& area = areaInfo(game.areaNumber);
    Actor& boss = game.boss;
    if (boss.alive && overlaps(box, bossBox(boss, area))) {
        game.score = game.score + 100;
        boss.hitPoints = boss.hitPoints - 10;
        shot.live = false;
        if (boss.x < 400) boss.x = boss.x + 4.8f;
    }
    for (int j = 0; j < game.enemyCount; ++j) {
        Actor& enemy = game.enemies[j];
        if (enemy.alive && overlaps(box, creatureBox(enemy))) {
            enemy.hitPoints = enemy.hitPoints - area.enemyDamage;
            game.score = game.score + 500;
            shot.live = false;
        }
    }
}

} // namespace

void testEnemyShotHit(Game& game, Media& media, int j) {
    Projectile& shot = game.enemyShots[j];
    if (!overlaps(shotBox(shot), creatureBox(game.player))) return;
    if (!(game.frameCounter > game.lastHitFrame + 180)) return;
    mediaPlay(media, Effect::Pickup);
    game.lives = game.lives - 1;
    game.player.x = 0;
    game.player.y = 120;
    game.lastHitFrame = game.frameCounter;
    shot.live = false;
}

void updatePlayerShots(Game& game) {
    for (int slot = 0; slot < kSlots; ++slot) {
        for (int stream = 0; stream < kStreams; ++stream) {
            Projectile& shot = game.playerShot(stream, slot);
            if (!shot.live) continue;
            shot.Move();
            testPlayerShot(game, shot);
        }
    }
}

} // namespace bw
