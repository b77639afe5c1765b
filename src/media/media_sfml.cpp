// The SFML media layer: the real window, textures, fonts and OpenAL sounds behind media.h.
// This is the only file of the game that includes SFML.
//
// Everything is created when the window opens and reused for the whole run: one texture
// per picture file (loaded the first time it is asked for, never again), one sprite that
// every draw reuses, one text drawable per text of the game (its string is only replaced
// when the game's string changes), the two fonts, six sound buffers and three sounds.
#include <AL/alc.h>
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "media/png_header.h"
#include "media/sfml_media.h"

namespace bw {

namespace {

constexpr int kPics = static_cast<int>(Pic::Count);
constexpr int kSoundBuffers = static_cast<int>(Sound::Count) - 1; // Sound::None has none
constexpr int kTextSlots = 8;
constexpr int kWidthSlots = 16;
constexpr const char* kFontFile = "Eurostib.TTF";
// Every text is drawn at the text drawable's default character size of 30 (scaled, where a
// text is drawn smaller or larger), so that is the one size whose glyphs are prepared.
constexpr unsigned kTextCharacterSize = 30;

// A connection to the X display, opened to learn whether there is one before SFML (which
// aborts without one) is asked for a window, and held until the window is open: a bare X
// server resets when its last client leaves and refuses connections while it does.
// Defined at the end of the file, away from the macros of Xlib.h.
class DisplayCheck {
  public:
    bool open(std::string& error);
    ~DisplayCheck();

  private:
    void* display_ = nullptr;
};

// Whether key presses go to the window just opened: it has the keyboard focus, or no window
// has it (the focus follows the pointer, as on an X server without a window manager) and
// the pointer is over the window. Defined at the end of the file too.
bool keyboardReachesWindow(sf::WindowHandle window);

sf::Color toSf(Color c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

// One text drawable of the game (the score, the Area title, the banner ...), remembered by
// the address of the game's Text record.
struct TextSlot {
    const Text* owner = nullptr;
    sf::Text drawable;
    Font font = Font::None;
    const char* shownPointer = nullptr;
    std::string shownString; // what `drawable` holds, to notice a buffer that changed
};

// A measured width, remembered by font and string.
struct WidthSlot {
    Font font = Font::None;
    const char* pointer = nullptr;
    std::string string;
    float width = 0;
};

// The sound buffers and the three sounds; they exist only when there is an audio device.
struct Audio {
    std::array<sf::SoundBuffer, kSoundBuffers> buffers{};
    sf::Sound fireSound;
    sf::Sound pickupSound;
    sf::Sound music;
};

// Without an audio device every OpenAL call of every sound would report an error; the game
// says so once and plays silently instead.
bool audioDeviceAvailable() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    alcCloseDevice(device);
    return true;
}

} // namespace

// Members are declared in the order of creation at start-up, so that they are released in
// the reverse order: each sound before its buffer, each sprite and text before its picture
// or font, the window last.
struct Media {
    sf::RenderWindow window;

    std::array<sf::Texture, kPics> textures{};
    std::array<Size, kPics> sizes{};
    std::array<bool, kPics> loaded{};
    // Sprites drawn one after another with the same picture (the player's shots, the life
    // icons) are gathered into one batch of quads and drawn together when the picture
    // changes or anything else is drawn, so the order on screen is the order of the calls.
    // The array keeps its room from frame to frame.
    sf::VertexArray batch{sf::Quads};
    int batchPic = -1;

    std::array<TextSlot, kTextSlots> texts{};
    std::array<WidthSlot, kWidthSlots> widths{};
    int nextWidthSlot = 0;
    sf::Text measure; // reused by every width measurement

    sf::Font gameFont;
    sf::Font bannerFont;
    // Whether each font can draw the game's texts (see loadFont); texts of one that cannot
    // are not drawn at all.
    bool gameFontDraws = false;
    bool bannerFontDraws = false;

    std::optional<Audio> audio;

    // Whether the window has the keyboard focus: the held keys count only while it has.
    // Known at start-up, then followed through the window's focus events as they are taken.
    bool focused = false;

