// The SFML media layer: the real window, textures, fonts and sounds behind media.h.
// This and window_picture.cpp (the window's size and place, and the frame's way into it) are
// the only files of the game that include SFML; what differs between SFML versions is
// spelt in sfml_versions.h.
//
// Everything is created when the window opens and reused for the whole run: one texture
// per picture file (loaded the first time it is asked for, never again), one sprite that
// every draw reuses, one text drawable per text of the game (its string is only replaced
// when the game's string changes), the two fonts, six sound buffers and three sounds. The
// sound buffers and sounds are made anew, once, when the audio device was lost and opens again
// (a sound server that restarted): that is no steady frame. Whether it is still there is asked
// once a second, a question that costs next to nothing.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "media/audio_probe.h"
#include "media/desktop.h"
#include "media/png_header.h"
#include "media/sfml_media.h"
#include "media/sfml_versions.h"
#include "media/window_picture.h"

namespace bw {

namespace {

constexpr int kPics = static_cast<int>(Pic::Count);
constexpr int kSoundBuffers = static_cast<int>(Sound::Count) - 1; // Sound::None has none
constexpr int kTextSlots = static_cast<int>(TextId::Count);
constexpr int kWidthSlots = 16;
constexpr const char* kFontFile = "Eurostib.TTF";
// Every text is drawn at the text drawable's default character size of 30 (scaled, where a
// text is drawn smaller or larger), so that is the one size whose glyphs are prepared.
constexpr unsigned kTextCharacterSize = 30;

sf::Color toSf(Color c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

// One text drawable of the game (the score, the Area title, the banner), kept under the
// text's id: its string is laid out again only when the text shows other characters.
struct TextSlot {
    std::optional<sf::Text> drawable; // made at start-up
    Font font = Font::None;
    std::string shownString; // what `drawable` holds
};

// A measured width, remembered by font and characters.
struct WidthSlot {
    Font font = Font::None;
    std::string string;
    float width = 0;
};

#if BRAMBLEWARD_SFML3
// The length of the silence that SFML 3's engine plays over and over to show that it still
// plays (Audio::heartbeat): a second and a frame, a prime number of sample frames, so that
// no whole number of the device's periods brings its position back to where it was.
constexpr std::size_t kHeartbeatSamples = 44101;
#endif

// The six sound buffers, loaded from the data pack as they are made; a missing file leaves
// its buffer empty (SFML says why) and its sound silent. `none` is the music's until the
// first Area load gives it one of the game's.
struct SoundBuffers {
    std::array<sf::SoundBuffer, kSoundBuffers> each{};
    sf::SoundBuffer none;
#if BRAMBLEWARD_SFML3
    sf::SoundBuffer silence;
#endif

    SoundBuffers() {
        for (int i = 0; i < kSoundBuffers; ++i) {
            (void)each[i].loadFromFile(soundFile(static_cast<Sound>(i + 1)));
        }
#if BRAMBLEWARD_SFML3
        const std::vector<std::int16_t> zeros(kHeartbeatSamples, 0);
        (void)silence.loadFromSamples(zeros.data(), zeros.size(), 1, 44100,
                                      {sf::SoundChannel::Mono});
#endif
    }
    const sf::SoundBuffer& of(Sound sound) const {
        return each[static_cast<int>(sound) - 1];
    }
};

// The sound buffers and the three sounds; they exist only when there is an audio device.
struct Audio {
    SoundBuffers buffers; // first: every sound is made with its buffer
    sf::Sound fireSound{buffers.of(Sound::Pluck1)};
    sf::Sound pickupSound{buffers.of(Sound::Pluck2)};
    sf::Sound music{buffers.none};
#if BRAMBLEWARD_SFML3
    // SFML 3's engine keeps its sounds "playing" when its device stops taking sound (its
    // sound server gone), and says nothing: their positions stand still. This silence, played
    // over and over for as long as the sounds live, shows whether they still move.
    sf::Sound heartbeat{buffers.silence};

    Audio() {
        sfml::setLooping(heartbeat, true);
        heartbeat.play();
    }
#endif
};

// What the music is to be doing, kept apart from the sounds so that it can be taken up again
// where it would be when the sounds are made anew.
struct MusicState {
    int buffer = 0; // the game's sound number (1 ... kSoundBuffers), 0 for none
    bool looping = false;
    float volume = 100;
    bool playing = false; // since `sincePlay` was restarted, unless stopped
    sf::Clock sincePlay;
};

// How often, in frames, the game asks whether the audio device is still there.
constexpr int kAudioCheckFrames = 60;

#if BRAMBLEWARD_SFML3
// What was last seen of the heartbeat (Audio::heartbeat), and when. Its position is compared
// only after half a second has passed (frames run faster than the clock in tests), and a
// standstill counts only once it has been seen moving on this device: a device that never
// took sound (a suspended output) is not lost, and is not opened again and again.
struct HeartbeatWatch {
    sf::Time position;
    sf::Clock sinceLook;
    bool moved = false;
};
#endif

} // namespace

// Members are declared in the order of creation at start-up, so that they are released in
// the reverse order: each sound before its buffer, each sprite and text before its picture
// or font, the window last.
struct Media {
    sf::RenderWindow window;
    // The 640 x 480 canvas every frame is drawn into, scaled into the window at its present.
    WindowPicture picture;

