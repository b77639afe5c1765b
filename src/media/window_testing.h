// What tests, test tools and benchmarks ask of the game's window beyond what a player's game
// needs (platform.h): no game calls these but to measure or test itself.
#pragma once

#include "media/platform.h"

namespace bw {

// Switches the library's own frame-rate limit on (60) or off (0), for measuring it against
// the game's limiter (BRAMBLEWARD_LIMITER=sfml).
void mediaSetLibraryFrameLimit(Media& media, unsigned int framesPerSecond);
// Resizes the window, as a window manager or the player would; for measuring the present at
// other sizes of the window.
void mediaSetWindowSize(Media& media, unsigned int width, unsigned int height);
// Whether the frame's drawing calls draw (they do unless told otherwise): a test tool that
// runs many frames to show a few draws only those.
void mediaSetDrawing(Media& media, bool drawing);
// The window's desktop id (an X window id), for the tests' frame log.
WindowId mediaWindowId(Media& media);

} // namespace bw