    const sf::Font* font(Font f) const {
        switch (f) {
        case Font::Game:
            return gameFontDraws ? &gameFont : nullptr;
        case Font::Banner:
            return bannerFontDraws ? &bannerFont : nullptr;
        default:
            return nullptr;
        }
    }
};

namespace {

// Loads a font and rasterises its printable ASCII glyphs at the drawing size, so that no
// glyph is rasterised (and no glyph page grown) during play. Says whether the font can draw
// text: not when the file did not load, nor when it gave no glyph at the drawing size (a
// bitmap font of other sizes). SFML has said why; such a font must not be drawn with, as
// SFML would still lay a small square of the text's colour where each text starts.
bool loadFont(sf::Font& font) {
    if (!font.loadFromFile(kFontFile)) return false;
    bool draws = false;
    for (sf::Uint32 c = 32; c < 127; ++c)
        draws = font.getGlyph(c, kTextCharacterSize, false).advance > 0 || draws;
    return draws;
}

void setUpEffect(sf::Sound& sound, const sf::SoundBuffer& buffer) {
    sound.setBuffer(buffer);
    sound.setLoop(false);
    sound.setPitch(1.0f);
    sound.setVolume(100.0f);
    sound.setPosition(0.0f, 0.0f, 0.0f);
}

TextSlot& slotFor(Media& media, const Text& text) {
    for (auto& slot : media.texts) {
        if (slot.owner == &text) return slot;
        if (slot.owner == nullptr) {
            slot.owner = &text;
            return slot;
        }
    }
    // More texts than slots: the last slot is shared, which only costs string updates.
    TextSlot& last = media.texts.back();
    last.owner = &text;
    return last;
}

} // namespace

void MediaDeleter::operator()(Media* media) const {
    if (!media) return;
    if (media->audio) {
        media->audio->music.stop(); // the music stops before anything is released
        media->audio->fireSound.stop();
        media->audio->pickupSound.stop();
    }
    delete media;
}

MediaPtr openSfmlMedia(std::string& error) {
    DisplayCheck display;
    if (!display.open(error)) return MediaPtr{};

    MediaPtr media{new Media};
    Media& m = *media;

    // The window: 640 x 480 at 32 bits per pixel, resizable (resizing only scales the
    // picture: the default view keeps window coordinates 0..640 x 0..480), never full screen.
    m.window.create(sf::VideoMode(640, 480, 32), "Brambleward",
                    sf::Style::Resize | sf::Style::Close, sf::ContextSettings(24, 8, 0));
    if (!m.window.isOpen()) {
        error = "the window could not be created";
        return MediaPtr{};
    }
    m.window.setKeyRepeatEnabled(false); // a held key is one key press, not a stream of them
    m.window.setVerticalSyncEnabled(false);
    // No frame-rate limit here: the game keeps 60 frames per second with its own limiter.
    m.window.setFramerateLimit(0);

    m.focused = keyboardReachesWindow(m.window.getSystemHandle());

    for (auto& slot : m.texts)
        slot.shownString.reserve(64);
    for (auto& slot : m.widths)
        slot.string.reserve(64);

    m.gameFontDraws = loadFont(m.gameFont);
    m.bannerFontDraws = loadFont(m.bannerFont);

    if (!audioDeviceAvailable()) {
        std::fprintf(stderr, "brambleward: no audio device; playing without sound\n");
        return media;
    }
    Audio& a = m.audio.emplace();
    for (int i = 0; i < kSoundBuffers; ++i) {
        // A missing file leaves the buffer empty (SFML says why) and its sound silent.
        a.buffers[i].loadFromFile(soundFile(static_cast<Sound>(i + 1)));
    }
    setUpEffect(a.fireSound, a.buffers[static_cast<int>(Sound::Pluck1) - 1]);
    setUpEffect(a.pickupSound, a.buffers[static_cast<int>(Sound::Pluck2) - 1]);
    // The music has no buffer until the first Area load gives it one.
    return media;
}

namespace {

// A picture larger than the largest texture can never be shown, and SFML would decode all
// of it before saying so: a 20000 x 20000 picture costs gigabytes and many seconds. The
// size in the file's header tells at once; such a picture is refused with one line.
bool tooLargeForATexture(const char* path) {
    const Size size = pngHeaderSize(path);
    const unsigned largest = sf::Texture::getMaximumSize();
    if (static_cast<unsigned>(size.width) <= largest &&
        static_cast<unsigned>(size.height) <= largest) {
        return false;
    }
    std::fprintf(stderr,
                 "brambleward: %s is %d x %d, larger than the largest texture (%u x %u); it "
                 "stays empty\n",
                 path, size.width, size.height, largest, largest);
    return true;
}

} // namespace

Size mediaLoadPicture(Media& media, Pic pic) {
    const auto i = static_cast<int>(pic);
    if (pic == Pic::None || i >= kPics) return {};
    if (!media.loaded[i]) {
        media.loaded[i] = true;
        sf::Texture& texture = media.textures[i];
        if (tooLargeForATexture(picFile(pic))) {
            // Left empty, like any picture that fails to load.
        } else if (texture.loadFromFile(picFile(pic))) {
            texture.setSmooth(picSmooth(pic));
            const sf::Vector2u size = texture.getSize();
            media.sizes[i] = {static_cast<int>(size.x), static_cast<int>(size.y)};
        } // else SFML has said why; the picture stays empty (0 x 0) and shows nothing
    }
    return media.sizes[i];
}

namespace {

// Draws the sprites gathered so far.
void flushBatch(Media& media) {
    if (media.batch.getVertexCount() == 0) return;
    sf::RenderStates states;
    states.texture = &media.textures[media.batchPic];
    media.window.draw(media.batch, states);
    media.batch.clear();
}

} // namespace

void mediaClear(Media& media, Color color) {
    flushBatch(media);
    media.window.clear(toSf(color));
}

void mediaDrawSprite(Media& media, const Sprite& sprite) {
    const auto i = static_cast<int>(sprite.pic);
    if (sprite.pic == Pic::None || i >= kPics || sprite.rectW <= 0 || sprite.rectH <= 0) return;
    if (i != media.batchPic) {
        flushBatch(media);
        media.batchPic = i;
    }
    const float left = sprite.x;
    const float top = sprite.y;
    const auto w = static_cast<float>(sprite.rectW);
    const auto h = static_cast<float>(sprite.rectH);
    const sf::Color white = sf::Color::White;
    media.batch.append(sf::Vertex({left, top}, white, {0, 0}));
    media.batch.append(sf::Vertex({left + w, top}, white, {w, 0}));
    media.batch.append(sf::Vertex({left + w, top + h}, white, {w, h}));
    media.batch.append(sf::Vertex({left, top + h}, white, {0, h}));
}

void mediaDrawText(Media& media, const Text& text) {
    flushBatch(media);
    const sf::Font* font = media.font(text.font);
    if (!font || !text.string) return;
    TextSlot& slot = slotFor(media, text);
    if (slot.font != text.font) {
        slot.drawable.setFont(*font);
        slot.font = text.font;
    }
    if (slot.shownPointer != text.string || slot.shownString != text.string) {
        slot.drawable.setString(text.string);
        slot.shownPointer = text.string;
        slot.shownString.assign(text.string);
    }
    slot.drawable.setPosition(text.x, text.y);
    slot.drawable.setScale(text.scale, text.scale);
    slot.drawable.setFillColor(toSf(text.color));
    media.window.draw(slot.drawable);
}

float mediaTextWidth(Media& media, Font font, const char* string) {
    const sf::Font* f = media.font(font);
    if (!f || !string) return 0;
    for (const auto& slot : media.widths) {
        if (slot.font == font && slot.pointer == string && slot.string == string) {
            return slot.width;
        }
    }
    media.measure.setFont(*f);
    media.measure.setString(string);
    media.measure.setScale(1, 1);
    WidthSlot& slot = media.widths[media.nextWidthSlot];
    media.nextWidthSlot = (media.nextWidthSlot + 1) % kWidthSlots;
    slot.font = font;
    slot.pointer = string;
    slot.string.assign(string);
    slot.width = media.measure.getLocalBounds().width;
    return slot.width;
}

void mediaSound(Media& media, SoundOp op, int arg) {
    if (!media.audio) return;
    Audio& a = *media.audio;
    switch (op) {
    case SoundOp::PlayFire:
        a.fireSound.play(); // from the beginning, also when it is still playing
        break;
    case SoundOp::PlayPickup:
        a.pickupSound.play();
        break;
    case SoundOp::MusicStop:
        a.music.stop();
        break;
    case SoundOp::MusicBuffer:
        // Giving the music a buffer stops it (SFML's setBuffer does so itself).
        if (arg > 0 && arg <= kSoundBuffers) {
            a.music.setBuffer(a.buffers[arg - 1]);
        } else {
            a.music.stop();
            a.music.resetBuffer();
        }
        break;
    case SoundOp::MusicLoop:
        a.music.setLoop(arg != 0);
        break;
    case SoundOp::MusicVolume:
        a.music.setVolume(static_cast<float>(arg));
        break;
    case SoundOp::MusicPlay:
        a.music.play();
        break;
    }
}

bool mediaPollEvent(Media& media, Event& event) {
    sf::Event e;
    if (!media.window.pollEvent(e)) return false;
    event = Event{};
    switch (e.type) {
    case sf::Event::Closed:
        event.kind = EventKind::Close;
        break;
    case sf::Event::LostFocus: // also when the window is minimised
        media.focused = false;
        event.kind = EventKind::FocusLost;
        break;
    case sf::Event::GainedFocus:
        media.focused = true;
        event.kind = EventKind::Other;
        break;
    case sf::Event::KeyPressed:
        event.kind = EventKind::KeyPress;
        switch (e.key.code) {
        case sf::Keyboard::Escape:
            event.key = Key::Escape;
            break;
        case sf::Keyboard::Space:
            event.key = Key::Space;
            break;
        case sf::Keyboard::P:
            event.key = Key::P;
            break;
        case sf::Keyboard::X:
            event.key = Key::X;
            break;
        case sf::Keyboard::Up:
            event.key = Key::Up;
            break;
        case sf::Keyboard::Down:
            event.key = Key::Down;
            break;
        case sf::Keyboard::Left:
            event.key = Key::Left;
            break;
        case sf::Keyboard::Right:
            event.key = Key::Right;
            break;
        default:
            event.key = Key::Other;
            break;
        }
        break;
    default:
        event.kind = EventKind::Other;
        break;
    }
    return true;
}

HeldKeys mediaHeldKeys(Media& media) {
    // The keyboard's state is the whole display's: keys held for another window are not
    // the game's.
    HeldKeys held;
    if (!media.focused) return held;
    held.fire = sf::Keyboard::isKeyPressed(sf::Keyboard::X);
    held.up = sf::Keyboard::isKeyPressed(sf::Keyboard::Up);
    held.down = sf::Keyboard::isKeyPressed(sf::Keyboard::Down);
    held.left = sf::Keyboard::isKeyPressed(sf::Keyboard::Left);
    held.right = sf::Keyboard::isKeyPressed(sf::Keyboard::Right);
    return held;
}

void mediaPresent(Media& media) {
    flushBatch(media);
    media.window.display();
}

void mediaSetLibraryFrameLimit(Media& media, unsigned int framesPerSecond) {
    media.window.setFramerateLimit(framesPerSecond);
}

void mediaCloseWindow(Media& media) {
    media.window.close();
}

} // namespace bw

