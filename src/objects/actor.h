// A creature of the play field: the player, the boss, an enemy or a closing-scene hero.
#pragma once

#include "media/media.h"

namespace bw {

// `kind`, the box and the two aux fields belong to the record and are kept up as it says, but
// no rule of the game reads them.
struct Actor {
    int kind = 0; // 0, or 2 for the boss
    float x = 0;
    float y = 120;
    Pic image = Pic::None;
    Sprite sprite{};
    float width = 0;
    float height = 0;
    float boxLeft = 0;
    float boxTop = 0;
    float boxRight = 0;
    float boxBottom = 0;
    bool alive = false;
    bool falling = false;
    int auxCount = 0;
    int auxSpan = 240;
    float speed = 1.55f;
    int hitPoints = 1000;

    // Places the creature (play-field coordinates) and puts it in play.
    void SetPosition(float px, float py);
    // Replaces the picture; position, box, flags and hit points stay.
    void LoadImage(Media& media, Pic pic);
};

// The two ways a creature is built at start-up.
void constructActor(Actor& actor, Media& media);
void constructBoss(Actor& actor, Media& media, float speed);

} // namespace bw
