// The pause screen: the field stands still under "PAUSED", and the frame counter with it,
// until P is pressed again (losing the keyboard focus here changes nothing).
#include "present/present.h"

namespace bw {

void pauseFrame(Game& game, Media& media) {
    if (game.frameEvent.isKeyPress(Key::P)) game.gameState = game.previousState;
    game.banner.Show("PAUSED", Flash);
    game.scoreText.color = Color{200, 240, 0, 255};
    formatScore(game);
    drawBackgroundAndStrawberry(game, media);
    drawEnemiesAndBoss(game, media);
    drawActor(media, game.player); // always drawn here, blinking or not
    game.banner.Update(media);
    drawHudTexts(game, media);
    drawLifeIcons(game, media);
    drawPlayerShots(game, media);
    game.banner.drawIfVisible(media);
}

} // namespace bw
