#include "autoplay.h"

#include <cmath>

namespace bw::test {

namespace {

constexpr int kLookahead = 90; // frames of enemy-shot flight the player looks ahead

// Would enemy shot `shot` touch the player if the player moved `dir` (-1 up, 0 stay,
// +1 down) in every frame from now on? Positions are followed frame by frame as the game
// moves them: the shot moves and is tested before the player moves.
bool shotWouldHit(const Projectile& shot, const Actor& player, int dir, int horizon) {
    double sx = shot.x;
    double sy = shot.y - 120;
    double px = player.x;
    double py = player.y;
    const double margin = 3;
    for (int k = 1; k <= horizon; ++k) {
        sx += shot.vx;
        sy += shot.vy;
        if (sx < -8 || sy < -8 || sx > 640 || sy > 240) return false;
        if (sx <= px + 31 + margin && sx + 8 >= px - margin && sy <= py + 31 + margin &&
            sy + 8 >= py - margin) {
            return true;
        }
        py += dir * player.speed;
        if (py < 0) py = 0;
        if (py > 211) py = 211;
    }
    return false;
}

int dangerCount(const Game& game, int dir) {
    int danger = 0;
    for (int j = 0; j < game.enemyCount; ++j) {
        const Projectile& shot = game.enemyShots[j];
        if (!shot.live) continue;
        if (game.enemies[j].alive && shotWouldHit(shot, game.player, dir, kLookahead)) ++danger;
    }
    return danger;
}

} // namespace

AutoplayChoice autoplayChoose(const Game& game) {
    AutoplayChoice choice;
    if (game.gameState == Title) {
        choice.event = Event{EventKind::KeyPress, Key::Space};
        return choice;
    }
    const Actor& player = game.player;
    choice.held.fire = true;

    // Where the player would like to be.
    float targetX = 150;
    float targetY = 104;
    if (game.strawberryPresent && game.gameState == Play) {
        targetX = static_cast<float>(game.strawberryX);
        targetY = static_cast<float>(game.strawberryY);
    } else if (game.boss.alive && !game.boss.falling) {
        // Level with the boss's body; in the grotto only its lower part can be hit.
        targetY = game.areaNumber == 3 ? 170 : 104;
        targetX = game.boss.x > 500 ? 300 : 150;
    }

    // Vertical: the safest direction, and among equally safe ones the one towards the target.
    int best = 0;
    int bestDanger = dangerCount(game, 0);
    const int preferred = player.y + 2 < targetY ? 1 : (player.y - 2 > targetY ? -1 : 0);
    if (bestDanger > 0 || preferred != 0) {
        const int order[3] = {preferred, preferred == 0 ? 1 : -preferred, preferred == 0 ? -1 : 0};
        best = order[0];
        bestDanger = dangerCount(game, order[0]);
        for (int i = 1; i < 3; ++i) {
            const int danger = dangerCount(game, order[i]);
            if (danger < bestDanger) {
                best = order[i];
                bestDanger = danger;
            }
        }
    }
    choice.held.up = best < 0;
    choice.held.down = best > 0;

    // Horizontal: towards the target.
    if (player.x + 2 < targetX) choice.held.right = true;
    if (player.x - 2 > targetX) choice.held.left = true;
    return choice;
}

AutoplayResult autoplayWholeGame(Game& game, Media& media, long long frameLimit,
                                 const std::function<void(long long frame)>& afterFrame) {
    AutoplayResult result;
    int previousState = game.gameState;
    int previousLives = game.lives;
    for (; result.frames < frameLimit; ++result.frames) {
        const AutoplayChoice choice = autoplayChoose(game);
        const int area = game.areaNumber;
        runFrame(game, media, FrameInput{choice.event, choice.held});
        if (afterFrame) afterFrame(result.frames + 1);
        const int state = game.gameState;
        if (area >= 1 && area <= 5 && game.lives < previousLives && state != Restart) {
            result.livesLost[area] += previousLives - game.lives;
        }
        previousLives = game.lives;
        if (state == AreaCleared && previousState != AreaCleared) ++result.areasCleared;
        if (state == GameOver && previousState != GameOver) ++result.gameOvers;
        if (state == Ending && !result.reachedEnding) {
            result.reachedEnding = true;
            result.scoreAtEnding = game.score;
        }
        if (result.reachedEnding && state == Title) {
            result.backAtTitle = true;
            ++result.frames;
            break;
        }
        previousState = state;
    }
    return result;
}

} // namespace bw::test
