/*
 * Animates one message at a time: Show() restarts it, and each Update() works out place and
 * opacity from age before advancing it.
 */
#include "objects/banner.h"

namespace bw {

void Banner::Show(const char* string, int newMode) {
    text.string = string;
    text.font = Font::Banner;
    age = 0;
    visible = true;
    mode = newMode;
}

void Banner::Update(Media& media) {
    // Pointers are compared, not characters, so a string changed in place would keep its old
    // width.
    if (measured != text.string) {
        width = mediaTextWidth(media, text.font, text.string);
        measured = text.string;
    }
    const float centred = 320.0f - width * 0.5f;
    switch (mode) {
    case Descend:
        text.x = centred;
        text.y = 144.0f + static_cast<float>(age);
        alpha = static_cast<std::uint8_t>(255 - age);
        break;
    case Flash:
        text.x = centred;
        text.y = 240.0f;
        // Alpha falls from 255 to 75 at age 60, then is 0; without the limit, age 86 would give -3
        // and wrap to 253.
        alpha = age <= 60 ? static_cast<std::uint8_t>(255 - 3 * age) : 0;
        break;
    case Ticker:
        text.x = static_cast<float>(640 - 4 * age);
        text.y = 240.0f;
        alpha = static_cast<std::uint8_t>(255 - age);
        break;
    default: // Centre, and any value outside the four modes
        text.x = centred;
        text.y = 240.0f;
        alpha = static_cast<std::uint8_t>(255 - age);
        break;
    }
    const std::uint8_t shade = darkText ? 0 : 255;
    text.color = Color{shade, shade, shade, alpha};
    age = age + 1;
    // Steps for ages 0 to 179 leave the message visible; the one for age 180 hides it.
    if (age > 180) visible = false;
}

void Banner::drawIfVisible(Media& media) const {
    if (visible) mediaDrawText(media, text);
}

} // namespace bw
