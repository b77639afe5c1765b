// What the three files of the SFML layer share: the Media they all work on. The window
// (window.cpp), the drawing and texts (drawing.cpp) and the sound (sound.cpp) each keep their
// own room in it. No code outside src/media/sfml/ includes this header; what differs between
// SFML versions is spelt in sfml_versions.h.
#pragma once

#include <SFML/Graphics.hpp>

#include "media/held_keys.h"
#include "media/platform.h"
#include "media/sfml/drawing.h"
#include "media/sfml/sfml_versions.h"
#include "media/sfml/sound.h"
#include "media/sfml/window_picture.h"
#include "media/window_testing.h"

namespace bw {

// Members are declared in the order of creation at start-up, so that they are released in
// the reverse order: each sound before its buffer, each sprite and text before its picture
// or font, the window last.
struct Media {
    sf::RenderWindow window;
    // The 640 x 480 canvas every frame is drawn into, scaled into the window at its present.
    WindowPicture picture;

    DrawingRoom drawing;
    SoundRoom sound;

    // Whether the window has the keyboard focus and can be seen: the held keys count only
    // while it has and can. Known at start-up, then followed through the window's focus
    // events and the watch's news of it being hidden and shown, as they are taken.
    bool focused = false;
    // The keys held, from the window's key events as they are taken.
    HeldKeyTracker keys;
    // The window's place on the desktop, and whether nobody can see it (minimised, rolled
    // up): then nothing is drawn or shown, and the frames go on at their pace unseen.
    std::unique_ptr<WindowWatch> desktop;
    bool hidden = false;
    // Set by a test tool that runs many frames and shows only a few (mediaSetDrawing).
    bool notDrawing = false;
    // SFML's frame-rate limit when it paces the game (0: off), and the clock that keeps
    // that pace while no frame is shown (SFML waits inside the present it is not given).
    unsigned frameLimit = 0;
    sf::Clock restClock;
};

} // namespace bw
