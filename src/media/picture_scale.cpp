// The picture scaled by the processor (see picture_scale.h).
#include "media/picture_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace bw {

bool isSoftwareRenderer(std::string_view renderer) {
    constexpr std::array<std::string_view, 6> names = {
        "llvmpipe",   "softpipe", "Software Rasterizer", "SwiftShader", "Basic Render Driver",
        "GDI Generic"};
    return std::any_of(names.begin(), names.end(), [renderer](std::string_view name) {
        return renderer.find(name) != std::string_view::npos;
    });
}

std::vector<PictureScaler::Tap> PictureScaler::taps(int size, int pictureSize,
                                                    PictureFilter filter) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, size)));
    const double scale = static_cast<double>(size) / pictureSize;
    for (int i = 0; i < size; ++i) {
        // Where the window pixel's centre falls in the picture, in picture pixels.
        const double at = (i + 0.5) / scale;
        if (filter == PictureFilter::Nearest) {
            taps[static_cast<std::size_t>(i)].from =
                std::clamp(static_cast<int>(std::floor(at)), 0, pictureSize - 1);
            continue;
        }
        double sample = at;
        if (filter == PictureFilter::SharpBilinear) {
            // Pulled to the middle of its picture pixel unless within half a window pixel of
            // the pixel's edge: the OpenGL pass's sharp bilinear filtering.
            const double edge = std::floor(at + 0.5);
            sample = edge + std::clamp((at - edge) * scale, -0.5, 0.5);
        }
        // Bilinear filtering between the two picture pixels whose centres lie around it,
        // clamped at the picture's edges.
        const double between = sample - 0.5;
        int from = static_cast<int>(std::floor(between));
        auto next = static_cast<std::uint32_t>(std::lround((between - from) * 256));
        if (next == 256) {
            ++from;
            next = 0;
        }
        if (from < 0) {
            from = 0;
            next = 0;
        } else if (from >= pictureSize - 1) {
            from = pictureSize - 1;
            next = 0;
        }
        taps[static_cast<std::size_t>(i)] = {from, next};
    }
    return taps;
}

void PictureScaler::fit(int width, int height, PictureFilter filter) {
    columns_ = taps(width, kPictureWidth, filter);
    rows_ = taps(height, kPictureHeight, filter);
    for (auto& row : scaledRows_)
        row.assign(columns_.size(), 0);
}

namespace {

// `a` with `next` (0 to 256) of 256 parts of `b` blended in, each 8-bit channel on its own
// and rounded to the nearest.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t next) {
    constexpr std::uint32_t lanes = 0x00ff00ffU;
    constexpr std::uint32_t half = 0x00800080U;
    const std::uint32_t keep = 256 - next;
    const std::uint32_t redBlue = ((a & lanes) * keep + (b & lanes) * next + half) >> 8;
    const std::uint32_t greenAlpha = ((a >> 8) & lanes) * keep + ((b >> 8) & lanes) * next + half;
    return (redBlue & lanes) | (greenAlpha & ~lanes);
}

} // namespace

void PictureScaler::scaleRow(const std::uint32_t* pictureRow, std::uint32_t* out) const {
    const Tap* tap = columns_.data();
    const std::size_t width = columns_.size();
    for (std::size_t x = 0; x < width; ++x, ++tap) {
        const std::uint32_t pixel = pictureRow[tap->from];
        out[x] = tap->next == 0 ? pixel : blend(pixel, pictureRow[tap->from + 1], tap->next);
    }
}

void PictureScaler::scale(const std::uint32_t* picture, std::ptrdiff_t pictureStride,
                          std::uint32_t* out, std::ptrdiff_t outStride) {
    const std::size_t width = columns_.size();
    if (width == 0) return;
    int scaled[2] = {-1, -1}; // the picture rows in scaledRows_ now
    auto scaledRow = [&](int row) -> const std::uint32_t* {
        std::vector<std::uint32_t>& slot = scaledRows_[row & 1];
        if (scaled[row & 1] != row) {
            scaleRow(picture + row * pictureStride, slot.data());
            scaled[row & 1] = row;
        }
        return slot.data();
    };
    for (const Tap& tap : rows_) {
        const std::uint32_t* upper = scaledRow(tap.from);
        if (tap.next == 0) {
            std::memcpy(out, upper, width * sizeof *out);
        } else {
            const std::uint32_t* lower = scaledRow(tap.from + 1);
            for (std::size_t x = 0; x < width; ++x)
                out[x] = blend(upper[x], lower[x], tap.next);
        }
        out += outStride;
    }
}

} // namespace bw
