/*
 * Builds creatures and puts them in play: the construct functions reset an Actor and load its
 * picture, which sets the size that SetPosition() later needs for the box.
 */
#include "objects/actor.h"

namespace bw {

void Actor::SetPosition(float px, float py) {
    x = px;
    y = py;
    sprite.setPosition(x, y);
    alive = true;
    falling = false;
    // Each placing resets this, so another value must be set afterwards, as updateBoss() does.
    hitPoints = 1000;
    boxLeft = x;
    boxTop = y;
    boxRight = x + width;
    boxBottom = y + height;
}

void Actor::LoadImage(Media& media, Pic pic) {
    image = pic;
    sprite.show(pic, mediaLoadPicture(media, pic));
    sprite.setPosition(x, y);
    width = static_cast<float>(sprite.rectW);
    height = static_cast<float>(sprite.rectH);
}

void constructActor(Actor& actor, Media& media) {
    actor = Actor{};
    actor.LoadImage(media, Pic::Ivette);
}

void constructBoss(Actor& actor, Media& media, float speed) {
    actor = Actor{};
    actor.kind = 2;
    actor.LoadImage(media, Pic::PhBoss);
    actor.speed = speed;
}

} // namespace bw
