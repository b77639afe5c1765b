// What must hold after every frame, whatever the keys: the counters stay in their ranges,
// the state is one the game knows, and every position and speed is a finite number. The
// fuzz targets and the soak run check it after each frame they play.
#pragma once

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/game.h"

namespace bw::test {

// Checks a game's state read-only and puts the first fault it meets into words. Counters come
// first, then the two state numbers, then the floats of actors, shots, sprites and texts, so a
// frame that breaks several rules reports the earliest in that order. The state test is a list of
// names, so a state added to the game must be added here too or its frames are reported as broken.
inline bool isKnownState(int state) {
    switch (state) {
    case Title:
    case Restart:
    case Story:
    case Play:
    case WaveEnd:
    case BossFight:
    case AreaCleared:
    case GameOver:
    case Paused:
    case Ending:
        return true;
    default:
        return false;
    }
}

// Describes the first broken rule, or returns an empty string when all hold.
inline std::string brokenInvariant(const Game& g) {
    // Shared by the lambdas below, which return true when they have written a fault here. The ||
    // chains stop at the first true, so a later check cannot overwrite the message.
    char what[160];
    // Both ends are allowed: weaponLevel 9 passes, while 10 gives "weaponLevel is 10, outside
    // 0..9".
    auto range = [&](const char* name, int value, int low, int high) {
        if (value >= low && value <= high) return false;
        std::snprintf(what, sizeof what, "%s is %d, outside %d..%d", name, value, low, high);
        return true;
    };
    auto finite = [&](const char* name, int index, float value) {
        if (std::isfinite(value)) return false;
        std::snprintf(what, sizeof what, "%s %d is not a finite number (%g)", name, index,
                      static_cast<double>(value));
        return true;
    };
    // The message names the slot but not the field: a NaN in the speed of enemy 2 reads "enemy 2
    // is not a finite number (nan)".
    auto actor = [&](const char* name, int index, const Actor& a) {
        return finite(name, index, a.x) || finite(name, index, a.y) ||
               finite(name, index, a.speed) || finite(name, index, a.boxLeft) ||
               finite(name, index, a.boxTop) || finite(name, index, a.boxRight) ||
               finite(name, index, a.boxBottom) || finite(name, index, a.sprite.x) ||
               finite(name, index, a.sprite.y);
    };
    auto shot = [&](const char* name, int index, const Projectile& p) {
        return finite(name, index, p.x) || finite(name, index, p.y) || finite(name, index, p.vx) ||
               finite(name, index, p.vy) || finite(name, index, p.boxLeft) ||
               finite(name, index, p.boxTop) || finite(name, index, p.boxRight) ||
               finite(name, index, p.boxBottom) || finite(name, index, p.sprite.x) ||
               finite(name, index, p.sprite.y);
    };

    // Lives have no lower limit here, just the upper one of 3. enemyCount may equal kEnemies
    // because it is a count, not an index.
    if (range("frameCounter", g.frameCounter, 0, 36000) ||
        range("weaponLevel", g.weaponLevel, 0, 9) || range("shotSpeed", g.shotSpeed, 3, 16) ||
        range("lives", g.lives, std::numeric_limits<int>::min(), 3) ||
        range("enemyCount", g.enemyCount, 0, kEnemies)) {
        return what;
    }
    if (!isKnownState(g.gameState)) return "GameState is " + std::to_string(g.gameState);
    if (!isKnownState(g.previousState)) {
        return "the state before the pause is " + std::to_string(g.previousState);
    }
    if (actor("player", 0, g.player) || actor("boss", 0, g.boss)) return what;
    // Goes through all the slots, whatever enemyCount or a shot's live flag says, so unused slots
    // must hold finite numbers too.
    for (int i = 0; i < kEnemies; ++i) {
        if (actor("enemy", i, g.enemies[i]) || shot("enemy shot", i, g.enemyShots[i])) {
            return what;
        }
    }
    for (int i = 0; i < kPlayerShots; ++i) {
        if (shot("player shot", i, g.playerShots[i])) return what;
    }
    const Sprite* sprites[] = {&g.backgroundA, &g.backgroundB, &g.strawberrySprite, &g.titleSprite};
    for (int i = 0; i < 4; ++i) {
        if (finite("sprite", i, sprites[i]->x) || finite("sprite", i, sprites[i]->y)) {
            return what;
        }
    }
    // Kept in a local so that the pointer in the list below stays valid through the loop.
    const Text score = g.scoreText.drawable();
    const Text* texts[] = {&score, &g.areaTitleText, &g.banner.text};
    for (int i = 0; i < 3; ++i) {
        if (finite("text", i, texts[i]->x) || finite("text", i, texts[i]->y) ||
            finite("text scale", i, texts[i]->scale)) {
            return what;
        }
    }
    if (finite("banner width", 0, g.banner.width) || finite("score width", 0, g.scoreWidth)) {
        return what;
    }
    return {};
}

} // namespace bw::test
