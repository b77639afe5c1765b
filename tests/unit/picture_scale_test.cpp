// The picture scaled by the processor where OpenGL is a software renderer: the same pixels as
// OpenGL's scale pass would give (nearest at whole scales, sharp bilinear between them, plain
// bilinear below the picture's size), and the renderers that take this way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/picture_scale.h"

namespace bw::test::picture_scale_test {
namespace {

TEST(SoftwareRenderer, KnownByTheNameOpenGLGives) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 5500 XT (navi14, LLVM 15.0.7, DRM 3.52, 6.3.9-arch1-1)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) UHD Graphics 620)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// A picture whose neighbouring pixels all differ in every channel, and differ by a lot.
std::vector<std::uint32_t> pattern() {
    std::vector<std::uint32_t> picture(std::size_t{kPictureWidth} * kPictureHeight);
    std::uint32_t seed = 12345;
    for (auto& pixel : picture) {
        seed = seed * 1103515245U + 12345U;
        pixel = seed;
    }
    return picture;
}

std::uint32_t at(const std::vector<std::uint32_t>& picture, int x, int y) {
    return picture[static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x)];
}

struct Scaled {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

Scaled scaled(const std::vector<std::uint32_t>& picture, int width, int height,
              PictureFilter filter) {
    PictureScaler scaler;
    scaler.fit(width, height, filter);
    Scaled out{width, height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height))};
    scaler.scale(picture.data(), kPictureWidth, out.pixels.data(), width);
    return out;
}

// OpenGL's way, worked out afresh in floating point for one window pixel: the texture
// coordinate at the pixel's centre, for sharp bilinear pulled towards the middle of its
// picture pixel as the fragment program does, then the texture's own filtering.
double channelByOpenGL(const std::vector<std::uint32_t>& picture, int width, int height,
                       PictureFilter filter, int x, int y, int channel) {
    const double scale[2] = {static_cast<double>(width) / kPictureWidth,
                             static_cast<double>(height) / kPictureHeight};
    const int size[2] = {kPictureWidth, kPictureHeight};
    double coordinate[2] = {(x + 0.5) / scale[0], (y + 0.5) / scale[1]};
    int texel[2][2];
    double weight[2];
    for (int axis = 0; axis < 2; ++axis) {
        double c = coordinate[axis];
        if (filter == PictureFilter::Nearest) {
            texel[axis][0] = texel[axis][1] = std::min(static_cast<int>(c), size[axis] - 1);
            weight[axis] = 0;
            continue;
        }
        if (filter == PictureFilter::SharpBilinear) {
            const double edge = std::floor(c + 0.5);
            c = edge + std::clamp((c - edge) * scale[axis], -0.5, 0.5);
        }
        const double f = c - 0.5;
        const int i = static_cast<int>(std::floor(f));
        weight[axis] = f - i;
        texel[axis][0] = std::clamp(i, 0, size[axis] - 1);
        texel[axis][1] = std::clamp(i + 1, 0, size[axis] - 1);
    }
    double value = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t pixel = at(picture, texel[0][i], texel[1][j]);
            const double share = (i ? weight[0] : 1 - weight[0]) * (j ? weight[1] : 1 - weight[1]);
            value += share * static_cast<double>((pixel >> (8 * channel)) & 0xffU);
        }
    return value;
}

TEST(PictureScaler, WholeScalesMakeEveryPixelASharpBlock) {
    const std::vector<std::uint32_t> picture = pattern();
    for (const int scale : {1, 2, 3, 4}) {
        const Scaled out =
            scaled(picture, kPictureWidth * scale, kPictureHeight * scale, PictureFilter::Nearest);
        int wrong = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                wrong += out.pixel(x, y) != at(picture, x / scale, y / scale);
        EXPECT_EQ(wrong, 0) << "at " << scale << "x";
    }
}

