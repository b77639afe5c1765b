// The game's window on the desktop (see window_picture.h).
#include "media/sfml/window_picture.h"

#include <SFML/OpenGL.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "media/sfml/sfml_versions.h"
#include "media/sharp_bilinear.h"

namespace bw {

namespace {

// Sharp bilinear filtering between whole scales (media/sharp_bilinear.h), for the canvas drawn
// into the window.
constexpr const char* kSharpBilinearMain = R"(
uniform sampler2D picture;
uniform vec2 size;  // the picture in pixels, 640 x 480
uniform vec2 scale; // window pixels for one picture pixel, each way
void main() {
    vec2 at = sharpBilinearCoordinate(gl_TexCoord[0].xy, size, scale);
    gl_FragColor = gl_Color * texture2D(picture, at);
}
)";

// OpenGL 1.2's name for pixels stored blue, green, red, alpha, which the oldest OpenGL headers
// (Windows's) lack.
constexpr GLenum kBgra = 0x80E1;

// Whether the picture takes the processor's way: the renderer of the window's context (active)
// draws on the processor, unless BRAMBLEWARD_PRESENT=opengl says otherwise.
bool softwareRendererInUse() {
    const char* wanted = std::getenv("BRAMBLEWARD_PRESENT");
    if (wanted && std::strcmp(wanted, "opengl") == 0) return false;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && isSoftwareRenderer(renderer);
}

sf::View pixelView(sf::Vector2u size) {
    return sf::View(
        sf::FloatRect({0, 0}, {static_cast<float>(size.x), static_cast<float>(size.y)}));
}

} // namespace

void WindowPicture::create(sf::RenderWindow& window) {
    window_ = &window;
    software_ = window.setActive(true) && softwareRendererInUse();
    hasCanvas_ = sfml::makeCanvas(canvas_, kPictureWidth, kPictureHeight);
    if (hasCanvas_) {
        canvas_.clear(sf::Color::Black);
        picture_.emplace(canvas_.getTexture());
        hasSharpBilinear_ = sf::Shader::isAvailable() &&
                            sharpBilinear_.loadFromMemory(std::string(kSharpBilinearCoordinate) +
                                                              kSharpBilinearMain,
                                                          sf::Shader::Type::Fragment);
        if (hasSharpBilinear_) {
            sharpBilinear_.setUniform("picture", sf::Shader::CurrentTexture);
            sharpBilinear_.setUniform("size", sf::Glsl::Vec2(kPictureWidth, kPictureHeight));
        }
    } // else SFML has said why
    if (software_ && hasCanvas_) copy_ = openPictureCopy(sfml::windowId(window));
    software_ = copy_ != nullptr;
    if (software_) canvasPixels_.assign(std::size_t{kPictureWidth} * kPictureHeight, 0);
    fitTo(window.getSize());
}

void WindowPicture::fitTo(sf::Vector2u windowSize) {
    fittedSize_ = windowSize;
    placement_ = placePicture({static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)});
    if (windowSize.x == 0 || windowSize.y == 0) return; // nothing to show the picture in
    const PixelRect& r = placement_.rect;
    const float scaleX = static_cast<float>(r.width) / kPictureWidth;
    const float scaleY = static_cast<float>(r.height) / kPictureHeight;
    direct_ = drawsDirectly(windowSize);
    target_ = direct_ ? static_cast<sf::RenderTarget*>(window_) : &canvas_;
    copying_ = !direct_ && software_ && copy_->resize(r.width, r.height);
    if (copying_) scaler_.fit(r.width, r.height, placement_.filter);
    if (direct_) {
        // The frame is drawn straight into the window, its view mapping the picture onto the
        // rectangle (the whole window at 640 x 480).
        const auto w = static_cast<float>(windowSize.x);
        const auto h = static_cast<float>(windowSize.y);
        sf::View view(sf::FloatRect({0, 0}, {kPictureWidth, kPictureHeight}));
        view.setViewport(
            sf::FloatRect({static_cast<float>(r.x) / w, static_cast<float>(r.y) / h},
                          {static_cast<float>(r.width) / w, static_cast<float>(r.height) / h}));
        window_->setView(view);
        // The two bars, each from its top left to its bottom right corner: left and right,
        // or above and below.
        const bool sideBars = r.height == static_cast<int>(windowSize.y);
        const float rx = static_cast<float>(r.x);
        const float ry = static_cast<float>(r.y);
        const sf::Vector2f bars[2][2] = {
            {{0, 0}, sideBars ? sf::Vector2f(rx, h) : sf::Vector2f(w, ry)},
            {sideBars ? sf::Vector2f(rx + static_cast<float>(r.width), 0)
                      : sf::Vector2f(0, ry + static_cast<float>(r.height)),
             {w, h}}};
        int i = 0;
        for (const auto& bar : bars) {
            const sf::Vertex topLeft{bar[0], sf::Color::Black};
            const sf::Vertex bottomRight{bar[1], sf::Color::Black};
            // Two triangles a bar.
            bars_[i++] = topLeft;
            bars_[i++] = sf::Vertex{{bar[1].x, bar[0].y}, sf::Color::Black};
            bars_[i++] = bottomRight;
            bars_[i++] = topLeft;
            bars_[i++] = bottomRight;
            bars_[i++] = sf::Vertex{{bar[0].x, bar[1].y}, sf::Color::Black};
        }
        return;
    }
    window_->setView(pixelView(windowSize));
    if (picture_) {
        picture_->setPosition({static_cast<float>(r.x), static_cast<float>(r.y)});
        picture_->setScale({scaleX, scaleY});
    }
    canvas_.setSmooth(placement_.filter != PictureFilter::Nearest);
    if (hasSharpBilinear_) sharpBilinear_.setUniform("scale", sf::Glsl::Vec2(scaleX, scaleY));
}

