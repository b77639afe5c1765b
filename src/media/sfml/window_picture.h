// The picture presented in the game's window, the SFML side of window_fit.h. In a window of any
// other size than 640 x 480, every frame is composed at 640 x 480 in an off-screen canvas, exactly
// as it would be in a 640 x 480 window (smoothed pictures smoothed, texts at their sizes), and only
// then scaled into the window: uniformly, as large as fits, centred, between black bars; at a
// whole-number scale with nearest sampling, so that every picture pixel is a sharp square
// block. In a window of 640 x 480, the frame is drawn straight into it, as the canvas would
// add only the cost of copying it.
// Where OpenGL is a software renderer (Mesa's llvmpipe, on a machine without a usable graphics
// driver), its scale pass costs several times a copy of the picture, and the picture is
// instead scaled by the processor with the same sampling (picture_scale.h) and put into the
// window by the desktop beside OpenGL, where the platform can (openPictureCopy, platform.h):
// the same picture, at about the cost of copying it. BRAMBLEWARD_PRESENT=opengl keeps
// OpenGL's way on any renderer.
// Part of the SFML media layer (sfml/window.cpp), which alone includes this header.
#pragma once

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "media/picture_scale.h"
#include "media/platform.h"
#include "media/window_fit.h"

namespace bw {

// The off-screen canvas the frames are drawn into, and their way into the window.
class WindowPicture {
  public:
    // Makes the canvas for the window just opened. Should the driver refuse an off-screen
    // canvas, the frames are drawn straight into the window at every size, scaled by its
    // view (still uniform and between black bars, though not sharp).
    void create(sf::RenderWindow& window);
    // Where the game draws the frame: the canvas, or the window itself (see above).
    sf::RenderTarget& target() { return *target_; }
    // Scales the frame drawn since the last present into the window and shows it.
    void present();
    // Where the picture lies in the window now, and how it is filtered.
    const PicturePlacement& placement() const { return placement_; }
    // SFML's frame-rate limit (0: none), kept at each present whichever way the picture
    // takes: SFML keeps it only in its own swap, which the processor's way does without.
    void setLibraryFrameLimit(unsigned framesPerSecond);

  private:
    void fitTo(sf::Vector2u windowSize);
    bool drawsDirectly(sf::Vector2u windowSize) const;
    void coverBars();
    void clearBars();
    void copyIntoWindow();
    void keepLibraryFrameLimit();

    sf::RenderWindow* window_ = nullptr;
    sf::RenderTarget* target_ = nullptr;
    sf::RenderTexture canvas_;
    bool hasCanvas_ = false;
    bool direct_ = true;                // the frame is drawn straight into the window
    std::optional<sf::Sprite> picture_; // the canvas, placed and scaled in the window
    // Sharp bilinear filtering between whole scales; without shaders, plain bilinear.
    sf::Shader sharpBilinear_;
    bool hasSharpBilinear_ = false;
    sf::Vector2u fittedSize_{0, 0};
    PicturePlacement placement_;
    // Only without a canvas: the two bars over the window, two triangles each.
    sf::VertexArray bars_{sf::PrimitiveType::Triangles, 12};

    // The processor's way, for a software OpenGL: whether the renderer is one and the
    // desktop's way opened, and whether the window's present size takes it.
    bool software_ = false;
    bool copying_ = false;
    std::unique_ptr<PictureCopy> copy_;
    PictureScaler scaler_;
    std::vector<std::uint32_t> canvasPixels_; // the frame read back from the canvas
    unsigned frameLimit_ = 0;
    sf::Clock sinceLimitedFrame_;
};

} // namespace bw
