// The head-up display: the score, the Area title, the life icons and the score
// milestones.
#include <algorithm>
#include <cstdio>

#include "present/present.h"

namespace bw {

namespace {

// The score text ends at the latest here, a few pixels inside the window.
constexpr float kScoreRightEdge = 634.0f;

struct Milestone {
    int threshold;
    const char* text;
};

constexpr Milestone kMilestones[] = {
    {20000, "20K!"},
    {50000, "50K!"},
    {100000, "100K!!"},
    {150000, "150K!!"},
    {200000, "200K!!"},
    {250000, "250K!!"},
    {500000, "500K!! AWESOME!"},
    {750000, "750K!! AWESOME!"},
    {1000000, "1 MILLION!!! RIGHTEOUS!"},
    {1100000, "1100K!! OUTRAGEOUS!"},
    {1150000, "1150K!! OUTRAGEOUS!"},
    {1200000, "1200K!! OUTRAGEOUS!"},
    {1250000, "1.25M!! OUTRAGEOUS!"},
    {1500000, "1.5M!! OUTRAGEOUS!"},
    {1750000, "1.75M!! OUTRAGEOUS!"},
    {2000000, "TWO MILLION!!! RIGHTEOUS!"},
};

} // namespace

void formatScore(Game& game) {
    game.scoreText.string = game.scoreString;
    if (game.scoreStringFormatted && game.scoreStringScore == game.score) return;
    // The buffer holds any int in full ("Score: -2147483648" is 18 characters).
    std::snprintf(game.scoreString, sizeof game.scoreString, "Score: %i", game.score);
    game.scoreStringFormatted = true;
    game.scoreStringScore = game.score;
    game.scoreWidthMeasured = false;
}

void prepareHud(Game& game) {
    game.scoreText.color = Color{200, 240, 0, 255};
    formatScore(game);
    game.areaTitleText.scale = 0.5f;
    game.areaTitleText.font = Font::Game;
    game.areaTitleText.x = 6;
    game.areaTitleText.y = 30;
}

void showScoreMilestones(Game& game) {
    for (const Milestone& row : kMilestones) {
        const auto above = static_cast<unsigned>(game.score) - static_cast<unsigned>(row.threshold);
        if (above <= 699u) game.banner.Show(row.text, Flash);
    }
}

void drawHudTexts(Game& game, Media& media) {
    // The score stands at (400, 6); a score too long for the space to the right edge
    // (seven digits and more) moves left just enough to be shown whole.
    if (!game.scoreWidthMeasured) {
        game.scoreWidth = mediaTextWidth(media, game.scoreText.font, game.scoreText.string);
        game.scoreWidthMeasured = true;
    }
    game.scoreText.x = std::min(400.0f, kScoreRightEdge - game.scoreWidth);
    game.scoreText.y = 6;
    mediaDrawText(media, game.areaTitleText);
    mediaDrawText(media, game.scoreText);
}

void drawLifeIcons(Game& game, Media& media) {
    for (int k = 0; k < game.lives && k < kLifeIcons; ++k)
        mediaDrawSprite(media, game.lifeIcons[k]);
}

} // namespace bw
