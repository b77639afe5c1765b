// The game's window in the browser: the page's canvas and its WebGL context, the page's keys,
// focus and visibility as the game's events, and the present of each frame. The drawing is
// web_drawing.cpp's; the sound is WebSound's.
#include <emscripten/emscripten.h>

#include <cstring>

#include "media/platform.h"
#include "media/web/web_media.h"

namespace bw {

namespace {

// The page's canvas, as emscripten's html5.h names it (its id).
constexpr const char* kCanvas = "#canvas";

// The game's key for a key event of the page. The letters by the character they type on the
// player's layout (as the desktop reads them), with or without Shift; the others by the key
// itself.
Key gameKey(const EmscriptenKeyboardEvent& e) {
    struct Named {
        const char* code;
        Key key;
    };
    static constexpr Named kByCode[] = {
        {"Escape", Key::Escape},  {"Space", Key::Space},    {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    };
    for (const Named& named : kByCode) {
        if (std::strcmp(e.code, named.code) == 0) return named.key;
    }
    if (std::strcmp(e.key, "Escape") == 0) return Key::Escape;
    if (std::strcmp(e.key, " ") == 0) return Key::Space;
    if (std::strcmp(e.key, "x") == 0 || std::strcmp(e.key, "X") == 0) return Key::X;
    if (std::strcmp(e.key, "p") == 0 || std::strcmp(e.key, "P") == 0) return Key::P;
    return Key::Other;
}

// Keeps a page event for the frames to take; a ring already full drops it.
void keep(Media& media, PageEventKind kind, Key key = Key::Other) {
    if (media.closed || media.eventCount == kPageEvents) return;
    media.events[(media.firstEvent + media.eventCount) % kPageEvents] = PageEvent{kind, key};
    ++media.eventCount;
}

// The game's keys do not scroll the page nor reach the browser's shortcuts (Ctrl+P prints):
// their default is prevented. Other keys go on to the browser. A key held down repeats its
// key-down events; like the desktop's window, the game takes only the first.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Media& media = *static_cast<Media*>(data);
    const Key key = gameKey(*e);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) keep(media, PageEventKind::KeyDown, key);
    } else {
        keep(media, PageEventKind::KeyUp, key);
    }
    return key != Key::Other && !media.closed;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    keep(*static_cast<Media*>(data),
         type == EMSCRIPTEN_EVENT_BLUR ? PageEventKind::Blur : PageEventKind::Focus);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    keep(*static_cast<Media*>(data), e->hidden ? PageEventKind::Hidden : PageEventKind::Shown);
    return EM_FALSE;
}

bool pageHidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

bool pageHasFocus() {
    return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
}

void listen(Media* media) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, media, EM_TRUE, media ? onKey : nullptr);
    emscripten_set_keyup_callback(window, media, EM_TRUE, media ? onKey : nullptr);
    // The window's own focus and blur only, not caught on their way to the page's elements
    // (a canvas losing the focus to the page around it is no loss of the page's focus).
    emscripten_set_blur_callback(window, media, EM_FALSE, media ? onFocus : nullptr);
    emscripten_set_focus_callback(window, media, EM_FALSE, media ? onFocus : nullptr);
    emscripten_set_visibilitychange_callback(media, EM_TRUE, media ? onVisibility : nullptr);
}

} // namespace

void MediaDeleter::operator()(Media* media) const {
    if (!media) return;
    mediaCloseWindow(*media);
    delete media;
}

MediaPtr openMedia(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The frame is composed in a canvas of its own and copied over the whole page's canvas:
    // the page's needs no alpha, depth, stencil nor antialiasing.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context(kCanvas, &attributes);
    }
    if (context <= 0) {
        error = "the browser gives the page no WebGL";
        return MediaPtr{};
    }
    emscripten_webgl_make_context_current(context);

    MediaPtr media(new Media);
    Media& m = *media;
    m.context = context;
    if (!openDrawing(m)) {
        error = "WebGL refused the game's canvas";
        return MediaPtr{};
    }
    m.sound.open();

    m.hidden = pageHidden();
    m.focused = !m.hidden && pageHasFocus();
    listen(&m);
    return media;
}

bool mediaPollEvent(Media& media, Event& event) {
    while (media.eventCount > 0) {
        const PageEvent page = media.events[media.firstEvent];
        media.firstEvent = (media.firstEvent + 1) % kPageEvents;
        --media.eventCount;
        event = Event{};
        event.kind = EventKind::Other;
        switch (page.kind) {
        case PageEventKind::KeyDown:
            // A key that reaches the page says the page has the keys, whatever the browser
            // said of its focus before (a page opened in the background, then brought up).
            if (!media.hidden) media.focused = true;
            event.kind = EventKind::KeyPress;
            event.key = page.key;
            if (media.focused) media.keys.press(page.key);
            return true;
        case PageEventKind::KeyUp:
            media.keys.release(page.key);
            return true;
        case PageEventKind::Focus:
            // The keys held while the focus was elsewhere are not known: they count from
            // their next press.
            media.focused = !media.hidden;
            return true;
        case PageEventKind::Shown:
            media.hidden = false;
            media.focused = pageHasFocus();
            return true;
        case PageEventKind::Hidden:
            media.hidden = true;
            [[fallthrough]];
        case PageEventKind::Blur:
            media.keys.releaseAll();
            if (media.focused) event.kind = EventKind::FocusLost;
            media.focused = false;
            return true;
        }
    }
    return false;
}

HeldKeys mediaHeldKeys(Media& media) {
    const HeldKeys held = media.keys.takeFrame();
    return media.focused ? held : HeldKeys{};
}

void mediaPresent(Media& media) {
    if (media.hidden || media.closed) return;
    flushBatch(media);
    presentFrame(media);
}

bool mediaWindowSeen(Media& media) {
    return !media.hidden;
}

// A page holds no screen saver off.
void mediaHoldScreenSaver(Media&, bool) {}

void mediaCloseWindow(Media& media) {
    if (media.closed) return;
    media.sound.close();
    listen(nullptr); // the page's keys are the browser's again
    media.closed = true;
    media.eventCount = 0;
    // The last frame goes: the page shows its own notice over a black canvas.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace bw
