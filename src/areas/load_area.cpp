// Area setup: gives the existing records the pictures and values of the Area named by
// areaNumber. It creates nothing.
#include "areas/areas.h"
#include "shell/sounds.h"

namespace bw {

namespace {

// The closing scene's four heroes, carried by the first four enemy records.
struct Hero {
    Pic picture;
    float x;
};
constexpr Hero kHeroes[4] = {
    {Pic::Ivette, 134}, {Pic::Othero, 44}, {Pic::Undine, 44}, {Pic::Anisse, 74}};

void loadPlayArea(Game& game, Media& media, const AreaInfo& area) {
    game.areaTitleText.string = area.title;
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
    const auto enemyShotSpeed = static_cast<float>(4 * game.shotSpeed);
    for (int j = 0; j < game.enemyCount; ++j) {
        game.enemyShots[j].Init(media, area.enemyShotPictures[j], 0, 0, enemyShotSpeed, 0);
    }
    musicSetBuffer(game, media, area.music);
    const auto shotSpeed = static_cast<float>(game.shotSpeed);
    for (auto& shot : game.playerShots)
        shot.Init(media, area.playerShotPicture, 0, 0, shotSpeed, 0);
    game.backgroundImage = area.background;
    game.backgroundSize = mediaLoadPicture(media, area.background);
}

void loadClosingScene(Game& game, Media& media) {
    game.areaTitleText.string = kClosingSceneTitle;
    game.enemyCount = 4;
    for (int j = 0; j < 4; ++j)
        game.enemies[j].LoadImage(media, kHeroes[j].picture);
    for (int j = 0; j < 4; ++j) {
        const int y = game.random.next() % 180 + 32;
        game.enemies[j].SetPosition(kHeroes[j].x, static_cast<float>(y));
    }
    musicSetBuffer(game, media, Sound::Whitefire);
    game.backgroundImage = Pic::Back01;
    game.backgroundSize = mediaLoadPicture(media, Pic::Back01);
}

} // namespace

void loadArea(Game& game, Media& media) {
    const bool playArea = game.areaNumber >= 1 && game.areaNumber <= 5;
    game.banner.darkText = playArea && areaInfo(game.areaNumber).darkText;
    game.lastHitFrame = 0;
    game.lives = 3;
    if (playArea) {
        loadPlayArea(game, media, areaInfo(game.areaNumber));
    } else {
        loadClosingScene(game, media);
    }
    game.strawberrySprite.show(game.strawberryImage, game.strawberrySize);
    for (int k = 0; k < kLifeIcons; ++k) {
        game.lifeIcons[k].show(game.iconImage, game.iconSize);
        game.lifeIcons[k].setPosition(static_cast<float>(6 + 16 * k), 6);
    }
    game.player.SetPosition(40, 128);
    musicSetLoop(game, media, true);
    musicSetVolume(game, media, 40);
    musicPlay(game, media);
    game.backgroundA.show(game.backgroundImage, game.backgroundSize);
    game.backgroundB.show(game.backgroundImage, game.backgroundSize);
}

} // namespace bw
