// The whole game in one place: the loop variables, every record and every game value.
// A frame is a function of this state and the frame's input (runFrame), so a test can
// build as many games as it likes and a recorded script replays a run exactly.
#pragma once

#include <array>

#include "game/game_state.h"
#include "game/random.h"
#include "media/media.h"
#include "objects/actor.h"
#include "objects/banner.h"
#include "objects/projectile.h"

namespace bw {

constexpr int kStreams = 5;
constexpr int kSlots = 128;
constexpr int kPlayerShots = kStreams * kSlots;
constexpr int kEnemies = 6;
constexpr int kLifeIcons = 9;

// The score display. It holds its own characters, so that a copied Game shows its own score
// and nothing in a Game points back into it.
struct ScoreText {
    Font font = Font::None;
    Color color{};
    float x = 0;
    float y = 0;
    // Holds any int in full ("Score: -2147483648" is 18 characters).
    char string[32] = "Score :";

    // The text to draw, pointing at this record's characters; made afresh for each draw.
    Text drawable() const {
        return {
            .id = TextId::Score, .font = font, .string = string, .x = x, .y = y, .color = color};
    }
};

struct Game {
    Random random{};

    // Loop variables.
    bool windowOpen = true;
    int gameState = Restart;
    int previousState = Restart;
    int frameCounter = 0;
    int areaNumber = 1;
    Event frameEvent{};
    HeldKeys held{};

    // Game values.
    int lives = 3;
    int score = 0;
    int lastHitFrame = 0;
    int weaponLevel = 0;
    int shotSpeed = 3;
    int fireDelay = 16;
    int fireTimer = 0;
    int shotIndex = 0;
    int enemyCount = 0;
    int scrollOffset = 0;
    bool strawberryPresent = false;
    int strawberryX = 0;
    int strawberryY = 0;

    // Pictures that are not inside a record, and the sprites that show them.
    Pic backgroundImage = Pic::None;
    Size backgroundSize{};
    Sprite backgroundA{};
    Sprite backgroundB{};
    Pic strawberryImage = Pic::None;
    Size strawberrySize{};
    Sprite strawberrySprite{};
    Pic iconImage = Pic::None;
    Size iconSize{};
    std::array<Sprite, kLifeIcons> lifeIcons{};
    Sprite titleSprite{};

    // Texts.
    ScoreText scoreText{};
    // The score the string was last written for, and the laid-out width of that string:
    // both are worked out again only when the score changes.
    bool scoreStringFormatted = false;
    int scoreStringScore = 0;
    bool scoreWidthMeasured = false;
    float scoreWidth = 0;
    Text areaTitleText{.id = TextId::AreaTitle};
    Banner banner{};

    Music music{};

    // Shots and creatures.
    std::array<Projectile, kEnemies> enemyShots{};
    std::array<Projectile, kPlayerShots> playerShots{};
    Actor player{};
    Actor boss{};
    std::array<Actor, kEnemies> enemies{};

    // The play updates of a frame run while the player character is in play.
    bool playFieldActive() const { return player.alive; }
    Projectile& playerShot(int stream, int slot) { return playerShots[stream * kSlots + slot]; }
};

// Start-up: creates the window (the media layer has opened it) and gives every object
// and variable its first value.
void startUp(Game& game, Media& media);
// The reset after a lost game and at the end of the closing scene: score, lives and weapon
// level as at start-up, the boss gone, the message cleared, and back through Restart to the
// title screen with Area `areaNumber` next (the lost Area again, or the first).
void resetGame(Game& game, int areaNumber);
// Shutdown: stops the music.
void shutDown(Game& game, Media& media);
// One pass of the main loop, up to (not including) presenting the picture.
void runFrame(Game& game, Media& media, const FrameInput& input);
// The end of every Area load: picks the next state and restarts the frame counter.
void chooseStateAfterLoad(Game& game);

// Whether the desktop's screen saver should wait: while the story, the play, the game over or
// the closing scene run (someone is watching). On the title screen and in the pause it may
// start.
bool screenSaverWaits(const Game& game);

// Which window events the game acts on: the close request, key presses of Escape, Space
// and P, and the loss of the keyboard focus. Every other event is taken from the queue and
// dropped.
bool isActedOn(const Event& event);

} // namespace bw
