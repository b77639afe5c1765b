// Presentation: the play-field frame with its drawing and head-up display, and the pause
// screen.
#pragma once

#include <span>

#include "game/game.h"

namespace bw {

// One play-field frame: the updates of the field in their order, then the drawing.
void playFieldFrame(Game& game, Media& media);
// The work of a frame on the pause screen.
void pauseFrame(Game& game, Media& media);

void scrollBackground(Game& game);
// Score text and Area title ready for drawing.
void prepareHud(Game& game);
void showScoreMilestones(Game& game);

// A score milestone: its message flashes while the score is less than 700 above it.
struct ScoreMilestone {
    int threshold;
    const char* text;
};
// The milestones, lowest first.
std::span<const ScoreMilestone> scoreMilestones();
// The play field's picture, back to front (the background and the strawberry, the enemies and
// the boss, the player and her shots, the HUD texts and life icons, the banner), with the
// rules that run between its layers: the game-over fall and the check for the Area's end.
void drawPlayField(Game& game, Media& media);

// Writes "Score: N" with the whole number into the game's score text.
void formatScore(Game& game);

// Shared pieces of the play-field and pause pictures.
void drawBackgroundAndStrawberry(Game& game, Media& media);
void drawEnemiesAndBoss(Game& game, Media& media);
void drawActor(Media& media, Actor& actor);
void drawPlayerShots(Game& game, Media& media);
void drawHudTexts(Game& game, Media& media);
void drawLifeIcons(Game& game, Media& media);

} // namespace bw
