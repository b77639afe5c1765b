// Play: everything that moves, shoots, hits and scores on the play field.
#pragma once

#include "game/game.h"

namespace bw {

// The player's keys in a play-field frame: pause, fire, then the arrows.
void handlePlayerControls(Game& game, Media& media);
// What pauses a play-field frame: a key press of P, or the loss of the keyboard focus (keys
// typed elsewhere no longer reach the game). Only P resumes.
bool asksForPause(const Event& event);
// The fire key: launches shots in the pattern of the weapon level, at its rhythm.
void fireWeapon(Game& game, Media& media);
// The strawberry: removal outside play, spawn every 2100 frames, pickup.
void updateStrawberry(Game& game, Media& media);
// The early enemy pass: flight, entries with their aimed shots, enemy shots against the player.
void advanceEnemies(Game& game, Media& media);
// The late enemy pass: flight, or tumbling out once beaten.
void driftEnemies(Game& game);
// Enemy shot j against the player character.
void testEnemyShotHit(Game& game, Media& media, int j);
// Every live player shot moves one step and is tested against the boss and the enemies.
void updatePlayerShots(Game& game);
// The Area's timetable towards the boss, the boss's entry, defeat and motion.
void updateBoss(Game& game, Media& media);
// Clears playFieldActive once the last life is gone.
void testLives(Game& game);
// Game over by lives or by the boss passing the left edge; Area cleared by the fallen boss.
void checkAreaEnd(Game& game, Media& media);
// The player character dropping out of the window after a lost game, and the reset.
void updateGameOverFall(Game& game);

// One row of a firing pattern: which stream, how far below the player, which velocity.
struct ShotPattern {
    int stream;
    int dy;
    float vx;
    float vy;
};

// One weapon level: the name announced when a pickup reaches it, its launch delay (and the
// quicker one of the Areas that fire quickly, AreaInfo::quickFire), its index step and the
// shots of a launch. Levels 2 and 3 have three patterns, chosen by slot index mod 3.
struct WeaponLevel {
    const char* name;
    int fireDelay;
    int quickFireDelay;
    int indexStep;
    int patternCount; // 1, or 3 for the levels that turn with the slot index
    int shotsPerPattern;
    const ShotPattern* shots; // patternCount * shotsPerPattern rows
};

// Levels 0 to 9 (a level outside them: the nearest).
const WeaponLevel& weaponLevelInfo(int level);

} // namespace bw