    std::array<sf::Texture, kPics> textures{};
    std::array<Size, kPics> sizes{};
    std::array<bool, kPics> loaded{};
    // Sprites drawn one after another with the same picture (the player's shots, the life
    // icons) are gathered into one batch of quads and drawn together when the picture
    // changes or anything else is drawn, so the order on screen is the order of the calls.
    // The array keeps its room from frame to frame.
    sf::VertexArray batch{sf::PrimitiveType::Triangles};
    int batchPic = -1;

    std::array<TextSlot, kTextSlots> texts{};
    std::array<WidthSlot, kWidthSlots> widths{};
    int nextWidthSlot = 0;
    std::optional<sf::Text> measure; // reused by every width measurement

    sf::Font gameFont;
    sf::Font bannerFont;
    // Whether each font can draw the game's texts (see loadFont); texts of one that cannot
    // are not drawn at all.
    bool gameFontDraws = false;
    bool bannerFontDraws = false;

    std::optional<Audio> audio;
    MusicState music;
    // Set when the device was lost: the game then looks for one again at every check.
    bool audioLost = false;
    int framesToAudioCheck = kAudioCheckFrames;
#if BRAMBLEWARD_SFML3
    HeartbeatWatch heartbeat;
#endif

    // Whether the window has the keyboard focus and can be seen: the held keys count only
    // while it has and can. Known at start-up, then followed through the window's focus
    // events and the watch's news of it being hidden and shown, as they are taken.
    bool focused = false;
    // The window's place on the desktop, and whether nobody can see it (minimised, rolled
    // up): then nothing is drawn or shown, and the frames go on at their pace unseen.
    WindowWatch desktop;
    bool hidden = false;
    // Set by a test tool that runs many frames and shows only a few (mediaSetDrawing).
    bool notDrawing = false;
    // SFML's frame-rate limit when it paces the game (0: off), and the clock that keeps
    // that pace while no frame is shown (SFML waits inside the present it is not given).
    unsigned frameLimit = 0;
    sf::Clock restClock;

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
// bitmap font of other sizes), nor when its glyphs have widths but no outlines (a TrueType
// file cut short keeps its widths at the start and loses the outlines further on). SFML has
// said why in the first two cases, the game says so in the third; such a font must not be
// drawn with, as SFML would still lay a small square of the text's colour for every glyph.
bool loadFont(sf::Font& font) {
    if (!sfml::openFont(font, kFontFile)) return false;
    bool inked = false;
    bool advances = false;
    for (std::uint32_t c = 32; c < 127; ++c) {
        const sf::Glyph& glyph = font.getGlyph(c, kTextCharacterSize, false);
        advances = advances || glyph.advance > 0;
        const sfml::Box box = sfml::boxOf(glyph.bounds);
        inked = inked || (box.width > 0 && box.height > 0);
    }
    if (advances && !inked) {
        std::fprintf(stderr,
                     "brambleward: the font \"%s\" has no glyph outlines; no text is drawn\n",
                     kFontFile);
    }
    return inked;
}

// Texts of an id outside the game's share the slot of TextId::Other, which only costs
// string updates.
TextSlot& slotFor(Media& media, const Text& text) {
    const auto i = static_cast<int>(text.id);
    return media.texts[i < kTextSlots ? i : static_cast<int>(TextId::Other)];
}

// Holds back SFML's error stream while the window is created, then passes it on without
// SFML's complaint that it cannot set vertical sync: SFML switches vertical sync off on every
// new window, though it is off already, and complains wherever the OpenGL driver offers no
// swap control (Xvfb, many remote desktops). Vertical sync stays off either way.
class QuietWindowCreation {
  public:
    QuietWindowCreation() : previous_(sf::err().rdbuf(held_.rdbuf())) {}
    QuietWindowCreation(const QuietWindowCreation&) = delete;
    QuietWindowCreation& operator=(const QuietWindowCreation&) = delete;
    ~QuietWindowCreation() {
        sf::err().rdbuf(previous_);
        std::string line;
        while (std::getline(held_, line)) {
            if (line != "Setting vertical sync not supported") sf::err() << line << '\n';
        }
        sf::err().flush();
    }