// Kept at the end of the file: Xlib.h defines macros (None, Bool, Status ...) that would
// collide with the game's names above.
#include <X11/Xlib.h>

namespace bw {
namespace {

bool DisplayCheck::open(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "no display (is DISPLAY set?)";
        return false;
    }
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        error = std::string("cannot connect to display \"") + name + "\" (is DISPLAY set?)";
        return false;
    }
    return true;
}

DisplayCheck::~DisplayCheck() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool keyboardReachesWindow(sf::WindowHandle handle) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true; // the window is open, so this hardly happens: keys count
    const auto window = static_cast<Window>(handle);
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    bool reaches = focus == window;
    if (!reaches && focus != None) {
        // Key presses go to the window under the pointer when that lies inside the focus
        // window (or the focus is PointerRoot): find the deepest window under the pointer.
        Window under = DefaultRootWindow(display);
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        bool inFocus = focus == PointerRoot || focus == under;
        while (XQueryPointer(display, under, &root, &child, &rootX, &rootY, &x, &y, &mask) &&
               child != None) {
            under = child;
            inFocus = inFocus || under == focus;
            if (under == window) break;
        }
        reaches = inFocus && under == window;
    }
    XCloseDisplay(display);
    return reaches;
}

} // namespace
} // namespace bw