// Between whole scales, and below the picture's size: OpenGL's pixels within the rounding of
// 8-bit blending weights (twice: across, then down), and (sharp bilinear) every pixel away from a
// block's edge untouched.
TEST(PictureScaler, OtherScalesFilterAsOpenGLDoes) {
    struct Case {
        int width;
        int height;
        PictureFilter filter;
        int rowStep; // every row, or every so many
    };
    using F = PictureFilter;
    const std::vector<Case> cases = {
        {2880, 2160, F::SharpBilinear, 7}, // 4.5x, a 3840 x 2160 window
        {1440, 1080, F::SharpBilinear, 1}, // 2.25x, a 1920 x 1080 one
        {996, 747, F::SharpBilinear, 1},   // maximised under a title bar on a 1024 x 768 screen
        {1280, 961, F::SharpBilinear, 3},  // one row more than 2x: the scales differ each way
        {320, 240, F::Smooth, 1},          {532, 399, F::Smooth, 1},
    };
    const std::vector<std::uint32_t> picture = pattern();
    for (const Case& c : cases) {
        const Scaled out = scaled(picture, c.width, c.height, c.filter);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        double worst = 0;
        int blockWrong = 0;
        const double scaleX = static_cast<double>(c.width) / kPictureWidth;
        const double scaleY = static_cast<double>(c.height) / kPictureHeight;
        for (int y = 0; y < c.height; y += c.rowStep)
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t pixel = out.pixel(x, y);
                for (int channel = 0; channel < 4; ++channel) {
                    const double want =
                        channelByOpenGL(picture, c.width, c.height, c.filter, x, y, channel);
                    const double got = static_cast<double>((pixel >> (8 * channel)) & 0xffU);
                    worst = std::max(worst, std::abs(got - want));
                }
                if (c.filter != F::SharpBilinear) continue;
                // A window pixel whose centre lies half a window pixel or more inside its
                // picture pixel shows that pixel as it is.
                const double px = (x + 0.5) / scaleX;
                const double py = (y + 0.5) / scaleY;
                const double insideX = std::min(px - std::floor(px), std::ceil(px) - px) * scaleX;
                const double insideY = std::min(py - std::floor(py), std::ceil(py) - py) * scaleY;
                if (insideX >= 0.5 && insideY >= 0.5)
                    blockWrong += pixel != at(picture, static_cast<int>(px), static_cast<int>(py));
            }
        EXPECT_LT(worst, 2.0) << name;
        EXPECT_EQ(blockWrong, 0) << name << ": pixels inside their blocks changed";
    }
}

// OpenGL hands a canvas back bottom row first: read with a negative stride, the picture comes
// out the right way up, the same as read downwards.
TEST(PictureScaler, ReadsAPictureUpwards) {
    const std::vector<std::uint32_t> picture = pattern();
    std::vector<std::uint32_t> upsideDown(picture.size());
    for (int y = 0; y < kPictureHeight; ++y)
        std::copy_n(picture.begin() + y * kPictureWidth, kPictureWidth,
                    upsideDown.begin() + (kPictureHeight - 1 - y) * kPictureWidth);
    const Scaled want = scaled(picture, 1440, 1080, PictureFilter::SharpBilinear);
    PictureScaler scaler;
    scaler.fit(1440, 1080, PictureFilter::SharpBilinear);
    std::vector<std::uint32_t> got(want.pixels.size());
    scaler.scale(upsideDown.data() + (kPictureHeight - 1) * kPictureWidth, -kPictureWidth,
                 got.data(), 1440);
    EXPECT_TRUE(got == want.pixels);
}

// Rows of the result lie `outStride` apart, whatever lies between them is left alone; a
// rectangle with no pixels is scaled into nothing.
TEST(PictureScaler, WritesOnlyItsRectangle) {
    const std::vector<std::uint32_t> picture = pattern();
    const Scaled tight = scaled(picture, 1280, 960, PictureFilter::Nearest);
    const std::uint32_t untouched = 0xdeadbeef;
    const int stride = 1300;
    std::vector<std::uint32_t> wide(std::size_t{stride} * 960, untouched);
    PictureScaler scaler;
    scaler.fit(1280, 960, PictureFilter::Nearest);
    scaler.scale(picture.data(), kPictureWidth, wide.data(), stride);
    int wrong = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < stride; ++x)
            wrong += wide[static_cast<std::size_t>(y * stride + x)] !=
                     (x < 1280 ? tight.pixel(x, y) : untouched);
    EXPECT_EQ(wrong, 0);

    scaler.fit(0, 480, PictureFilter::Smooth);
    std::vector<std::uint32_t> none(4, untouched);
    scaler.scale(picture.data(), kPictureWidth, none.data(), 0);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [&](auto p) { return p == untouched; }));
}

} // namespace
} // namespace bw::test::picture_scale_test
