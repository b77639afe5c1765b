// The strawberry power-up: spawns every 2100 frames while none is out, stays during
// play, and raises the weapon when the player touches it.
#include "game/sounds.h"
#include "play/play.h"

namespace bw {

namespace {

// Both boxes are 32 pixels square and touching edges count: with the player at x 0, a strawberry
// at x 32 still touches, one at 33 does not.
bool touchesPlayer(const Game& game) {
    const double sx = game.strawberryX;
    const double sy = game.strawberryY;
    const double px = game.player.x;
    const double py = game.player.y;
    return sx <= px + 32 && sx + 32 >= px && sy <= py + 32 && sy + 32 >= py;
}

void placeSprite(Game& game) {
    // The field's y 0 lies 120 pixels down the window, so the offset is added only for drawing and
    // strawberryY stays comparable with player.y.
    game.strawberrySprite.setPosition(static_cast<float>(game.strawberryX),
                                      static_cast<float>(game.strawberryY + 120));
}

} // namespace

void updateStrawberry(Game& game, Media& media) {
    if (game.strawberryPresent) {
        if (game.gameState != Play) game.strawberryPresent = false;
        placeSprite(game);
        if (touchesPlayer(game)) {
            mediaPlay(media, Effect::Pickup);
            game.shotSpeed = game.shotSpeed + 4;
            if (game.shotSpeed > 16) game.shotSpeed = 16;
            game.strawberryPresent = false;
            game.weaponLevel = game.weaponLevel + 1;
            if (game.weaponLevel > 9) game.weaponLevel = 9;
            game.banner.Show(weaponLevelInfo(game.weaponLevel).name, Flash);
        }
    } else if (game.frameCounter % 2100 == 0) {
        // Frame 0 is a multiple too; with a strawberry still out at one multiple, the next chance
        // comes at the following one.
        game.strawberryPresent = true;
        game.strawberryX = game.random.next() % 280 + 100;
        game.strawberryY = game.random.next() % 208;
        placeSprite(game);
    }
}

} // namespace bw
