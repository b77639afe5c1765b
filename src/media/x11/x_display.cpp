// The X side of the game's window (see x_display.h): the checks of the display before SFML
// opens the window, and the one-line end of a refused request. What the game changes in
// SFML's own X calls is in xlib_overrides.cpp.
#include "media/x11/x_display.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace bw {

namespace {

Display* asDisplay(void* display) {
    return static_cast<Display*>(display);
}

bool glAttribute(Display* display, XVisualInfo& visual, int attribute) {
    int value = 0;
    return glXGetConfig(display, &visual, attribute, &value) == 0 && value != 0;
}

// Whether the screen has a visual of its own depth that OpenGL draws on in RGBA, double
// buffered: the kind SFML asks for.
bool hasOpenGlVisual(Display* display, int screen, int depth) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.depth = depth;
    int count = 0;
    XVisualInfo* visuals =
        XGetVisualInfo(display, VisualScreenMask | VisualDepthMask, &wanted, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        found = glAttribute(display, visuals[i], GLX_USE_GL) &&
                glAttribute(display, visuals[i], GLX_RGBA) &&
                glAttribute(display, visuals[i], GLX_DOUBLEBUFFER);
    }
    if (visuals) XFree(visuals);
    return found;
}

XErrorHandler previousErrorHandler = nullptr; // the one an XCreationGuard puts back
XErrorHandler xlibErrorHandler = nullptr;     // the one passOverVanishedWindows passes on to

int endOnXError(Display* display, XErrorEvent* event) {
    if (isVanishedWindowError(event->error_code, event->request_code)) return 0;
    char what[160] = "";
    XGetErrorText(display, event->error_code, what, sizeof what);
    char request[80] = "";
    const std::string code = std::to_string(event->request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", request, sizeof request);
    std::fprintf(stderr, "brambleward: cannot open a window: the X server refused %s: %s\n",
                 *request ? request : ("request " + code).c_str(), what);
    // Straight out, as Xlib's own handler does, but without running the exit handlers: they
    // would talk to the X server again in the middle of the failed request.
    std::_Exit(1);
}

unsigned long gameWindow = 0; // the game's own window, once watched
bool gameWindowGone = false;  // destroyed by another program

int passOverVanishedWindow(Display* display, XErrorEvent* event) {
    if (isVanishedWindowError(event->error_code, event->request_code)) return 0;
    if (gameWindow != 0 && event->resourceid == gameWindow &&
        (gameWindowGone || event->error_code == BadWindow || event->error_code == BadDrawable)) {
        gameWindowGone = true;
        return 0;
    }
    return xlibErrorHandler ? xlibErrorHandler(display, event) : 0;
}

// The screen's monitors as RandR 1.5 tells them: none where the server has no RandR, or an
// older one, which would refuse the question.
std::vector<Monitor> randrMonitors(Display* display, Window root) {
    std::vector<Monitor> monitors;
    // Asked of Xlib first: RandR's own library, asked on a server without the extension, keeps
    // a record for the connection that it never frees.
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (!XQueryExtension(display, RANDR_NAME, &opcode, &eventBase, &errorBase)) return monitors;
    int major = 0;
    int minor = 0;
    if (!XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5))
        return monitors;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; info && i < count; ++i)
        monitors.push_back(
            {{info[i].x, info[i].y, info[i].width, info[i].height}, info[i].primary != 0});
    if (info) XRRFreeMonitors(info);
    return monitors;
}

// Where the pointer is on the screen (root window `root`).
std::optional<PixelPoint> pointerOn(Display* display, Window root) {
    Window pointerRoot = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    // False where the pointer is on another screen of the display.
    if (!XQueryPointer(display, root, &pointerRoot, &child, &x, &y, &windowX, &windowY, &mask))
        return std::nullopt;
    return PixelPoint{x, y};
}

} // namespace

bool isVanishedWindowError(int errorCode, int requestCode) {
    if (errorCode != BadWindow) return false;
    switch (requestCode) {
    case X_GetWindowAttributes:
    case X_GetGeometry:
    case X_QueryTree:
    case X_GetProperty:
    case X_ListProperties:
    case X_QueryPointer:
    case X_TranslateCoords:
        return true;
    default:
        return false;
    }
}

void passOverVanishedWindows() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    xlibErrorHandler = XSetErrorHandler(passOverVanishedWindow);
}

void watchGameWindow(unsigned long window) {
    gameWindow = window;
}

void noticeGameWindowDestroyed() {
    gameWindowGone = true;
}

bool gameWindowDestroyed() {
    return gameWindowGone;
}

namespace {
Display* gameWindowConnection = nullptr;
} // namespace

void noteGameWindowConnection(void* display) {
    gameWindowConnection = static_cast<Display*>(display);
}

void syncGameWindowConnection() {
    if (gameWindowConnection) XSync(gameWindowConnection, False);
}

bool XDesktopDisplay::open(std::string& error) {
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
    Display* display = asDisplay(display_);
    const int screen = DefaultScreen(display);
    screen_ = screen;
    depth_ = static_cast<unsigned>(DefaultDepth(display, screen));
    const Window root = RootWindow(display, screen);
    const std::vector<Monitor> monitors = randrMonitors(display, root);
    monitor_ = gameMonitor(monitors, pointerOn(display, root),
                           {DisplayWidth(display, screen), DisplayHeight(display, screen)});
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        error =
            std::string("the X server of display \"") + name + "\" has no OpenGL extension (GLX)";
        return false;
    }
    if (!hasOpenGlVisual(display, screen, static_cast<int>(depth_))) {
        error = "display \"" + std::string(name) + "\" has no OpenGL visual of its screen's " +
                std::to_string(depth_) + "-bit colour depth";
        return false;
    }
    return true;
}

namespace {

// The value of the resource Xft.dpi in the resource text `resources`, "" where it is not set.
std::string xftDpiIn(const char* resources) {
    if (!resources) return "";
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return "";
    std::string dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi.assign(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(database);
    return dpi;
}

} // namespace

std::string XDesktopDisplay::xftDpi() const {
    if (!display_) return "";
    Display* display = asDisplay(display_);
    XrmInitialize();
    // The screen's own resources (SCREEN_RESOURCES) first, then the display's.
    char* screenResources = XScreenResourceString(ScreenOfDisplay(display, screen_));
    std::string dpi = xftDpiIn(screenResources);
    if (screenResources) XFree(screenResources);
    if (dpi.empty()) dpi = xftDpiIn(XResourceManagerString(display));
    return dpi;
}

void XDesktopDisplay::setSmallestSize(unsigned long window, int width, int height) const {
    if (!display_) return;
    Display* display = asDisplay(display_);
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    long given = 0;
    if (!XGetWMNormalHints(display, static_cast<Window>(window), hints, &given)) hints->flags = 0;
    hints->flags |= PMinSize;
    hints->min_width = width;
    hints->min_height = height;
    XSetWMNormalHints(display, static_cast<Window>(window), hints);
    XFree(hints);
    XFlush(display);
}

XDesktopDisplay::~XDesktopDisplay() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

XCreationGuard::XCreationGuard() {
    previousErrorHandler = XSetErrorHandler(endOnXError);
}

XCreationGuard::~XCreationGuard() {
    XSetErrorHandler(previousErrorHandler);
}

} // namespace bw
