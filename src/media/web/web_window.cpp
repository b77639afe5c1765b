// The game's window in the browser: the page's canvas and its WebGL context, the page's keys,
// focus and visibility as the game's events, and the present of each frame. The drawing is
// web_drawing.cpp's; the sound is WebSound's.
#include <emscripten/emscripten.h>

#include "media/platform.h"
#include "media/web/web_media.h"

namespace bw {

namespace {

// The page's canvas, as emscripten's html5.h names it (its id).
constexpr const char* kCanvas = "#canvas";

bool pageHidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

bool pageHasFocus() {
    return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
}

// Keeps a page event for the frames to take.
void keep(Media& media, const PageEvent& event) {
    if (!media.closed) media.input.keep(event);
}

// The game's keys do not scroll the page nor reach the browser's shortcuts (Ctrl+P prints):
// their default is prevented. Other keys go on to the browser. A key held down repeats its
// key-down events; like the desktop's window, the game takes only the first.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Media& media = *static_cast<Media*>(data);
    const Key key = pageKey(e->code, e->key);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) keep(media, PageEvent{PageEventKind::KeyDown, key});
    } else {
        keep(media, PageEvent{PageEventKind::KeyUp, key});
    }
    return key != Key::Other && !media.closed;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    keep(*static_cast<Media*>(data),
         PageEvent{type == EMSCRIPTEN_EVENT_BLUR ? PageEventKind::Blur : PageEventKind::Focus});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    PageEvent event{e->hidden ? PageEventKind::Hidden : PageEventKind::Shown};
    if (!e->hidden) event.focused = pageHasFocus();
    keep(*static_cast<Media*>(data), event);
    return EM_FALSE;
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

    m.input.start(pageHidden(), pageHasFocus());
    listen(&m);
    return media;
}

bool mediaPollEvent(Media& media, Event& event) {
    return media.input.take(event);
}

HeldKeys mediaHeldKeys(Media& media) {
    return media.input.heldKeys();
}

void mediaPresent(Media& media) {
    if (media.input.hidden() || media.closed) return;
    flushBatch(media);
    presentFrame(media);
}

bool mediaWindowSeen(Media& media) {
    return !media.input.hidden();
}

// A page holds no screen saver off.
void mediaHoldScreenSaver(Media&, bool) {}

void mediaCloseWindow(Media& media) {
    if (media.closed) return;
    media.sound.close();
    listen(nullptr); // the page's keys are the browser's again
    media.closed = true;
    media.input.clear();
    // The last frame goes: the page shows its own notice over a black canvas.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace bw
