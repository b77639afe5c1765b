// The 640 x 480 picture scaled into its rectangle in the window by the processor itself, for
// an OpenGL that is itself a program on the processor (a software renderer such as Mesa's
// llvmpipe, the one a machine without a usable graphics driver has). There, OpenGL's scale
// pass runs a general fragment program over every window pixel, several times the cost of
// copying the picture; scaled here, a picture row is scaled once and copied into every window
// row it covers. The sampling is the OpenGL pass's own (window_picture.cpp): nearest at a
// whole-number scale (every picture pixel a sharp square block, exactly), sharp bilinear
// between whole scales (blocks untouched but for a blend one window pixel wide at their
// edges), plain bilinear below the picture's size.
// Plain arithmetic on pixels, with no window and no OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/window_fit.h"

namespace bw {

// Whether an OpenGL renderer, by the name it gives (GL_RENDERER), draws on the processor:
// Mesa's llvmpipe, softpipe and older "Software Rasterizer", Google's SwiftShader, and
// Microsoft's Basic Render Driver (under WSL) and "GDI Generic".
bool isSoftwareRenderer(std::string_view renderer);

// Scales the picture into a rectangle of a given size. Its tables are made when the size
// changes; a scale allocates nothing.
class PictureScaler {
  public:
    // The rectangle's size and the filter its scale takes (window_fit.h's placePicture).
    // A side of 0 or less leaves nothing to scale.
    void fit(int width, int height, PictureFilter filter);
    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }

    // Scales `picture`, 640 x 480 pixels of four 8-bit channels each (their order is the
    // caller's: each channel is scaled on its own), into `out`, width() x height() pixels.
    // Row r of the picture starts at picture + r * pictureStride, row y of the result at
    // out + y * outStride, both in pixels (a negative stride reads the picture upwards, as
    // OpenGL hands it back).
    void scale(const std::uint32_t* picture, std::ptrdiff_t pictureStride, std::uint32_t* out,
               std::ptrdiff_t outStride);

  private:
    // One window column or row: the picture pixel it takes, and how much of the next one
    // (0 to 255 of 256) is blended in.
    struct Tap {
        int from = 0;
        std::uint32_t next = 0;
    };
    static std::vector<Tap> taps(int size, int pictureSize, PictureFilter filter);
    void scaleRow(const std::uint32_t* pictureRow, std::uint32_t* out) const;

    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // Two picture rows scaled across, an even and an odd one, within one scale.
    std::vector<std::uint32_t> scaledRows_[2];
};

} // namespace bw
