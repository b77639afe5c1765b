// How the game's 640 x 480 picture sits on the desktop: the window's size when it opens, its
// place on the screen, its smallest size, and where the picture lies inside it at any size.
// Plain arithmetic on sizes, with no window and no display: the SFML layer asks the display
// for the figures and applies the answers.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace bw {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A rectangle in window (or screen) pixels: its top-left corner and its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// How the picture's pixels become the window's.
enum class PictureFilter {
    Nearest,       // a whole-number scale (1, 2, 3 ...): every picture pixel a sharp square block
    SharpBilinear, // between whole scales: blocks as sharp as can be, blended only at their edges
    Smooth,        // smaller than the picture: plain bilinear filtering
};

struct PicturePlacement {
    PixelRect rect;
    PictureFilter filter = PictureFilter::Nearest;
    bool operator==(const PicturePlacement&) const = default;
};

// Where the 640 x 480 picture lies in a window of the given size: scaled uniformly, as large
// as fits, centred, on whole pixels; the rest of the window is black bars. An empty window
// (a side of 0 or less) has an empty rectangle.
PicturePlacement placePicture(PixelSize window);

// The desktop's scale factor, a whole number of at least 1: GDK_SCALE where it is set to a
// whole number, else the X resource Xft.dpi divided by 96, rounded down; 1 without either.
// Either may be null (unset). A value that is set but unusable is passed over, with a one-line
// message in `warning` ("" otherwise); a later source, or 1, serves instead.
int desktopScale(const char* gdkScale, const char* xftDpi, std::string& warning);

// The window's size when it opens on a screen of the given size: 640s x 480s for the desktop's
// scale s where that fits the screen, else the largest whole scale that fits; on a screen
// smaller than 640 x 480, the largest 4:3 size that fits it.
PixelSize openingWindowSize(int scale, PixelSize screen);

// The smallest size the window may be given: half its opening size each way, at most half the
// picture (320 x 240). On a screen no larger than the window, the window manager can then still
// fit the window and its frame on the screen.
PixelSize smallestWindowSize(PixelSize opening);

// A point on the screen, in pixels from its top-left corner.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// One monitor of a screen made of several (RandR): its part of the screen, and whether the
// desktop names it the primary one.
struct Monitor {
    PixelRect area;
    bool primary = false;
};

// The part of the screen the game's window opens on: the monitor holding the pointer, else the
// primary one, else the first; the whole screen where the screen has no monitors to tell of
// (no RandR) or none of them has a size. A pointer on the seam of two monitors is on the one
// it points into (the right or lower one).
PixelRect gameMonitor(std::span<const Monitor> monitors, std::optional<PixelPoint> pointer,
                      PixelSize screen);

// The window's top-left corner, centred on the area (a monitor, or the whole screen) and
// wholly on it where it fits (at the area's top-left corner where it does not).
PixelRect centredOn(PixelSize window, PixelRect area);

} // namespace bw
