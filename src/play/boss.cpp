// The boss: the Area's timetable towards it (no more enemies from frame 6000, silence
// from 6280, entry at 6410), its crawl to the left and its fall.
#include "areas/areas.h"
#include "game/sounds.h"
#include "play/play.h"

namespace bw {

void updateBoss(Game& game, Media& media) {
    Actor& boss = game.boss;
    if (game.frameCounter >= 6000 && !boss.alive) game.gameState = WaveEnd;
    if (game.frameCounter >= 6280 && !boss.alive) {
        musicStop(game, media);
        musicSetBuffer(game, media, Sound::Boss);
        game.gameState = BossFight;
    }
    if (game.frameCounter >= 6410 && !boss.alive) {
        musicPlay(game, media);
        boss.SetPosition(640, -20);
        boss.hitPoints = areaInfo(game.areaNumber).bossHitPoints;
    }
    if (boss.hitPoints < 1) boss.falling = true;
    if (boss.alive) {
        if (!boss.falling) {
            boss.x = boss.x - 1.6f;
        } else {
            boss.y = boss.y + 4;
            boss.x = boss.x + 11;
        }
    }
}

} // namespace bw
