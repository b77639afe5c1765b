// The game's window on an X desktop: its opening size for the desktop's scale, its place on
// the screen and its smallest size (see window_picture.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/sfml/sfml_versions.h"
#include "media/sfml/window_picture.h"

namespace bw {

PixelSize gameWindowOpeningSize(const XDisplayCheck& display) {
    std::string warning;
    const std::string dpi = display.xftDpi();
    const int scale = desktopScale(std::getenv("GDK_SCALE"), dpi.c_str(), warning);
    if (!warning.empty()) std::fputs(warning.c_str(), stderr);
    const PixelRect monitor = display.monitor();
    return openingWindowSize(scale, {monitor.width, monitor.height});
}

XWindowPlacement centreGameWindow(const XDisplayCheck& display, PixelSize opening) {
    // Left to itself, SFML 2.5 would put the window half the screen's width less half the
    // window's height from the top (partly below the bottom of a 1920 x 1080 screen), and
    // SFML 3.1 in the top left corner. On a screen of several monitors, the window belongs
    // wholly to one of them.
    const PixelRect place = centredOn(opening, display.monitor());
    return XWindowPlacement(place.x, place.y, opening.width, opening.height);
}

void settleGameWindow(sf::RenderWindow& window, const XDisplayCheck& display, PixelSize opening) {
    const PixelSize smallest = smallestWindowSize(opening);
    display.setSmallestSize(sfml::windowId(window), smallest.width, smallest.height);
}

} // namespace bw
