// The fire key: while X is held, a launch is tried at the weapon level's rhythm.
#include "areas/areas.h"
#include "game/sounds.h"
#include "play/play.h"

namespace bw {

void fireWeapon(Game& game, Media& media) {
    if (!game.held.fire || game.gameState == GameOver || game.gameState == Ending) return;
    game.fireTimer = game.fireTimer + 1;
    if (game.fireTimer <= game.fireDelay) return;

    game.fireTimer = 0;
    const int j = game.shotIndex;
    if (game.playerShot(0, j).live) return; // a busy slot stalls the launch

    mediaPlay(media, Effect::Fire);
    const WeaponLevel& level = weaponLevelInfo(game.weaponLevel);
    const int pattern = level.patternCount == 1 ? 0 : j % level.patternCount;
    const ShotPattern* rows = level.shots + pattern * level.shotsPerPattern;
    const float px = game.player.x;
    const float py = game.player.y;
    for (int i = 0; i < level.shotsPerPattern; ++i) {
        Projectile& shot = game.playerShot(rows[i].stream, j);
        shot.x = px + 31;
        shot.y = (py + rows[i].dy) + 120;
        shot.vx = rows[i].vx;
        shot.vy = rows[i].vy;
        shot.live = true;
    }
    game.fireDelay = areaInfo(game.areaNumber).quickFire ? level.quickFireDelay : level.fireDelay;
    game.shotIndex = (game.shotIndex + level.indexStep) % kSlots;
}

} // namespace bw
