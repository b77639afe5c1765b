/*
 * Flies a shot: Init() launches it, Move() advances and retires it, and SyncSprite() carries each
 * new position to the sprite and box.
 */
#include "objects/projectile.h"

namespace bw {

void Projectile::SetPosition(float px, float py) {
    x = px;
    y = py + 120;
}

void Projectile::Init(Media& media, Pic pic, float px, float py, float pvx, float pvy) {
    image = pic;
    sprite.show(pic, mediaLoadPicture(media, pic));
    x = px;
    y = py + 120;
    vx = pvx;
    vy = pvy;
    SyncSprite();
}

void Projectile::SyncSprite() {
    sprite.setPosition(x, y);
    boxLeft = x;
    boxTop = y;
    boxRight = static_cast<float>(sprite.rectW) + boxLeft;
    boxBottom = static_cast<float>(sprite.rectH) + boxTop;
}

void Projectile::Draw(Media& media) {
    SyncSprite();
    mediaDrawSprite(media, sprite);
}

void Projectile::Move() {
    x = x + vx;
    y = y + vy;
    SyncSprite();
    // The top left corner decides, so a shot goes as soon as x is below 0 but lasts on the right
    // until x passes 640.
    if (live && (x < 0 || y < 120 || x > 640 || y > 360)) live = false;
}

} // namespace bw
