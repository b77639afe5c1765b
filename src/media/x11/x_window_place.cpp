// The game's window on an X desktop: the desktop's scale, the window's place on the screen
// from its creation, and its smallest size (see x_display.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/x11/x_desktop.h"
#include "media/x11/x_display.h"
#include "media/x11/xlib_overrides.h"

namespace bw {

std::unique_ptr<DesktopDisplay> openDesktopDisplay(std::string& error) {
    endOnLostDisplay();
    // A window manager that has quit leaves its check window named; SFML asks about it.
    passOverVanishedWindows();
    auto display = std::make_unique<XDesktopDisplay>();
    if (!display->open(error)) return nullptr;
    return display;
}

int XDesktopDisplay::scale() const {
    std::string warning;
    const std::string dpi = xftDpi();
    const int found = desktopScale(std::getenv("GDK_SCALE"), dpi.c_str(), warning);
    if (!warning.empty()) std::fputs(warning.c_str(), stderr);
    return found;
}

void XDesktopDisplay::createWindow(PixelRect place, const std::function<void()>& create) {
    // SFML creates the window through two Xlib calls the game answers itself
    // (xlib_overrides.cpp): XGetVisualInfo, so that SFML picks a visual of this screen at its
    // depth, and XCreateWindow, so that the window appears at `place`. Left to itself, SFML 2.5
    // would put the window half the screen's width less half the window's height from the top
    // (partly below the bottom of a 1920 x 1080 screen), and SFML 3.1 in the top left corner.
    XCreationGuard guard;
    XWindowPlacement placement(place.x, place.y, place.width, place.height);
    create();
}

void XDesktopDisplay::settleWindow(WindowId window, PixelSize opening) {
    const PixelSize smallest = smallestWindowSize(opening);
    setSmallestSize(window, smallest.width, smallest.height);
}

} // namespace bw
