// The picture's place on the desktop: where the 640 x 480 picture lies in a window of any size
// and how it is filtered there, the desktop's scale from GDK_SCALE and Xft.dpi, the window's
// opening size on a screen, its smallest size and its place when nobody else places it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "media/window_fit.h"

namespace bw::test::window_fit_test {
namespace {

std::string describe(const PixelRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

TEST(PicturePlacement, ScaledUniformlyCentredBetweenBars) {
    struct Case {
        PixelSize window;
        PixelRect rect;
        PictureFilter filter;
    };
    using F = PictureFilter;
    const std::vector<Case> cases = {
        {{640, 480}, {0, 0, 640, 480}, F::Nearest},
        {{1280, 960}, {0, 0, 1280, 960}, F::Nearest},
        {{2560, 1920}, {0, 0, 2560, 1920}, F::Nearest},
        // A whole scale with bars: the picture keeps its size, the rest is black.
        {{700, 480}, {30, 0, 640, 480}, F::Nearest},
        {{2000, 960}, {360, 0, 1280, 960}, F::Nearest},
        {{1280, 1000}, {0, 20, 1280, 960}, F::Nearest},
        // 16:9: bars left and right.
        {{1280, 720}, {160, 0, 960, 720}, F::SharpBilinear},
        {{1920, 1080}, {240, 0, 1440, 1080}, F::SharpBilinear},
        // Maximised under a title bar on a 1024 x 768 screen.
        {{1024, 747}, {14, 0, 996, 747}, F::SharpBilinear},
        // Tall: bars above and below, the picture scaled down.
        {{480, 960}, {0, 300, 480, 360}, F::Smooth},
        {{800, 400}, {133, 0, 533, 400}, F::Smooth},
        {{320, 240}, {0, 0, 320, 240}, F::Smooth},
        {{1, 1}, {0, 0, 1, 1}, F::Smooth},
        // One pixel off a whole scale is no longer one.
        {{1281, 961}, {0, 0, 1281, 960}, F::SharpBilinear},
        {{639, 480}, {0, 0, 639, 479}, F::Smooth},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
        const PicturePlacement placed = placePicture(c.window);
        EXPECT_EQ(describe(placed.rect), describe(c.rect)) << name;
        EXPECT_EQ(placed.filter, c.filter) << name;
    }
}

TEST(PicturePlacement, AnEmptyWindowHasNoPicture) {
    for (const PixelSize window : {PixelSize{0, 480}, PixelSize{640, 0}, PixelSize{-5, 100}}) {
        EXPECT_EQ(placePicture(window).rect, PixelRect{}) << window.width << "x" << window.height;
    }
}

// Over a range of window shapes: the picture lies inside the window, fills it one way, keeps
// 4:3 to within a pixel, and its bars on the two sides differ by at most a pixel.
TEST(PicturePlacement, EveryWindowShapeKeepsThePictureWholeAndCentred) {
    for (int w = 1; w <= 4000; w += 37) {
        for (int h = 1; h <= 3000; h += 29) {
            const PixelRect r = placePicture({w, h}).rect;
            const std::string at = std::to_string(w) + "x" + std::to_string(h) + ": " + describe(r);
            ASSERT_GE(r.x, 0) << at;
            ASSERT_GE(r.y, 0) << at;
            ASSERT_LE(r.x + r.width, w) << at;
            ASSERT_LE(r.y + r.height, h) << at;
            ASSERT_TRUE(r.width == w || r.height == h) << at;
            ASSERT_LE(std::abs((w - r.width - r.x) - r.x), 1) << at;
            ASSERT_LE(std::abs((h - r.height - r.y) - r.y), 1) << at;
            // 4:3 to within the rounding of the side that was worked out.
            ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 4) << at;
        }
    }
}

TEST(DesktopScale, FromGdkScaleElseXftDpi) {
    struct Case {
        const char* gdkScale;
        const char* xftDpi;
        int scale;
        const char* warning; // a part of the warning, or "" for none
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, 1, ""},
        {"", "", 1, ""},
        {"2", nullptr, 2, ""},
        {"3", "96", 3, ""}, // GDK_SCALE first
        {"1", "192", 1, ""},
        {nullptr, "192", 2, ""},
        {"", "192", 2, ""},
        {nullptr, "96", 1, ""},
        {nullptr, "144", 1, ""}, // 1.5 rounded down
        {nullptr, "191.9", 1, ""},
        {nullptr, "288.0", 3, ""},
        {nullptr, "192 ", 2, ""},
        {nullptr, "72", 1, ""}, // at least 1
        // Huge values: as large as fits, without overflowing.
        {"99999999999999999999999", nullptr, 64, ""},
        {nullptr, "1e300", 64, ""},
        // Unusable: passed over with a line saying so.
        {"1.5", "192", 2, "GDK_SCALE=\"1.5\""},
        {"0", nullptr, 1, "GDK_SCALE=\"0\""},
        {"-2", nullptr, 1, "GDK_SCALE=\"-2\""},
        {" 2", nullptr, 1, "GDK_SCALE=\" 2\""},
        {"two", nullptr, 1, "not a whole number"},
        {nullptr, "lots", 1, "Xft.dpi \"lots\""},
        {nullptr, "-96", 1, "Xft.dpi \"-96\""},
        {nullptr, "nan", 1, "Xft.dpi \"nan\""},
        {nullptr, "inf", 1, "Xft.dpi \"inf\""},
        {nullptr, "0", 1, "Xft.dpi \"0\""},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("GDK_SCALE=") + (c.gdkScale ? c.gdkScale : "(unset)") +
                                 " Xft.dpi=" + (c.xftDpi ? c.xftDpi : "(unset)");
        std::string warning = "left over";
        EXPECT_EQ(desktopScale(c.gdkScale, c.xftDpi, warning), c.scale) << name;
        if (*c.warning == '\0') {
            EXPECT_EQ(warning, "") << name;
        } else {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << name << ": " << warning;
            EXPECT_EQ(warning.rfind("brambleward: ignoring ", 0), 0U) << name << ": " << warning;
            EXPECT_EQ(warning.find('\n'), warning.size() - 1) << name << ": one line: " << warning;
        }
    }
}

TEST(OpeningWindowSize, TheDesktopsScaleWhereItFitsTheScreen) {
    struct Case {
        int scale;
        PixelSize screen;
        PixelSize window;
    };
    const std::vector<Case> cases = {
        {1, {1024, 768}, {640, 480}},
        {1, {3840, 2160}, {640, 480}},
        {2, {3840, 2160}, {1280, 960}},
        {3, {3840, 2160}, {1920, 1440}},
        {4, {3840, 2160}, {2560, 1920}},
        {5, {3840, 2160}, {2560, 1920}}, // the largest whole scale that fits
        {2, {1280, 720}, {640, 480}},
        {2, {1280, 960}, {1280, 960}},
        {2, {640, 480}, {640, 480}},
        // Screens smaller than the picture: the largest 4:3 size that fits.
        {1, {640, 400}, {532, 399}},
        {1, {480, 320}, {424, 318}},
        {2, {320, 240}, {320, 240}},
        {1, {800, 400}, {532, 399}},
        {1, {2, 2}, {4, 3}},
    };
    for (const Case& c : cases) {
        const std::string name = "scale " + std::to_string(c.scale) + " on " +
                                 std::to_string(c.screen.width) + "x" +
                                 std::to_string(c.screen.height);
        const PixelSize window = openingWindowSize(c.scale, c.screen);
        EXPECT_EQ(window.width, c.window.width) << name;
        EXPECT_EQ(window.height, c.window.height) << name;
    }
}

TEST(SmallestWindowSize, HalfTheOpeningSizeAtMostHalfThePicture) {
    EXPECT_EQ(smallestWindowSize({640, 480}), (PixelSize{320, 240}));
    EXPECT_EQ(smallestWindowSize({1280, 960}), (PixelSize{320, 240}));
    EXPECT_EQ(smallestWindowSize({320, 240}), (PixelSize{160, 120}));
    EXPECT_EQ(smallestWindowSize({532, 399}), (PixelSize{266, 199}));
}

TEST(CentredOn, WhollyOnTheAreaGiven) {
    struct Case {
        PixelSize window;
        PixelRect area;
        PixelRect place;
    };
    const std::vector<Case> cases = {
        {{640, 480}, {0, 0, 1024, 768}, {192, 144, 640, 480}},
        {{640, 480}, {0, 0, 1600, 1200}, {480, 360, 640, 480}},
        {{1280, 960}, {0, 0, 3840, 2160}, {1280, 600, 1280, 960}},
        {{532, 399}, {0, 0, 640, 400}, {54, 0, 532, 399}},
        {{640, 480}, {0, 0, 640, 400}, {0, 0, 640, 480}}, // too large: from the top-left corner
        // A monitor of a larger screen: centred on that monitor alone.
        {{640, 480}, {1920, 0, 1920, 1080}, {2560, 300, 640, 480}},
        {{1280, 960}, {1920, 0, 1920, 1080}, {2240, 60, 1280, 960}},
        {{640, 480}, {0, 1080, 1920, 1080}, {640, 1380, 640, 480}},
        {{640, 480}, {1920, 0, 600, 400}, {1920, 0, 640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(centredOn(c.window, c.area)), describe(c.place));
}

TEST(GameMonitor, ThePointersElseThePrimaryElseTheWholeScreen) {
    const Monitor left{{0, 0, 1920, 1080}, false};
    const Monitor right{{1920, 0, 1920, 1080}, false};
    const Monitor rightPrimary{{1920, 0, 1920, 1080}, true};
    const Monitor below{{0, 1080, 1280, 1024}, false};
    const Monitor empty{{0, 0, 0, 0}, true};
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        std::optional<PixelPoint> pointer;
        PixelRect chosen;
    };
    const PixelSize screen{3840, 1080};
    const std::vector<Case> cases = {
        {"pointer on the left", {left, right}, PixelPoint{100, 500}, left.area},
        {"pointer on the right", {left, right}, PixelPoint{3000, 500}, right.area},
        {"pointer on the seam", {left, right}, PixelPoint{1920, 0}, right.area},
        {"pointer at the left's last pixel", {left, right}, PixelPoint{1919, 1079}, left.area},
        {"pointer on the right, left primary",
         {Monitor{left.area, true}, right},
         PixelPoint{3000, 0},
         right.area},
        {"no pointer: the primary", {left, rightPrimary}, std::nullopt, rightPrimary.area},
        {"no pointer, no primary: the first", {right, left}, std::nullopt, right.area},
        {"pointer outside every monitor: the primary",
         {left, rightPrimary},
         PixelPoint{500, 2000},
         rightPrimary.area},
        {"monitors one above the other", {left, below}, PixelPoint{10, 1500}, below.area},
        {"a monitor of no size is passed over", {empty, right}, PixelPoint{10, 10}, right.area},
        {"no monitors: the whole screen", {}, PixelPoint{10, 10}, {0, 0, 3840, 1080}},
        {"only monitors of no size: the whole screen", {empty}, std::nullopt, {0, 0, 3840, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(gameMonitor(c.monitors, c.pointer, screen)), describe(c.chosen))
            << c.name;
}

// The window on two 1920 x 1080 monitors side by side (one 3840 x 1080 screen): sized against
// the monitor, not the screen, and centred on it.
TEST(GameMonitor, TheWindowOpensWhollyOnOneOfTwoMonitors) {
    const std::vector<Monitor> monitors = {{{0, 0, 1920, 1080}, true},
                                           {{1920, 0, 1920, 1080}, false}};
    struct Case {
        int scale;
        int pointerX;
        PixelRect window;
    };
    const std::vector<Case> cases = {
        {1, 100, {640, 300, 640, 480}}, {1, 3000, {2560, 300, 640, 480}},
        {2, 100, {320, 60, 1280, 960}}, {2, 3000, {2240, 60, 1280, 960}},
        {3, 100, {320, 60, 1280, 960}}, {3, 3000, {2240, 60, 1280, 960}},
    };
    for (const Case& c : cases) {
        const PixelRect monitor = gameMonitor(monitors, PixelPoint{c.pointerX, 540}, {3840, 1080});
        const PixelSize size = openingWindowSize(c.scale, {monitor.width, monitor.height});
        EXPECT_EQ(describe(centredOn(size, monitor)), describe(c.window))
            << "scale " << c.scale << ", pointer at x " << c.pointerX;
    }
}

} // namespace
} // namespace bw::test::window_fit_test
