// The Areas: what each one loads and sets, and the timed story and ending sequences.
#pragma once

#include <span>

#include "game/game.h"

namespace bw {

// The play Areas are numbered 1 to kAreaCount; the Area after the last one is the closing
// scene.
constexpr int kAreaCount = 5;

constexpr bool isPlayArea(int areaNumber) {
    return areaNumber >= 1 && areaNumber <= kAreaCount;
}

// Everything one Area brings with it: what Area setup loads and sets, and the rules of play
// that differ from Area to Area.
struct AreaInfo {
    const char* title;
    Pic playerPicture;
    float playerSpeed;
    Pic bossPicture;
    int enemyCount;  // -1: keep the count the previous Area left
    int weaponLevel; // -1: keep the weapon level
    Pic enemyPictures[kEnemies];
    Pic enemyShotPictures[kEnemies];
    Pic playerShotPicture;
    Sound music;
    Pic background;
    bool darkText; // the Banner's messages in black instead of white

    // What one player shot takes from an enemy's hit points.
    int enemyDamage;
    // The boss's hit points when it enters.
    int bossHitPoints;
    // How many rows at the top of the boss's 256-row box let shots pass.
    int bossBoxTop;
    // The weapon launches at the quicker delay of its level (WeaponLevel::quickDelay).
    bool quickFire;
};

// Areas 1 to kAreaCount; any other number: the closing scene, which loads only its title,
// music and background (its heroes are its own, see loadArea) and keeps the rules of play
// for the shots still in flight when it begins.
const AreaInfo& areaInfo(int areaNumber);

// The closing scene's heroes, carried by the first enemy records: each one's picture and
// where it starts across the field.
struct Hero {
    Pic picture;
    float x;
};
std::span<const Hero> closingSceneHeroes();

// Dresses the play field for `areaNumber` (1 to kAreaCount, any other number: the closing
// scene).
void loadArea(Game& game, Media& media);
// The story lines before each Area's play, one frame of the timetable.
void storyStep(Game& game);
// The closing scene after the last Area: its characters, texts and credits, and the reset.
void endingStep(Game& game);

} // namespace bw