void WindowPicture::coverBars() {
    const sf::View view = window_->getView();
    window_->setView(pixelView(fittedSize_));
    window_->draw(bars_);
    window_->setView(view);
}

bool WindowPicture::drawsDirectly(sf::Vector2u windowSize) const {
    return !hasCanvas_ || (windowSize.x == kPictureWidth && windowSize.y == kPictureHeight);
}

void WindowPicture::present() {
    const sf::Vector2u size = window_->getSize();
    // A new size of the window is fitted at once, unless it changes where the frames are
    // drawn: the frame just drawn is then shown where it was drawn, and the next one is drawn
    // where the new size wants it.
    bool fitAfter = false;
    if (size != fittedSize_) {
        if (drawsDirectly(size) == direct_)
            fitTo(size);
        else
            fitAfter = true;
    }
    const bool copied = !direct_ && copying_;
    if (copied) {
        canvas_.display();
        copyIntoWindow();
    } else if (!direct_) {
        canvas_.display();
        const PixelRect& r = placement_.rect;
        if (r.width != static_cast<int>(size.x) || r.height != static_cast<int>(size.y))
            clearBars();
        // Copied, not blended: the window shows the canvas's colours as they are, whatever
        // its alpha channel holds.
        sf::RenderStates states(sf::BlendNone);
        if (placement_.filter == PictureFilter::SharpBilinear && hasSharpBilinear_)
            states.shader = &sharpBilinear_;
        window_->draw(*picture_, states);
    } else if (placement_.rect.width != static_cast<int>(size.x) ||
               placement_.rect.height != static_cast<int>(size.y)) {
        coverBars();
    }
    if (copied)
        keepLibraryFrameLimit();
    else
        window_->display();
    if (fitAfter) fitTo(size);
}

// Only the bars are cleared, the picture covering the rest: at 3840 x 2160 a software
// OpenGL spends milliseconds clearing the whole window. OpenGL counts rows from the bottom.
void WindowPicture::clearBars() {
    if (!window_->setActive(true)) return;
    const PixelRect& r = placement_.rect;
    const auto height = static_cast<GLint>(fittedSize_.y);
    const PixelRect bars[2] = {
        r.x > 0 ? PixelRect{0, 0, r.x, height} : PixelRect{0, 0, r.width, r.y},
        r.x > 0
            ? PixelRect{r.x + r.width, 0, static_cast<int>(fittedSize_.x) - r.x - r.width, height}
            : PixelRect{0, r.y + r.height, r.width, height - r.y - r.height}};
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, height - bar.y - bar.height, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void WindowPicture::copyIntoWindow() {
    // The frame, read back from the canvas bottom row first (OpenGL's order) in the order
    // of the window's pixels, is scaled straight into the memory the desktop copies from,
    // once it has taken the last one.
    if (canvas_.setActive(true))
        glReadPixels(0, 0, kPictureWidth, kPictureHeight, kBgra, GL_UNSIGNED_BYTE,
                     canvasPixels_.data());
    copy_->waitForDesktop();
    scaler_.scale(canvasPixels_.data() + std::ptrdiff_t{kPictureHeight - 1} * kPictureWidth,
                  -kPictureWidth, copy_->pixels(), copy_->stride());
    copy_->put(placement_.rect, {static_cast<int>(fittedSize_.x), static_cast<int>(fittedSize_.y)});
}

void WindowPicture::setLibraryFrameLimit(unsigned framesPerSecond) {
    frameLimit_ = framesPerSecond;
    sinceLimitedFrame_.restart();
}

// As SFML's own swap keeps it: whatever is left of the frame's time is slept, from the end of
// the last such sleep.
void WindowPicture::keepLibraryFrameLimit() {
    if (frameLimit_ == 0) return;
    sf::sleep(sf::seconds(1.0f / static_cast<float>(frameLimit_)) -
              sinceLimitedFrame_.getElapsedTime());
    sinceLimitedFrame_.restart();
}

} // namespace bw