  private:
    std::stringstream held_;
    std::streambuf* previous_;
};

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
    prepareAudioEnvironment();
    endOnLostDisplay();
    // A window manager that has quit leaves its check window named; SFML asks about it.
    passOverVanishedWindows();
    DisplayCheck display;
    if (!display.open(error)) return MediaPtr{};

    MediaPtr media;
    const PixelSize opening = gameWindowOpeningSize(display);
    {
        // SFML's first OpenGL context is made with the first of its objects, so the guard
        // covers the media objects as well as the window.
        QuietWindowCreation quiet;
        CreationGuard guard;
        const WindowPlacement centred = centreGameWindow(display, opening);
        media.reset(new Media);
        // On X, SFML creates the window through two Xlib calls the game answers itself
        // (linux/xlib_overrides.cpp): XGetVisualInfo, so that SFML picks a visual of this
        // screen at its depth, and XCreateWindow, so that the window appears where `centred`
        // says.
        // The window: sized for the desktop's scale and the screen (640 x 480 on most), at
        // the screen's own depth (a fixed 32 bits picks a visual the window cannot have on a
        // 16-bit screen), resizable, never full screen.
        sfml::openWindow(media->window, static_cast<unsigned>(opening.width),
                         static_cast<unsigned>(opening.height), display.depth(), "Brambleward");
        if (media->window.isOpen()) media->picture.create(media->window);
    }
    Media& m = *media;
    if (!m.window.isOpen()) {
        error = "the window could not be created";
        return MediaPtr{};
    }
    // Whatever size the window has or is given, the frame is drawn at 640 x 480 and scaled
    // into it at each present (WindowPicture).
    settleGameWindow(m.window, display, opening);
    m.window.setKeyRepeatEnabled(false); // a held key is one key press, not a stream of them
    // Vertical sync stays off, as a new window has it; the game keeps 60 frames per second
    // with its own limiter, and SFML's frame-rate limit stays off too.

    m.desktop.open(sfml::windowId(m.window));
    m.hidden = m.desktop.hidden();
    m.focused = !m.hidden && m.desktop.keyboardReaches();

