// The head-up display: the score, the Area title, the life icons and the score
// milestones.
#include <algorithm>
#include <cstdio>

#include "present/present.h"

namespace bw {

namespace {

// The score text ends at the latest here, a few pixels inside the window.
constexpr float kScoreRightEdge = 634.0f;

constexpr ScoreMilestone kMilestones[] = {
    {.threshold = 20000, .text = "20K!"},
    {.threshold = 50000, .text = "50K!"},
    {.threshold = 100000, .text = "100K!!"},
    {.threshold = 150000, .text = "150K!!"},
    {.threshold = 200000, .text = "200K!!"},
    {.threshold = 250000, .text = "250K!!"},
    {.threshold = 500000, .text = "500K!! AWESOME!"},
    {.threshold = 750000, .text = "750K!! AWESOME!"},
    {.threshold = 1000000, .text = "1 MILLION!!! RIGHTEOUS!"},
    {.threshold = 1100000, .text = "1100K!! OUTRAGEOUS!"},
    {.threshold = 1150000, .text = "1150K!! OUTRAGEOUS!"},
    {.threshold = 1200000, .text = "1200K!! OUTRAGEOUS!"},
    {.threshold = 1250000, .text = "1.25M!! OUTRAGEOUS!"},
    {.threshold = 1500000, .text = "1.5M!! OUTRAGEOUS!"},
    {.threshold = 1750000, .text = "1.75M!! OUTRAGEOUS!"},
    {.threshold = 2000000, .text = "TWO MILLION!!! RIGHTEOUS!"},
};

} // namespace

void formatScore(Game& game) {
    if (game.scoreStringFormatted && game.scoreStringScore == game.score) return;
    std::snprintf(game.scoreText.string, sizeof game.scoreText.string, "Score: %i", game.score);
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

std::span<const ScoreMilestone> scoreMilestones() {
    return kMilestones;
}

void showScoreMilestones(Game& game) {
    for (const ScoreMilestone& row : kMilestones) {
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
    mediaDrawText(media, game.scoreText.drawable());
}

void drawLifeIcons(Game& game, Media& media) {
    for (int k = 0; k < game.lives && k < kLifeIcons; ++k)
        mediaDrawSprite(media, game.lifeIcons[k]);
}

} // namespace bw
