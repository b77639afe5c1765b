// One pass of the main loop: count the frame (the pause screen stops the clock), take the
// frame's event, quit on the close request or Escape, and do the work of the current state.
#include "areas/areas.h"
#include "game/game.h"
#include "present/present.h"

namespace bw {

bool isActedOn(const Event& event) {
    return event.kind == EventKind::Close || event.isKeyPress(Key::Escape) ||
           event.isKeyPress(Key::Space) || event.isKeyPress(Key::P) ||
           event.kind == EventKind::FocusLost;
}

bool screenSaverWaits(const Game& game) {
    switch (game.gameState) {
    case Story:
    case Play:
    case WaveEnd:
    case BossFight:
    case AreaCleared:
    case GameOver:
    case Ending:
        return true;
    default: // the title screen (Restart leads to it) and the pause
        return false;
    }
}

void chooseStateAfterLoad(Game& game) {
    game.gameState = game.gameState == Restart ? Title : Story;
    game.frameCounter = 0;
    if (game.areaNumber > kAreaCount) game.gameState = Ending;
}

void runFrame(Game& game, Media& media, const FrameInput& input) {
    // A pass that begins on the pause screen neither counts nor remembers its state: every
    // timetable of the Area goes on after the pause from the frame where it stood.
    if (game.gameState != Paused) {
        game.frameCounter = game.frameCounter + 1;
        if (game.frameCounter > 36000) game.frameCounter = 0;
        game.previousState = game.gameState;
    }
    game.frameEvent = input.event;
    game.held = input.held;
    if (game.frameEvent.kind == EventKind::Close || game.frameEvent.isKeyPress(Key::Escape)) {
        game.windowOpen = false;
    }

    switch (game.gameState) {
    case Restart:
        mediaDrawSprite(media, game.titleSprite);
        loadArea(game, media);
        chooseStateAfterLoad(game);
        break;
    case AreaCleared:
        game.areaNumber = game.areaNumber + 1;
        loadArea(game, media);
        chooseStateAfterLoad(game);
        break;
    case Title:
        mediaDrawSprite(media, game.titleSprite);
        if (game.frameEvent.isKeyPress(Key::Space)) {
            game.frameCounter = 0;
            game.gameState = Story;
        }
        break;
    case Paused:
        pauseFrame(game, media);
        break;
    case Ending:
        endingStep(game);
        playFieldFrame(game, media);
        break;
    case Story:
        storyStep(game);
        playFieldFrame(game, media);
        break;
    case Play:
    case WaveEnd:
    case BossFight:
    case GameOver:
        playFieldFrame(game, media);
        break;
    default:
        break;
    }
}

} // namespace bw
