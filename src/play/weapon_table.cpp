// The ten weapon levels: rhythm, slot step and firing patterns.
#include "play/play.h"

namespace bw {

namespace {

// fireWeapon adds dy to the player's y and starts each shot 31 pixels right of the player's x.
// Every pattern needs a row for stream 0, because that stream alone tells fireWeapon whether a
// slot is busy.
constexpr ShotPattern kLevel0[] = {
    {.stream = 0, .dy = 11, .vx = 4.5f, .vy = 0.0f},
};
// A fan from one point: the outer shots leave about 10 degrees up and down, with vx trimmed to
// 4.92 so that all three fly at a speed of about 5. Negative vy is upward.
constexpr ShotPattern kLevel1[] = {
    {.stream = 0, .dy = 11, .vx = 4.92f, .vy = -0.87f},
    {.stream = 1, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 2, .dy = 11, .vx = 4.92f, .vy = 0.87f},
};
// Turns from upward through straight ahead to downward, by slot index mod 3.
constexpr ShotPattern kLevel2[] = {
    {.stream = 0, .dy = 11, .vx = 4.7f, .vy = -1.71f},
    {.stream = 1, .dy = 11, .vx = 4.92f, .vy = -0.87f},
    {.stream = 2, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 0, .dy = 11, .vx = 4.92f, .vy = -0.87f},
    {.stream = 1, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 2, .dy = 11, .vx = 4.92f, .vy = 0.87f},
    {.stream = 0, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 1, .dy = 11, .vx = 4.92f, .vy = 0.87f},
    {.stream = 2, .dy = 11, .vx = 4.7f, .vy = 1.71f},
};
// Top, middle and bottom of the player in turn, by slot index mod 3.
constexpr ShotPattern kLevel3[] = {
    {.stream = 0, .dy = 1, .vx = 8.0f, .vy = 1.0f},
    {.stream = 0, .dy = 11, .vx = 8.0f, .vy = 0.0f},
    {.stream = 0, .dy = 21, .vx = 8.0f, .vy = -1.0f},
};
// Two level pairs, one near the player's top and one 20 pixels lower. The shots of a pair start on
// the same spot, and the one at 7.1 slowly draws ahead of the one at 7.0.
constexpr ShotPattern kLevel4[] = {
    {.stream = 0, .dy = 1, .vx = 7.0f, .vy = 0.0f},
    {.stream = 1, .dy = 1, .vx = 7.1f, .vy = 0.0f},
    {.stream = 2, .dy = 21, .vx = 7.0f, .vy = 0.0f},
    {.stream = 3, .dy = 21, .vx = 7.1f, .vy = 0.0f},
};
// The outer shots start 20 pixels above and below the middle one and drift further apart, whereas
// those of level 3 converge.
constexpr ShotPattern kLevel5[] = {
    {.stream = 0, .dy = -9, .vx = 10.0f, .vy = -0.25f},
    {.stream = 1, .dy = 11, .vx = 10.0f, .vy = 0.0f},
    {.stream = 2, .dy = 31, .vx = 10.0f, .vy = 0.25f},
};
// All five start together. From stream to stream vx drops by 0.05 as vy rises by 0.05, so they
// spread into a slanting line with the upper shots in front.
constexpr ShotPattern kLevel6[] = {
    {.stream = 0, .dy = 11, .vx = 5.1f, .vy = -0.1f},
    {.stream = 1, .dy = 11, .vx = 5.05f, .vy = -0.05f},
    {.stream = 2, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 3, .dy = 11, .vx = 4.95f, .vy = 0.05f},
    {.stream = 4, .dy = 11, .vx = 4.9f, .vy = 0.1f},
};
// Same vx steps as level 6, but vy alternates, so the five shots follow three paths: streams 0 and
// 3 rise, 1 and 4 sink, 2 flies level. Levels 7 and 8 share these rows and differ in name and
// delay, so an edit here changes both.
constexpr ShotPattern kLevel7And8[] = {
    {.stream = 0, .dy = 11, .vx = 5.1f, .vy = -0.05f},
    {.stream = 1, .dy = 11, .vx = 5.05f, .vy = 0.05f},
    {.stream = 2, .dy = 11, .vx = 5.0f, .vy = 0.0f},
    {.stream = 3, .dy = 11, .vx = 4.95f, .vy = -0.05f},
    {.stream = 4, .dy = 11, .vx = 4.9f, .vy = 0.05f},
};
// The paths cross: the shots that start highest head down and the lowest head up. The outer ones
// are the slowest, at a speed of 1.25 against 1.5 in the middle.
constexpr ShotPattern kLevel9[] = {
    {.stream = 0, .dy = 9, .vx = 1.0f, .vy = 0.75f},
    {.stream = 1, .dy = 10, .vx = 1.37f, .vy = 0.5f},
    {.stream = 2, .dy = 11, .vx = 1.5f, .vy = 0.0f},
    {.stream = 3, .dy = 12, .vx = 1.37f, .vy = -0.5f},
    {.stream = 4, .dy = 13, .vx = 1.0f, .vy = -0.75f},
};

// Level 0 has no name: it is never reached by a pickup.
constexpr WeaponLevel kLevels[10] = {
    {.name = "",
     .fireDelay = 14,
     .quickFireDelay = 5,
     .indexStep = 1,
     .patternCount = 1,
     .shotsPerPattern = 1,
     .shots = kLevel0},
    {.name = "TRIPLE-SHOT!!",
     .fireDelay = 13,
     .quickFireDelay = 5,
     .indexStep = 1,
     .patternCount = 1,
     .shotsPerPattern = 3,
     .shots = kLevel1},
    {.name = "ARROW-SPRAY!!",
     .fireDelay = 10,
     .quickFireDelay = 4,
     .indexStep = 1,
     .patternCount = 3,
     .shotsPerPattern = 3,
     .shots = kLevel2},
    {.name = "DAGGER DANCE!!!",
     .fireDelay = 2,
     .quickFireDelay = 2,
     .indexStep = 1,
     .patternCount = 3,
     .shotsPerPattern = 1,
     .shots = kLevel3},
    {.name = "DOUBLE-DARE!!!",
     .fireDelay = 8,
     .quickFireDelay = 8,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 4,
     .shots = kLevel4},
    {.name = "TRIPLE-THREAT!!!",
     .fireDelay = 6,
     .quickFireDelay = 6,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 3,
     .shots = kLevel5},
    {.name = "WAVE-SPREAD!!!",
     .fireDelay = 8,
     .quickFireDelay = 8,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 5,
     .shots = kLevel6},
    {.name = "WAVE-SPREAD DELTA!!!",
     .fireDelay = 4,
     .quickFireDelay = 4,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 5,
     .shots = kLevel7And8},
    {.name = "DEADLY WAVE!!!",
     .fireDelay = 2,
     .quickFireDelay = 2,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 5,
     .shots = kLevel7And8},
    {.name = "BUBBLE-WEB!!!",
     .fireDelay = 4,
     .quickFireDelay = 4,
     .indexStep = 2,
     .patternCount = 1,
     .shotsPerPattern = 5,
     .shots = kLevel9},
};

} // namespace

// The reference points into the constant table, so it stays valid for the whole run.
const WeaponLevel& weaponLevelInfo(int level) {
    if (level < 0) level = 0;
    // 9 is the last index of kLevels. A longer table needs this limit raised, and the cap in
    // updateStrawberry with it.
    if (level > 9) level = 9;
    return kLevels[level];
}

} // namespace bw
