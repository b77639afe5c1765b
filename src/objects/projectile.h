// A shot in flight. Unlike an Actor it keeps its position in window coordinates and
// moves itself; the play field spans window rows 120 to 360.
#pragma once

#include "media/media.h"

namespace bw {

struct Projectile {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    bool live = false;
    Pic image = Pic::None;
    Sprite sprite{};
    // The box follows the sprite; no rule of the game reads it (the hits use fixed extents).
    float boxLeft = 0;
    float boxTop = 0;
    float boxRight = 0;
    float boxBottom = 0;

    // y in play-field coordinates; stores y + 120. Sprite and box follow at the next sync.
    void SetPosition(float px, float py);
    // New picture, start position (play-field y) and velocity; `live` is left alone.
    void Init(Media& media, Pic pic, float px, float py, float pvx, float pvy);
    void SyncSprite();
    void Draw(Media& media);
    // One frame of flight; retires a live shot whose corner leaves the play field.
    void Move();
};

} // namespace bw
