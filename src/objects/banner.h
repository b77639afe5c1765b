// The one big message of the game: story lines, weapon names, score milestones,
// "PAUSED", the game-over text and the credits. Each message animates by itself for
// 180 frames and is then hidden.
#pragma once

#include <cstdint>

#include "media/media.h"

namespace bw {

enum BannerMode : int { Centre = 0, Descend = 1, Flash = 2, Ticker = 3 };

struct Banner {
    Text text{.id = TextId::Banner};
    int age = 0;
    std::uint8_t alpha = 0;
    bool visible = false;
    int mode = Centre;
    bool darkText = false;
    // Width of the laid-out text, measured again whenever the string changes.
    float width = 0;
    const char* measured = nullptr;

    void Show(const char* string, int newMode);
    // One animation step; once per drawn frame, visible or not.
    void Update(Media& media);
    void drawIfVisible(Media& media) const;
};

} // namespace bw
