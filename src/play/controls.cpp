// The player's keys: P pauses (and so does losing the keyboard focus), X fires, the arrows
// move inside the field.
#include "play/play.h"

namespace bw {

bool asksForPause(const Event& event) {
    return event.isKeyPress(Key::P) || event.kind == EventKind::FocusLost;
}

void handlePlayerControls(Game& game, Media& media) {
    if (asksForPause(game.frameEvent)) {
        game.previousState = game.gameState;
        game.gameState = Paused;
    }
    fireWeapon(game, media);

    Actor& player = game.player;
    const float speed = player.speed;
    if (game.held.up) {
        player.y = player.y - speed;
        if (player.y < 0) player.y = 0;
    }
    if (game.held.down) {
        player.y = player.y + speed;
        if (player.y > 211) player.y = 211;
    }
    if (game.held.left) {
        player.x = player.x - speed;
        if (player.x < 0) player.x = 0;
    }
    if (game.held.right) {
        player.x = player.x + speed;
        if (player.x > 611) player.x = 611;
    }
}

} // namespace bw
