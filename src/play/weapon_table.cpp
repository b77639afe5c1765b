// The ten weapon levels: rhythm, slot step and firing patterns.
#include "play/play.h"

namespace bw {

namespace {

constexpr ShotPattern kLevel0[] = {{0, 11, 4.5f, 0.0f}};
constexpr ShotPattern kLevel1[] = {
    {0, 11, 4.92f, -0.87f}, {1, 11, 5.0f, 0.0f}, {2, 11, 4.92f, 0.87f}};
// Turns from upward through straight ahead to downward, by slot index mod 3.
constexpr ShotPattern kLevel2[] = {
    {0, 11, 4.7f, -1.71f},  {1, 11, 4.92f, -0.87f}, {2, 11, 5.0f, 0.0f},
    {0, 11, 4.92f, -0.87f}, {1, 11, 5.0f, 0.0f},    {2, 11, 4.92f, 0.87f},
    {0, 11, 5.0f, 0.0f},    {1, 11, 4.92f, 0.87f},  {2, 11, 4.7f, 1.71f}};
// Top, middle and bottom of the player in turn, by slot index mod 3.
constexpr ShotPattern kLevel3[] = {{0, 1, 8.0f, 1.0f}, {0, 11, 8.0f, 0.0f}, {0, 21, 8.0f, -1.0f}};
constexpr ShotPattern kLevel4[] = {
    {0, 1, 7.0f, 0.0f}, {1, 1, 7.1f, 0.0f}, {2, 21, 7.0f, 0.0f}, {3, 21, 7.1f, 0.0f}};
constexpr ShotPattern kLevel5[] = {
    {0, -9, 10.0f, -0.25f}, {1, 11, 10.0f, 0.0f}, {2, 31, 10.0f, 0.25f}};
constexpr ShotPattern kLevel6[] = {{0, 11, 5.1f, -0.1f},
                                   {1, 11, 5.05f, -0.05f},
                                   {2, 11, 5.0f, 0.0f},
                                   {3, 11, 4.95f, 0.05f},
                                   {4, 11, 4.9f, 0.1f}};
constexpr ShotPattern kLevel7And8[] = {{0, 11, 5.1f, -0.05f},
                                       {1, 11, 5.05f, 0.05f},
                                       {2, 11, 5.0f, 0.0f},
                                       {3, 11, 4.95f, -0.05f},
                                       {4, 11, 4.9f, 0.05f}};
constexpr ShotPattern kLevel9[] = {{0, 9, 1.0f, 0.75f},
                                   {1, 10, 1.37f, 0.5f},
                                   {2, 11, 1.5f, 0.0f},
                                   {3, 12, 1.37f, -0.5f},
                                   {4, 13, 1.0f, -0.75f}};

constexpr WeaponLevel kLevels[10] = {
    {14, 5, 1, 1, 1, kLevel0}, {13, 5, 1, 1, 3, kLevel1},    {10, 4, 1, 3, 3, kLevel2},
    {2, 2, 1, 3, 1, kLevel3},  {8, 8, 2, 1, 4, kLevel4},     {6, 6, 2, 1, 3, kLevel5},
    {8, 8, 2, 1, 5, kLevel6},  {4, 4, 2, 1, 5, kLevel7And8}, {2, 2, 2, 1, 5, kLevel7And8},
    {4, 4, 2, 1, 5, kLevel9},
};

} // namespace

const char* const kWeaponNames[10] = {
    "",
    "TRIPLE-SHOT!!",
    "ARROW-SPRAY!!",
    "DAGGER DANCE!!!",
    "DOUBLE-DARE!!!",
    "TRIPLE-THREAT!!!",
    "WAVE-SPREAD!!!",
    "WAVE-SPREAD DELTA!!!",
    "DEADLY WAVE!!!",
    "BUBBLE-WEB!!!",
};

const WeaponLevel& weaponLevelInfo(int level) {
    if (level < 0) level = 0;
    if (level > 9) level = 9;
    return kLevels[level];
}

} // namespace bw
