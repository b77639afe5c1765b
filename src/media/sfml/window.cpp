// The window of the SFML layer: opening it on the desktop, its events and the keys held (kept
// from its key events, held_keys.h), and the present of each frame. The drawing is drawing.cpp's,
// the sound sound.cpp's.
#include <sstream>
#include <string>

#include "media/sfml/audio_probe.h"
#include "media/sfml/sfml_media_private.h"

namespace bw {

namespace {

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

// The keys reach the window again (it has the focus back, or is shown again with it): the
// keyboard is read once, so that a key the player holds down already counts at once, as it
// would had it been pressed now. (Reading it costs a round trip to the display: only here,
// never in a steady frame, where the key events alone tell what is held.)
void keysReachAgain(Media& media) {
    HeldKeys now;
    now.fire = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::X);
    now.up = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Up);
    now.down = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Down);
    now.left = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Left);
    now.right = sf::Keyboard::isKeyPressed(sf::Keyboard::Key::Right);
    media.keys.holdFromKeyboard(now);
}

} // namespace

void MediaDeleter::operator()(Media* media) const {
    if (!media) return;
    stopSounds(media->sound);
    delete media;
}

MediaPtr openMedia(std::string& error) {
    prepareAudioEnvironment();
    const std::unique_ptr<DesktopDisplay> display = openDesktopDisplay(error);
    if (!display) return MediaPtr{};

    MediaPtr media;
    // Sized for the desktop's scale and the screen (640 x 480 on most), in the middle of its
    // screen, wholly on it where it fits.
    const PixelRect area = display->screenArea();
    const PixelSize opening = openingWindowSize(display->scale(), {area.width, area.height});
    const PixelRect centred = centredOn(opening, area);
    {
        // SFML's first OpenGL context is made with the first of its objects, so the desktop's
        // guard over the window's creation covers the media objects as well as the window.
        QuietWindowCreation quiet;
        display->createWindow(centred, [&] {
            media.reset(new Media);
            // The window at the screen's own depth (a fixed 32 bits picks a visual the window
            // cannot have on a 16-bit screen), resizable, never full screen.
            sfml::openWindow(media->window, static_cast<unsigned>(opening.width),
                             static_cast<unsigned>(opening.height), display->depth(),
                             "Brambleward");
            if (media->window.isOpen()) media->picture.create(media->window);
        });
    }
    Media& m = *media;
    if (!m.window.isOpen()) {
        error = "the window could not be created";
        return MediaPtr{};
    }
    // Whatever size the window has or is given, the frame is drawn at 640 x 480 and scaled
    // into it at each present (WindowPicture).
    display->settleWindow(sfml::windowId(m.window), opening);
    m.window.setKeyRepeatEnabled(false); // a held key is one key press, not a stream of them
    // Vertical sync stays off, as a new window has it; the game keeps 60 frames per second
    // with its own limiter, and SFML's frame-rate limit stays off too.

    m.desktop = watchWindow(sfml::windowId(m.window));
    m.hidden = m.desktop->hidden();
    m.focused = !m.hidden && m.desktop->keyboardReaches();
    if (m.focused) keysReachAgain(m);

    openDrawing(m.drawing);
    openSounds(m.sound);
    return media;
}

namespace {

// The keys of the keyboard the game tells apart, in the order of Key; every other key is
// Key::Other.
constexpr sf::Keyboard::Key kGameKeys[] = {
    sf::Keyboard::Key::Escape, sf::Keyboard::Key::Space, sf::Keyboard::Key::P,
    sf::Keyboard::Key::X,      sf::Keyboard::Key::Up,    sf::Keyboard::Key::Down,
    sf::Keyboard::Key::Left,   sf::Keyboard::Key::Right,
};
static_assert(sizeof(kGameKeys) / sizeof(kGameKeys[0]) == static_cast<int>(Key::Other));

Key gameKey(sf::Keyboard::Key key) {
    for (int i = 0; i < static_cast<int>(Key::Other); ++i) {
        if (kGameKeys[i] == key) return static_cast<Key>(i);
    }
    return Key::Other;
}

// Takes the watch's news of the window being hidden or shown again. Hidden (minimised, or
// rolled up by a window manager that leaves it the focus), it counts as a loss of the focus:
// true, with that event, when the keys reached the game until then.
bool noticeHiding(Media& media, Event& event) {
    media.desktop->update();
    const bool hidden = media.desktop->hidden();
    if (hidden == media.hidden) return false;
    media.hidden = hidden;
    if (!hidden) {
        // Shown again: the keys count again if the focus is still (or already) the window's.
        media.focused = media.desktop->keyboardReaches();
        if (media.focused) keysReachAgain(media);
        return false;
    }
    media.keys.releaseAll();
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
    if (!media.focused || media.desktop->keyboardReaches()) return EventKind::Other;
    media.focused = false;
    return EventKind::FocusLost;
}

} // namespace

bool mediaPollEvent(Media& media, Event& event) {
    if (noticeHiding(media, event)) return true;
    sfml::PolledEvent e;
    if (!sfml::pollEvent(media.window, e)) {
        // The window destroyed by another program ends the game as its close request does.
        // (A connection the X server has closed, the game's windows destroyed with it, ends
        // the game with a line of its own instead: the watch asks the connection first.)
        if (!media.desktop->takeDestroyed()) return false;
        event = Event{};
        event.kind = EventKind::Close;
        return true;
    }
    event = Event{};
    switch (e.kind) {
    case sfml::WindowEvent::Closed:
        event.kind = EventKind::Close;
        break;
    case sfml::WindowEvent::LostFocus:
        event.kind = focusLeaving(media);
        // Gone, the focus takes the key events elsewhere, releases too: no key is held from
        // now on. Through another program's grab of a moment the keys stay as they were (as
        // the player mostly holds them on); the focus comes back when the grab ends, and the
        // keyboard is read again then.
        if (!media.focused) media.keys.releaseAll();
        break;
    case sfml::WindowEvent::GainedFocus:
        media.focused = !media.hidden;
        if (media.focused) keysReachAgain(media);
        event.kind = EventKind::Other;
        break;
    case sfml::WindowEvent::KeyPressed:
        event.kind = EventKind::KeyPress;
        event.key = gameKey(e.key);
        // Keys typed while the window cannot be seen (rolled up, keeping the focus) are not
        // held; a release always counts.
        if (media.focused) media.keys.press(event.key);
        break;
    case sfml::WindowEvent::KeyReleased:
        event.kind = EventKind::Other;
        media.keys.release(gameKey(e.key));
        break;
    case sfml::WindowEvent::Other:
        event.kind = EventKind::Other;
        break;
    }
    return true;
}

HeldKeys mediaHeldKeys(Media& media) {
    // Those down now, and those pressed since the last frame: a tap between two frames moves
    // a step. Nothing asks the display.
    const HeldKeys held = media.keys.takeFrame();
    return media.focused ? held : HeldKeys{};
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
    watchAudioDevice(media.sound);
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
    media.desktop->holdScreenSaver(hold && !media.hidden);
}

void mediaSetLibraryFrameLimit(Media& media, unsigned int framesPerSecond) {
    media.frameLimit = framesPerSecond;
    media.window.setFramerateLimit(framesPerSecond);
    media.picture.setLibraryFrameLimit(framesPerSecond);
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

void mediaQuietLibraryReports() {
    sf::err().rdbuf(nullptr);
}

void mediaCloseWindow(Media& media) {
    media.window.close();
}

} // namespace bw
