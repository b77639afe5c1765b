// The five Areas, and the closing scene after them.
#include "areas/areas.h"

namespace bw {

namespace {

constexpr Pic N = Pic::None;

// An enemy shot takes its picture together with the enemy of the same index. One shot fells
// an enemy of 1000 hit points in Area 1 and takes two in the others; the boss needs a
// hundred hits (10 hit points each) per Area number.
const AreaInfo kAreas[kAreaCount] = {
    {
        .title = "Area 1 - Forest Gate\nGuide Ivette to the Gate to signal her friends.",
        .playerPicture = Pic::Ivette,
        .playerSpeed = 1.6f,
        .bossPicture = Pic::PhBoss,
        .enemyCount = 2,
        .weaponLevel = -1,
        .enemyPictures = {Pic::MeanGreen, Pic::MeanGreen, N, N, N, N},
        .enemyShotPictures = {Pic::BadBolt, Pic::BadBolt, N, N, N, N},
        .playerShotPicture = Pic::Bolt,
        .music = Sound::Poppy,
        .background = Pic::Back01,
        .darkText = false,
        .enemyDamage = 1000,
        .bossHitPoints = 1000,
        .bossBoxTop = 0,
        .quickFire = false,
    },
    {
        .title = "Area 2 - Whitefire Falls\nGuide Anisse to the Fortress and secure it.",
        .playerPicture = Pic::Anisse,
        .playerSpeed = 1.3f,
        .bossPicture = Pic::Yetti,
        .enemyCount = -1,
        .weaponLevel = 3,
        .enemyPictures = {Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff,
                          Pic::SnoPuff},
        .enemyShotPictures = {Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt,
                              Pic::SnoBolt},
        .playerShotPicture = Pic::Dirk,
        .music = Sound::Whitefire,
        .background = Pic::Back02,
        .darkText = true,
        .enemyDamage = 900,
        .bossHitPoints = 2000,
        .bossBoxTop = 0,
        .quickFire = false,
    },
    {
        .title = "Area 3 - Grotto of Dreams\nHelp Othero find his key to the Fortress.",
        .playerPicture = Pic::Othero,
        .playerSpeed = 2.6f,
        .bossPicture = Pic::SlimeBoss,
        .enemyCount = 4,
        .weaponLevel = 6,
        .enemyPictures = {Pic::GlowBat, Pic::GlowBat, Pic::JackOLan, Pic::JackOLan, N, N},
        .enemyShotPictures = {Pic::EnergyBall, Pic::EnergyBall, Pic::JackBolt, Pic::JackBolt, N, N},
        .playerShotPicture = Pic::EnergyBall,
        .music = Sound::Poppy,
        .background = Pic::Back03,
        .darkText = false,
        .enemyDamage = 800,
        .bossHitPoints = 3000,
        .bossBoxTop = 123, // the slime's upper part lets shots through
        .quickFire = false,
    },
    {
        .title = "Area 4 - Illusive Gate\nIvette must open the Gate and free the merfolk.",
        .playerPicture = Pic::Ivette,
        .playerSpeed = 1.6f,
        .bossPicture = Pic::Pendleton,
        .enemyCount = -1,
        .weaponLevel = 0,
        .enemyPictures = {Pic::GearSpider, Pic::GearSpider, Pic::GearSpider, Pic::GearSpider,
                          Pic::GearSpider, Pic::GearSpider},
        .enemyShotPictures = {Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt,
                              Pic::SnoBolt},
        .playerShotPicture = Pic::Bolt,
        .music = Sound::Whitefire,
        .background = Pic::Back04,
        .darkText = false,
        .enemyDamage = 700,
        .bossHitPoints = 4000,
        .bossBoxTop = 0,
        .quickFire = true,
    },
    {
        .title = "Area 5 - Delilah's Spring\nHelp Undine find the barrier scroll.",
        .playerPicture = Pic::Undine,
        .playerSpeed = 3.3f,
        .bossPicture = Pic::Monolith,
        .enemyCount = 5,
        .weaponLevel = 9,
        .enemyPictures = {Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, N},
        .enemyShotPictures = {Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, N},
        .playerShotPicture = Pic::Bubble,
        .music = Sound::Boss,
        .background = Pic::Back05,
        .darkText = false,
        .enemyDamage = 600,
        .bossHitPoints = 5000,
        .bossBoxTop = 0,
        .quickFire = false,
    },
};

// The closing scene loads no player, boss, enemy or shot pictures of its own. Player shots
// still in flight from the last Area go on hitting the heroes, at one step of damage less
// than there. Its boss values follow on from Area 5, though the scene ends long before a
// boss could enter.
const AreaInfo kClosingScene = {
    .title = "The atomie lands are safe again!",
    .playerPicture = N,
    .playerSpeed = 0,
    .bossPicture = N,
    .enemyCount = -1,
    .weaponLevel = -1,
    .enemyPictures = {N, N, N, N, N, N},
    .enemyShotPictures = {N, N, N, N, N, N},
    .playerShotPicture = N,
    .music = Sound::Whitefire,
    .background = Pic::Back01,
    .darkText = false,
    .enemyDamage = 500,
    .bossHitPoints = 6000,
    .bossBoxTop = 0,
    .quickFire = false,
};

} // namespace

const AreaInfo& areaInfo(int areaNumber) {
    return isPlayArea(areaNumber) ? kAreas[areaNumber - 1] : kClosingScene;
}

} // namespace bw
