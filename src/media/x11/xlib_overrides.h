// The game's answers to three of SFML's Xlib calls (xlib_overrides.cpp): the visual
// of the window is one of the screen DISPLAY names at its depth, and the window is created
// where an XWindowPlacement says, that place named as the program's own in its size hints.
#pragma once

namespace bw {

// While it lives, a window of the given size created on a root window (the game's, by SFML)
// is created at (x, y) instead of where SFML would put it (2.5 half the screen's width less
// half the window's height from the top, 3.1 in the top left corner): so the window appears
// where it belongs from the
// start, rather than jumping there once mapped, under the eyes of the player or of whatever
// else arranges windows.
class XWindowPlacement {
  public:
    XWindowPlacement(int x, int y, int width, int height);
    XWindowPlacement(const XWindowPlacement&) = delete;
    XWindowPlacement& operator=(const XWindowPlacement&) = delete;
    ~XWindowPlacement();
};

} // namespace bw
