// Area setup: gives the existing records the pictures and values of the Area named by
// areaNumber. It creates nothing.
#include <iterator>

#include "areas/areas.h"
#include "game/sounds.h"

namespace bw {

namespace {

// The closing scene's four heroes.
constexpr Hero kHeroes[] = {
    {.picture = Pic::Ivette, .x = 134},
    {.picture = Pic::Othero, .x = 44},
    {.picture = Pic::Undine, .x = 44},
    {.picture = Pic::Anisse, .x = 74},
};
constexpr int kHeroCount = static_cast<int>(std::size(kHeroes));
// The heroes are written into the enemy records from index 0, so a longer list than kEnemies would
// run past the array; this stops the build instead.
static_assert(kHeroCount <= kEnemies);

void loadPlayArea(Game& game, Media& media, const AreaInfo& area) {
    game.areaTitleText.string = area.title;
    // Settled before the loops below, which use it as their bound. Area 1 sets 2, so its four None
    // entries are never loaded. Areas 2 and 4 keep the old count and therefore fill all six
    // entries.
    if (area.enemyCount >= 0) game.enemyCount = area.enemyCount;
    if (area.weaponLevel >= 0) game.weaponLevel = area.weaponLevel;
    game.strawberryImage = Pic::PowerUp;
    game.strawberrySize = mediaLoadPicture(media, Pic::PowerUp);
    game.iconImage = Pic::IvyLivy;
    game.iconSize = mediaLoadPicture(media, Pic::IvyLivy);
    game.player.LoadImage(media, area.playerPicture);
    game.player.speed = area.playerSpeed;
    game.boss.LoadImage(media, area.bossPicture);
    for (int j = 0; j < game.enemyCount; ++j)
        game.enemies[j].LoadImage(media, area.enemyPictures[j]);
    // Enemy shots get four times the speed of player shots: a shotSpeed of 5 would give 20 against
    // 5.
    const auto enemyShotSpeed = static_cast<float>(4 * game.shotSpeed);
    for (int j = 0; j < game.enemyCount; ++j) {
        game.enemyShots[j].Init(media, area.enemyShotPictures[j], 0, 0, enemyShotSpeed, 0);
    }
    musicSetBuffer(game, media, area.music);
    const auto shotSpeed = static_cast<float>(game.shotSpeed);
    // The closing scene has no such loop, which is why shots in flight carry on into it.
    for (auto& shot : game.playerShots)
        shot.Init(media, area.playerShotPicture, 0, 0, shotSpeed, 0);
    game.backgroundImage = area.background;
    game.backgroundSize = mediaLoadPicture(media, area.background);
}

void loadClosingScene(Game& game, Media& media, const AreaInfo& scene) {
    game.areaTitleText.string = scene.title;
    game.enemyCount = kHeroCount;
    for (int j = 0; j < kHeroCount; ++j)
        game.enemies[j].LoadImage(media, kHeroes[j].picture);
    for (int j = 0; j < kHeroCount; ++j) {
        // A non-negative draw gives a row from 32 to 211. Othero and Undine share x 44, so only
        // this row sets them apart at the start.
        const int y = game.random.next() % 180 + 32;
        game.enemies[j].SetPosition(kHeroes[j].x, static_cast<float>(y));
    }
    musicSetBuffer(game, media, scene.music);
    game.backgroundImage = scene.background;
    game.backgroundSize = mediaLoadPicture(media, scene.background);
}

} // namespace

std::span<const Hero> closingSceneHeroes() {
    return kHeroes;
}

// The caller sets game.areaNumber first; it picks both the data and the branch below.
void loadArea(Game& game, Media& media) {
    const AreaInfo& area = areaInfo(game.areaNumber);
    game.banner.darkText = area.darkText;
    game.lastHitFrame = 0;
    game.lives = 3;
    if (isPlayArea(game.areaNumber)) {
        loadPlayArea(game, media, area);
    } else {
        loadClosingScene(game, media, area);
    }
    // The closing scene sets neither the strawberry nor the icon picture, so there these calls
    // show what the last Area left.
    game.strawberrySprite.show(game.strawberryImage, game.strawberrySize);
    for (int k = 0; k < kLifeIcons; ++k) {
        game.lifeIcons[k].show(game.iconImage, game.iconSize);
        game.lifeIcons[k].setPosition(static_cast<float>(6 + 16 * k), 6);
    }
    game.player.SetPosition(40, 128);
    // Both branches have already set the music buffer, so loop and volume apply to the new track
    // before it plays.
    musicSetLoop(game, media, true);
    musicSetVolume(game, media, 40);
    musicPlay(game, media);
    game.backgroundA.show(game.backgroundImage, game.backgroundSize);
    game.backgroundB.show(game.backgroundImage, game.backgroundSize);
}

} // namespace bw
