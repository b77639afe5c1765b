// The Areas: what each one loads and sets, and the timed story and ending sequences.
#pragma once

#include "shell/game.h"

namespace bw {

// Everything one play Area brings with it.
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
    bool darkText;
};

// Areas 1 to 5.
const AreaInfo& areaInfo(int areaNumber);
extern const char* const kClosingSceneTitle;

// Dresses the play field for `areaNumber` (1 to 5, any other number: the closing scene).
void loadArea(Game& game, Media& media);
// The story lines before each Area's play, one frame of the timetable.
void storyStep(Game& game);
// The closing scene after Area 5: its characters, texts and credits, and the reset.
void endingStep(Game& game);

} // namespace bw
