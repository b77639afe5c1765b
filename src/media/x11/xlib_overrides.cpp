// Where SFML's X11 code falls short, the game answers three of its Xlib calls itself:
// XGetVisualInfo (the choice of visual), XCreateWindow (the window's first place) and
// XSetWMNormalHints (that place kept named as the program's own). They serve every SFML
// version the game builds on: SFML 2.5.1 (Debian 12), 2.6.2 (Debian 13) and 3.1.0 (Debian
// testing) all ask for the visuals with no mask, and 2.5.1 and 3.1.0 create the window away
// from the middle of the screen (2.6.2 centres it itself, on the screen's first monitor; the
// game puts it on the monitor holding the pointer). The definitions here take the place of
// Xlib's in every program that links the SFML media layer (the game, its SFML test tools and
// benchmarks; never the headless programs), and pass every other call on to Xlib unchanged.
// sfml/window.cpp opens the window under their care.
#include "media/x11/xlib_overrides.h"
// Before Xlib's headers, whose macros (None ...) would meet the game's names.
#include "media/x11/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

// SFML (2.5, 2.6 and 3.1 alike) chooses the visual of its windows (the game's, and the hidden
// one behind its first OpenGL context) from XGetVisualInfo with no mask: every visual of every
// screen and every depth. It then creates the window on the screen DISPLAY names, at that screen's
// depth, without a border pixel. So on the second screen of a server it picks the first
// screen's visual (BadMatch in X_CreateColormap), and where the best-scoring visual has
// another depth than the screen (a 32-bit one on a 16-bit screen) it meets BadMatch in
// X_CreateWindow. The game's own definition of XGetVisualInfo, which SFML's calls reach
// before Xlib's, answers that one question with the visuals SFML can use: those of the
// screen DISPLAY names, at its depth. Every other question goes to Xlib unchanged.
extern "C" XVisualInfo* XGetVisualInfo(Display* display, long mask, XVisualInfo* wanted,
                                       int* count) {
    using Query = XVisualInfo* (*)(Display*, long, XVisualInfo*, int*);
    static const auto xlib = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XGetVisualInfo"));
    if (!xlib) {
        *count = 0;
        return nullptr;
    }
    if (mask != VisualNoMask) return xlib(display, mask, wanted, count);
    XVisualInfo usable{};
    usable.screen = DefaultScreen(display);
    usable.depth = DefaultDepth(display, usable.screen);
    return xlib(display, VisualScreenMask | VisualDepthMask, &usable, count);
}

namespace {

// The place an XWindowPlacement asks for; `pending` only while one lives.
struct WindowPlace {
    bool pending = false;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
};
WindowPlace wantedPlace;
// The game's window, once created where an XWindowPlacement asked, and that place.
struct PlacedWindow {
    Window window = 0;
    int x = 0;
    int y = 0;
};
PlacedWindow placedWindow;

// Names the window's place as the program's own choice (PPosition) in `hints`, unless they
// already name one.
void namePlace(XSizeHints& hints) {
    if (hints.flags & (USPosition | PPosition)) return;
    hints.flags |= PPosition;
    hints.x = placedWindow.x;
    hints.y = placedWindow.y;
}

bool isRootWindow(Display* display, Window window) {
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == window) return true;
    return false;
}

} // namespace

// SFML creates the game's window at a place of its own choosing (2.5.1 half the screen's width
// less half the window's height from the top, 3.1.0 in the top left corner, 2.6.2 in the
// middle of the screen's first monitor); the game's definition of
// XCreateWindow, which SFML's calls reach before Xlib's, puts the window of the size asked for
// where an XWindowPlacement says, and names that place as the program's own (PPosition).
// Every other window is created unchanged.
extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width,
                                unsigned height, unsigned borderWidth, int depth,
                                unsigned windowClass, Visual* visual, unsigned long valueMask,
                                XSetWindowAttributes* attributes) {
    using Create = Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int,
                              unsigned, Visual*, unsigned long, XSetWindowAttributes*);
    static const auto xlib = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "XCreateWindow"));
    if (!xlib) return 0;
    const bool placed = wantedPlace.pending && width == wantedPlace.width &&
                        height == wantedPlace.height && isRootWindow(display, parent);
    if (placed) {
        x = wantedPlace.x;
        y = wantedPlace.y;
    }
    const Window window = xlib(display, parent, x, y, width, height, borderWidth, depth,
                               windowClass, visual, valueMask, attributes);
    if (placed && window) {
        // The place is the program's own choice (PPosition): a window manager that would
        // otherwise put the window on a monitor of its own choosing (Openbox: its first) keeps
        // it on the one the game chose, the one with the pointer.
        placedWindow = {window, x, y};
        bw::noteGameWindowConnection(display);
        XSizeHints hints{};
        namePlace(hints);
        XSetWMNormalHints(display, window, &hints);
    }
    return window;
}

// SFML 3 sets the window's size hints itself after creating it, replacing the ones above
// before the window is mapped; the game's definition of XSetWMNormalHints keeps the place
// named in whatever hints are set on the game's window. Every other call goes to Xlib
// unchanged.
extern "C" void XSetWMNormalHints(Display* display, Window window, XSizeHints* hints) {
    using Set = void (*)(Display*, Window, XSizeHints*);
    static const auto xlib = reinterpret_cast<Set>(dlsym(RTLD_NEXT, "XSetWMNormalHints"));
    if (!xlib) return;
    if (!hints || window == 0 || window != placedWindow.window) {
        xlib(display, window, hints);
        return;
    }
    XSizeHints named = *hints;
    namePlace(named);
    xlib(display, window, &named);
}

namespace bw {

XWindowPlacement::XWindowPlacement(int x, int y, int width, int height) {
    wantedPlace = {true, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height)};
}

XWindowPlacement::~XWindowPlacement() {
    wantedPlace = {};
}

} // namespace bw