    for (auto& slot : m.texts) {
        slot.drawable.emplace(sfml::textOf(m.gameFont));
        slot.shownString.reserve(64);
    }
    for (auto& slot : m.widths)
        slot.string.reserve(64);
    m.measure.emplace(sfml::textOf(m.gameFont));

    m.gameFontDraws = loadFont(m.gameFont);
    m.bannerFontDraws = loadFont(m.bannerFont);

    if (!audioDeviceAvailable()) {
        std::fprintf(stderr, "brambleward: no audio device; playing without sound\n");
        return media;
    }
    m.audio.emplace();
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
            // Ivette is the game's icon, as on the desktop: the window shows her in task bars
            // and window switchers.
            if (pic == Pic::Ivette) {
                const sf::Image icon = texture.copyToImage();
                sfml::setIcon(media.window, icon);
                media.desktop.setIcon(static_cast<int>(size.x), static_cast<int>(size.y),
                                      icon.getPixelsPtr());
            }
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
    media.picture.target().draw(media.batch, states);
    media.batch.clear();
}

} // namespace

void mediaClear(Media& media, Color color) {
    if (media.hidden || media.notDrawing) return;
    flushBatch(media);
    media.picture.target().clear(toSf(color));
}

void mediaDrawSprite(Media& media, const Sprite& sprite) {
    const auto i = static_cast<int>(sprite.pic);
    if (media.hidden || media.notDrawing) return;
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
    // Two triangles a sprite.
    const sf::Vertex topLeft{{left, top}, white, {0, 0}};
    const sf::Vertex bottomRight{{left + w, top + h}, white, {w, h}};
    media.batch.append(topLeft);
    media.batch.append(sf::Vertex{{left + w, top}, white, {w, 0}});
    media.batch.append(bottomRight);
    media.batch.append(topLeft);
    media.batch.append(bottomRight);
    media.batch.append(sf::Vertex{{left, top + h}, white, {0, h}});
}

void mediaDrawText(Media& media, const Text& text) {
    if (media.hidden || media.notDrawing) return;
    flushBatch(media);
    const sf::Font* font = media.font(text.font);
    if (!font || !text.string) return;
    TextSlot& slot = slotFor(media, text);
    sf::Text& drawable = *slot.drawable;
    if (slot.font != text.font) {
        drawable.setFont(*font);
        slot.font = text.font;
    }
    if (slot.shownString != text.string) {
        drawable.setString(text.string);
        slot.shownString.assign(text.string);
    }
    drawable.setPosition({text.x, text.y});
    drawable.setScale({text.scale, text.scale});
    drawable.setFillColor(toSf(text.color));
    media.picture.target().draw(drawable);
}

float mediaTextWidth(Media& media, Font font, const char* string) {
    const sf::Font* f = media.font(font);
    if (!f || !string) return 0;
    for (const auto& slot : media.widths) {
        if (slot.font == font && slot.string == string) {
            return slot.width;
        }
    }
    sf::Text& measure = *media.measure;
    measure.setFont(*f);
    measure.setString(string);
    measure.setScale({1, 1});
    WidthSlot& slot = media.widths[media.nextWidthSlot];
    media.nextWidthSlot = (media.nextWidthSlot + 1) % kWidthSlots;
    slot.font = font;
    slot.string.assign(string);
    slot.width = sfml::boxOf(measure.getLocalBounds()).width;
    return slot.width;
}

namespace {

// Gives the music the buffer, loop and volume `state` says (giving it a buffer stops it).
void applyMusic(Audio& audio, const MusicState& state) {
    audio.music.stop();
    audio.music.setBuffer(state.buffer > 0 ? audio.buffers.each[state.buffer - 1]
                                           : audio.buffers.none);
    sfml::setLooping(audio.music, state.looping);
    audio.music.setVolume(state.volume);
}

// Where the music would be now, had it played on since it was started: nothing when it has
// ended (or was never started).
std::optional<sf::Time> musicPosition(const Audio& audio, const MusicState& state) {
    if (!state.playing || state.buffer == 0) return std::nullopt;
    const std::int64_t length = audio.buffers.each[state.buffer - 1].getDuration().asMicroseconds();
    const std::int64_t played = state.sincePlay.getElapsedTime().asMicroseconds();
    if (length <= 0) return std::nullopt;
    if (played < length) return sf::microseconds(played);
    if (!state.looping) return std::nullopt;
    return sf::microseconds(played % length);
}

// Whether the device the sounds play on is gone: OpenAL says so under SFML 2; under SFML 3
// the heartbeat has stood still since the last look.
bool soundsLost(Media& media) {
#if BRAMBLEWARD_SFML3
    HeartbeatWatch& watch = media.heartbeat;
    if (watch.sinceLook.getElapsedTime() < sf::milliseconds(500)) return false;
    const sf::Time position = media.audio->heartbeat.getPlayingOffset();
    const bool still = position == watch.position;
    const bool lost = still && watch.moved;
    watch.moved = watch.moved || !still;
    watch.position = position;
    watch.sinceLook.restart();
    return lost;
#else
    (void)media;
    return audioDeviceLost();
#endif
}

// Makes the sounds anew on a device opened anew, the music taken up where it would be.
void remakeAudio(Media& media) {
    media.audioLost = false;
#if BRAMBLEWARD_SFML3
    media.heartbeat = HeartbeatWatch{};
#endif
    Audio& audio = media.audio.emplace();
    applyMusic(audio, media.music);
    if (const std::optional<sf::Time> position = musicPosition(audio, media.music)) {
        audio.music.play();
        audio.music.setPlayingOffset(*position);
    }
}

// Once a second, counted in frames: whether the device the sounds play on is still there.
// A lost one is said once, and its sounds are all released (only then does SFML 2 let its
// device go); from then on, every check looks for a device again, and the sounds are made
// anew on the first that opens, on whatever server or output is there now.
void watchAudioDevice(Media& media) {
    if (--media.framesToAudioCheck > 0) return;
    media.framesToAudioCheck = kAudioCheckFrames;
    if (media.audio && soundsLost(media)) {
        if (!media.audioLost) {
            std::fprintf(stderr,
                         "brambleward: the sound device was lost; the sound comes back when "
                         "it does\n");
        }
        media.audioLost = true;
        const DroppedStandardError dropped;
        media.audio.reset();
    }
    if (media.audioLost && !media.audio && audioDeviceAvailable(true)) remakeAudio(media);
}

} // namespace

void mediaSound(Media& media, SoundOp op, int arg) {
    MusicState& music = media.music;
    switch (op) {
    case SoundOp::MusicStop:
        music.playing = false;
        break;
    case SoundOp::MusicBuffer:
        music.playing = false; // giving the music a buffer stops it
        music.buffer = arg > 0 && arg <= kSoundBuffers ? arg : 0;
        break;
    case SoundOp::MusicLoop:
        music.looping = arg != 0;
        break;
    case SoundOp::MusicVolume:
        music.volume = static_cast<float>(arg);
        break;
    case SoundOp::MusicPlay:
        if (music.buffer > 0) {
            music.playing = true;
            music.sincePlay.restart();
        }
        break;
    default:
        break;
    }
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
        applyMusic(a, music);
        break;
    case SoundOp::MusicLoop:
        sfml::setLooping(a.music, music.looping);
        break;
    case SoundOp::MusicVolume:
        a.music.setVolume(music.volume);
        break;
    case SoundOp::MusicPlay:
        if (music.buffer > 0) a.music.play();
        break;
    }
}

