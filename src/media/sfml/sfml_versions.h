// Where the SFML versions the game builds on differ: SFML 2.5 (Debian 12), 2.6 (Debian 13)
// and 3.x (Debian testing and later). Every call the game makes that is spelt differently in
// SFML 3 goes through one of these small functions, so that the rest of the SFML layer, the
// data pack's generator and its checks read the same on every version. SFML 2.5 and 2.6 share
// one spelling; the few places where 2.5 alone needs help are named where they live
// (x11/xlib_overrides.cpp). How the game asks whether there is a sound device differs too:
// OpenAL under SFML 2, SFML's own audio engine under SFML 3 (audio_probe.cpp).
#pragma once

#include <SFML/Audio.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

#if SFML_VERSION_MAJOR >= 3
#define BRAMBLEWARD_SFML3 1
#else
#define BRAMBLEWARD_SFML3 0
#endif

namespace bw::sfml {

// --- Pictures ---------------------------------------------------------------------------

inline sf::Color pixel(const sf::Image& image, unsigned x, unsigned y) {
#if BRAMBLEWARD_SFML3
    return image.getPixel({x, y});
#else
    return image.getPixel(x, y);
#endif
}

inline void setPixel(sf::Image& image, unsigned x, unsigned y, sf::Color colour) {
#if BRAMBLEWARD_SFML3
    image.setPixel({x, y}, colour);
#else
    image.setPixel(x, y, colour);
#endif
}

// Makes `image` a picture of width x height pixels, all of `colour`.
inline void makeImage(sf::Image& image, unsigned width, unsigned height,
                      sf::Color colour = sf::Color::Black) {
#if BRAMBLEWARD_SFML3
    image.resize({width, height}, colour);
#else
    image.create(width, height, colour);
#endif
}

// Gives an off-screen canvas its size; false when the driver refuses one.
inline bool makeCanvas(sf::RenderTexture& canvas, unsigned width, unsigned height) {
#if BRAMBLEWARD_SFML3
    return canvas.resize({width, height});
#else
    return canvas.create(width, height);
#endif
}

// A rectangle's edges and size, as SFML 2 named them (SFML 3 keeps a position and a size).
struct Box {
    float left;
    float top;
    float width;
    float height;
};

inline Box boxOf(const sf::FloatRect& rect) {
#if BRAMBLEWARD_SFML3
    return {rect.position.x, rect.position.y, rect.size.x, rect.size.y};
#else
    return {rect.left, rect.top, rect.width, rect.height};
#endif
}

// --- Fonts and texts --------------------------------------------------------------------

inline bool openFont(sf::Font& font, const std::string& path) {
#if BRAMBLEWARD_SFML3
    return font.openFromFile(path);
#else
    return font.loadFromFile(path);
#endif
}

// A text drawable of `font`, empty, at the default character size of 30. (SFML 3 has no text
// without a font.)
inline sf::Text textOf(const sf::Font& font) {
#if BRAMBLEWARD_SFML3
    return sf::Text(font, "", 30);
#else
    return sf::Text("", font, 30);
#endif
}

// --- Sounds -----------------------------------------------------------------------------

inline void setLooping(sf::Sound& sound, bool loop) {
#if BRAMBLEWARD_SFML3
    sound.setLooping(loop);
#else
    sound.setLoop(loop);
#endif
}

// Opens a WAV file to write 16-bit mono samples at `rate` into.
inline bool openMonoSoundFile(sf::OutputSoundFile& file, const std::string& path, unsigned rate) {
#if BRAMBLEWARD_SFML3
    return file.openFromFile(path, rate, 1, {sf::SoundChannel::Mono});
#else
    return file.openFromFile(path, rate, 1);
#endif
}

// --- The window -------------------------------------------------------------------------

// Opens `window` at width x height pixels of `depth` bits, titled `title`, resizable and
// closable, never full screen, with a depth and a stencil buffer.
inline void openWindow(sf::RenderWindow& window, unsigned width, unsigned height, unsigned depth,
                       const char* title) {
    sf::ContextSettings settings;
    settings.depthBits = 24;
    settings.stencilBits = 8;
#if BRAMBLEWARD_SFML3
    window.create(sf::VideoMode({width, height}, depth), title,
                  sf::Style::Resize | sf::Style::Close, sf::State::Windowed, settings);
#else
    window.create(sf::VideoMode(width, height, depth), title, sf::Style::Resize | sf::Style::Close,
                  settings);
#endif
}

// The window's handle: its X id, or on Windows its HWND.
inline sf::WindowHandle nativeHandle(const sf::Window& window) {
#if BRAMBLEWARD_SFML3
    return window.getNativeHandle();
#else
    return window.getSystemHandle();
#endif
}

// A window handle as a number: an X id as it is, an HWND by its value.
template <typename Handle> unsigned long handleNumber(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>)
        return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle));
    else
        return static_cast<unsigned long>(handle);
}

// The window's handle as a number: its X id, or on Windows its HWND's value (which fits in 32
// bits, as between 32- and 64-bit programs).
inline unsigned long windowId(const sf::Window& window) {
    return handleNumber(nativeHandle(window));
}

inline void setIcon(sf::Window& window, const sf::Image& icon) {
#if BRAMBLEWARD_SFML3
    window.setIcon(icon.getSize(), icon.getPixelsPtr());
#else
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
#endif
}

// The window events the game tells apart; every other kind is Other.
enum class WindowEvent { Closed, LostFocus, GainedFocus, KeyPressed, KeyReleased, Other };

struct PolledEvent {
    WindowEvent kind = WindowEvent::Other;
    sf::Keyboard::Key key = sf::Keyboard::Key::Unknown; // of a key press or release
};

// Takes the next event from the window's queue; false when it is empty.
inline bool pollEvent(sf::Window& window, PolledEvent& polled) {
    polled = PolledEvent{};
#if BRAMBLEWARD_SFML3
    const std::optional<sf::Event> event = window.pollEvent();
    if (!event) return false;
    if (event->is<sf::Event::Closed>()) {
        polled.kind = WindowEvent::Closed;
    } else if (event->is<sf::Event::FocusLost>()) {
        polled.kind = WindowEvent::LostFocus;
    } else if (event->is<sf::Event::FocusGained>()) {
        polled.kind = WindowEvent::GainedFocus;
    } else if (const auto* press = event->getIf<sf::Event::KeyPressed>()) {
        polled.kind = WindowEvent::KeyPressed;
        polled.key = press->code;
    } else if (const auto* release = event->getIf<sf::Event::KeyReleased>()) {
        polled.kind = WindowEvent::KeyReleased;
        polled.key = release->code;
    }
#else
    sf::Event event;
    if (!window.pollEvent(event)) return false;
    switch (event.type) {
    case sf::Event::Closed:
        polled.kind = WindowEvent::Closed;
        break;
    case sf::Event::LostFocus:
        polled.kind = WindowEvent::LostFocus;
        break;
    case sf::Event::GainedFocus:
        polled.kind = WindowEvent::GainedFocus;
        break;
    case sf::Event::KeyPressed:
        polled.kind = WindowEvent::KeyPressed;
        polled.key = event.key.code;
        break;
    case sf::Event::KeyReleased:
        polled.kind = WindowEvent::KeyReleased;
        polled.key = event.key.code;
        break;
    default:
        break;
    }
#endif
    return true;
}

} // namespace bw::sfml
