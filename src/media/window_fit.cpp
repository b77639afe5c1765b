// The picture's place on the desktop (see window_fit.h).
#include "media/window_fit.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bw {

namespace {

// No screen is 64 x 640 pixels wide: a larger scale is as good as "as large as fits", and
// keeping below it keeps every product of sizes far from overflowing.
constexpr int kLargestScale = 64;

bool onlySpacesFrom(const char* end) {
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == '\0';
}

// GDK_SCALE as a whole number of 1 or more; 0 when it is not one.
int wholeScale(const char* value) {
    if (!std::isdigit(static_cast<unsigned char>(*value))) return 0; // no sign, no space
    errno = 0;
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    if (*end != '\0' || scale < 1) return 0;
    if (errno == ERANGE || scale > kLargestScale) return kLargestScale;
    return static_cast<int>(scale);
}

// Xft.dpi as a scale: the dots per inch over 96, rounded down, at least 1; 0 when the value
// is not a positive number of dots per inch.
int dpiScale(const char* value) {
    char* end = nullptr;
    const double dpi = std::strtod(value, &end);
    if (end == value || !onlySpacesFrom(end) || !std::isfinite(dpi) || dpi <= 0) return 0;
    const double scale = std::floor(dpi / 96.0);
    return static_cast<int>(std::clamp(scale, 1.0, static_cast<double>(kLargestScale)));
}

} // namespace

PicturePlacement placePicture(PixelSize window) {
    PicturePlacement placement;
    if (window.width <= 0 || window.height <= 0) return placement;
    // 64-bit products: a window's sides are far below 2^31, their products need not be.
    const long long w = window.width;
    const long long h = window.height;
    long long width = w;
    long long height = h;
    if (w * kPictureHeight <= h * kPictureWidth) {
        height = std::max(1LL, w * kPictureHeight / kPictureWidth); // bars above and below
    } else {
        width = std::max(1LL, h * kPictureWidth / kPictureHeight); // bars left and right
    }
    PixelRect& rect = placement.rect;
    rect.width = static_cast<int>(width);
    rect.height = static_cast<int>(height);
    rect.x = static_cast<int>((w - width) / 2);
    rect.y = static_cast<int>((h - height) / 2);
    if (width % kPictureWidth == 0 && height * kPictureWidth == width * kPictureHeight)
        placement.filter = PictureFilter::Nearest;
    else if (width > kPictureWidth)
        placement.filter = PictureFilter::SharpBilinear;
    else
        placement.filter = PictureFilter::Smooth;
    return placement;
}

int desktopScale(const char* gdkScale, const char* xftDpi, std::string& warning) {
    warning.clear();
    if (gdkScale && *gdkScale) {
        if (const int scale = wholeScale(gdkScale); scale > 0) return scale;
        warning += "brambleward: ignoring GDK_SCALE=\"" + std::string(gdkScale) +
                   "\": not a whole number of 1 or more\n";
    }
    if (xftDpi && *xftDpi) {
        if (const int scale = dpiScale(xftDpi); scale > 0) return scale;
        warning += "brambleward: ignoring the X resource Xft.dpi \"" + std::string(xftDpi) +
                   "\": not a positive number of dots per inch\n";
    }
    return 1;
}

PixelSize openingWindowSize(int scale, PixelSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return {kPictureWidth, kPictureHeight};
    if (screen.width >= kPictureWidth && screen.height >= kPictureHeight) {
        const int fits = std::min(screen.width / kPictureWidth, screen.height / kPictureHeight);
        const int s = std::clamp(scale, 1, fits);
        return {kPictureWidth * s, kPictureHeight * s};
    }
    // Smaller than the picture: the largest 4:3 size, so that the picture fills the window.
    const int step = std::max(1, std::min(screen.width / 4, screen.height / 3));
    return {4 * step, 3 * step};
}

PixelSize smallestWindowSize(PixelSize opening) {
    return {std::min(kPictureWidth, opening.width) / 2,
            std::min(kPictureHeight, opening.height) / 2};
}

namespace {

bool holds(const PixelRect& area, PixelPoint point) {
    return point.x >= area.x && point.x - area.x < area.width && point.y >= area.y &&
           point.y - area.y < area.height;
}

} // namespace

PixelRect gameMonitor(std::span<const Monitor> monitors, std::optional<PixelPoint> pointer,
                      PixelSize screen) {
    const Monitor* chosen = nullptr;
    for (const Monitor& monitor : monitors) {
        if (monitor.area.width <= 0 || monitor.area.height <= 0) continue;
        if (pointer && holds(monitor.area, *pointer)) return monitor.area;
        if (!chosen || (monitor.primary && !chosen->primary)) chosen = &monitor;
    }
    if (chosen) return chosen->area;
    return {0, 0, screen.width, screen.height};
}

PixelRect centredOn(PixelSize window, PixelRect area) {
    return {area.x + std::max(0, (area.width - window.width) / 2),
            area.y + std::max(0, (area.height - window.height) / 2), window.width, window.height};
}

} // namespace bw