namespace {

// Takes the watch's news of the window being hidden or shown again. Hidden (minimised, or
// rolled up by a window manager that leaves it the focus), it counts as a loss of the focus:
// true, with that event, when the keys reached the game until then.
bool noticeHiding(Media& media, Event& event) {
    media.desktop.update();
    const bool hidden = media.desktop.hidden();
    if (hidden == media.hidden) return false;
    media.hidden = hidden;
    if (!hidden) {
        // Shown again: the keys count again if the focus is still (or already) the window's.
        media.focused = media.desktop.keyboardReaches();
        return false;
    }
    if (!media.focused) return false;
    media.focused = false;
    event = Event{};
    event.kind = EventKind::FocusLost;
    return true;
}

// SFML reports a loss of the focus for every focus-out X sends, also when another program
// grabs the keyboard for a moment (a hot-key daemon taking a volume key, the window manager
// moving the window or running its own shortcut), though the focus has not moved. Only a
// real loss counts: X is asked where the focus is now. Losing what it had already lost
// changes nothing.
EventKind focusLeaving(Media& media) {
    if (!media.focused || media.desktop.keyboardReaches()) return EventKind::Other;
    media.focused = false;
    return EventKind::FocusLost;
}

} // namespace

bool mediaPollEvent(Media& media, Event& event) {
    if (noticeHiding(media, event)) return true;
    sfml::PolledEvent e;
    if (!sfml::pollEvent(media.window, e)) return false;
    event = Event{};
    switch (e.kind) {
    case sfml::WindowEvent::Closed:
        event.kind = EventKind::Close;
        break;
    case sfml::WindowEvent::LostFocus:
        event.kind = focusLeaving(media);
        break;
    case sfml::WindowEvent::GainedFocus:
        media.focused = !media.hidden;
        event.kind = EventKind::Other;
        break;
    case sfml::WindowEvent::KeyPressed:
        event.kind = EventKind::KeyPress;
        switch (e.key) {
        case sf::Keyboard::Key::Escape:
            event.key = Key::Escape;
            break;
        case sf::Keyboard::Key::Space:
            event.key = Key::Space;
            break;
        case sf::Keyboard::Key::P:
            event.key = Key::P;
            break;
        case sf::Keyboard::Key::X:
            event.key = Key::X;
            break;
        case sf::Keyboard::Key::Up:
            event.key = Key::Up;
            break;
        case sf::Keyboard::Key::Down:
            event.key = Key::Down;
            break;
        case sf::Keyboard::Key::Left:
            event.key = Key::Left;
            break;
        case sf::Keyboard::Key::Right:
            event.key = Key::Right;
            break;
        default:
            event.key = Key::Other;
            break;
        }
        break;
    case sfml::WindowEvent::Other:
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
    held.fire = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::X);
    held.up = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Up);
    held.down = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Down);
    held.left = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Left);
    held.right = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Right);
    return held;
}

namespace {

// A frame nobody can see is not shown (and was not drawn); where SFML paces the game, its
// wait happens here instead of inside the present.
void restUnseen(Media& media) {
    if (media.frameLimit == 0) return;
    sf::sleep(sf::seconds(1.0f / static_cast<float>(media.frameLimit)) -
              media.restClock.getElapsedTime());
    media.restClock.restart();
}

} // namespace

void mediaPresent(Media& media) {
    watchAudioDevice(media);
    if (media.hidden) {
        restUnseen(media);
        return;
    }
    flushBatch(media);
    media.picture.present();
}

bool mediaWindowSeen(Media& media) {
    return !media.hidden;
}

void mediaHoldScreenSaver(Media& media, bool hold) {
    media.desktop.holdScreenSaver(hold && !media.hidden);
}

void mediaSetLibraryFrameLimit(Media& media, unsigned int framesPerSecond) {
    media.frameLimit = framesPerSecond;
    media.window.setFramerateLimit(framesPerSecond);
}

void mediaSetWindowSize(Media& media, unsigned int width, unsigned int height) {
    media.window.setSize({width, height});
}

void mediaSetDrawing(Media& media, bool drawing) {
    media.notDrawing = !drawing;
}

unsigned long mediaWindowId(Media& media) {
    return sfml::windowId(media.window);
}

void mediaCloseWindow(Media& media) {
    media.window.close();
}

} // namespace bw
