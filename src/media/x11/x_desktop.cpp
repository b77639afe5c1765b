// The game's window among the other programs of an X desktop (see x_desktop.h).
#include "media/x11/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/x11/x_display.h"

namespace bw {

namespace {

Display* asDisplay(void* display) {
    return static_cast<Display*>(display);
}

// Whether something takes connections to the socket `path` (a leading '@' naming an abstract
// one), without waiting for it to answer.
bool listensAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (path[0] == '@') address.sun_path[0] = '\0';
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    const bool listens = connect(probe, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(probe);
    return listens;
}

// Whether the X server of a display on this machine (":0", "unix:1.0") still takes
// connections, as X servers on Linux listen: on an abstract socket and a socket file, both
// /tmp/.X11-unix/X<number>. False for a display elsewhere, whose server cannot be asked so.
bool localServerListens(const char* name) {
    const char* colon = std::strrchr(name, ':');
    if (!colon || !(colon == name || std::strncmp(name, "unix:", 5) == 0)) return false;
    const std::string number(colon + 1, std::strcspn(colon + 1, "."));
    if (number.empty()) return false;
    const std::string path = "/tmp/.X11-unix/X" + number;
    return listensAt("@" + path) || listensAt(path);
}

// Whether the local X server keeps taking connections for a second: one that is ending closes
// its clients' connections first and stops listening a moment later (longer on a busy
// machine), so a server that went away is known by its listening stopping within that time.
bool localServerStaysUp(const char* name) {
    constexpr int kLooks = 50;
    const timespec pause{0, 20'000'000}; // 20 ms
    for (int i = 0; i < kLooks; ++i) {
        if (!localServerListens(name)) return false;
        nanosleep(&pause, nullptr);
    }
    return true;
}

// Xlib calls this when a connection to the X server breaks; were it to return, Xlib would
// print its own report and exit. The exit handlers must not run: SFML's and the OpenGL
// driver's would talk to the dead server again, and the sound library's would complain
// about the device left open. The server may still run: it closed the game's connection
// because another program asked it to (xkill, a window manager's "kill"), and the line says
// which.
int endOnBrokenConnection(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    if (!name || !*name) name = "?";
    if (localServerStaysUp(name)) {
        std::fprintf(stderr,
                     "brambleward: the display \"%s\" closed the game's connection (its X server "
                     "still runs: another program had the game cut off)\n",
                     name);
    } else {
        std::fprintf(stderr, "brambleward: lost the display \"%s\" (the X server went away)\n",
                     name);
    }
    std::_Exit(1);
}

} // namespace

void endOnLostDisplay() {
    XSetIOErrorHandler(endOnBrokenConnection);
}

std::unique_ptr<WindowWatch> watchWindow(WindowId window) {
    auto watch = std::make_unique<XWindowWatch>();
    watch->open(window);
    return watch;
}

XWindowWatch::~XWindowWatch() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

void XWindowWatch::open(unsigned long window) {
    watchGameWindow(window);
    busSaver_.open();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    display_ = display;
    window_ = window;
    wmState_ = XInternAtom(display, "_NET_WM_STATE", False);
    shaded_ = XInternAtom(display, "_NET_WM_STATE_SHADED", False);
    hiddenState_ = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    iccWmState_ = XInternAtom(display, "WM_STATE", False);
    // Several clients may listen to the same window: SFML's connection keeps its own
    // events, this one hears the window's mapping, its properties and its visibility. The
    // last is how the window hears of becoming viewable when a window manager maps the frame
    // it lies in: restoring a window, window managers set its state first and map its frame
    // after, and the window itself is told nothing of its map state then.
    XSelectInput(display, static_cast<Window>(window),
                 StructureNotifyMask | PropertyChangeMask | VisibilityChangeMask);
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    canSuspendSaver_ = XScreenSaverQueryExtension(display, &eventBase, &errorBase) &&
                       XScreenSaverQueryVersion(display, &major, &minor) &&
                       (major > 1 || (major == 1 && minor >= 1));
    readState();
}

void XWindowWatch::update() {
    busSaver_.update();
    if (!display_) return;
    Display* display = asDisplay(display_);
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case DestroyNotify:
            if (event.xdestroywindow.window == static_cast<Window>(window_))
                noticeGameWindowDestroyed();
            break;
        case MapNotify:
        case UnmapNotify:
        case ReparentNotify:
        case VisibilityNotify:
            changed = true;
            break;
        case PropertyNotify:
            // The window manager's states, and ICCCM's WM_STATE, which every window manager
            // sets to iconic when it minimises a window (some unmap only their frame).
            changed =
                changed || event.xproperty.atom == wmState_ || event.xproperty.atom == iccWmState_;
            break;
        default:
            break;
        }
    }
    if (changed) readState();
}

bool XWindowWatch::takeDestroyed() {
    if (destroyedSaid_ || !gameWindowDestroyed()) return false;
    destroyedSaid_ = true;
    // The server destroys a client's windows when it closes its connection (xkill): that one
    // ends the game here, with its own line.
    syncGameWindowConnection();
    std::fprintf(stderr, "brambleward: another program destroyed the game's window; the game "
                         "ends\n");
    return true;
}

// Asks the X server whether the window is viewable (it and every window above it mapped)
// and which states the window manager has given it.
void XWindowWatch::readState() {
    Display* display = asDisplay(display_);
    const auto window = static_cast<Window>(window_);
    XWindowAttributes attributes{};
    bool hidden =
        !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, wmState_, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* states = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                hidden = hidden || states[i] == shaded_ || states[i] == hiddenState_;
        }
        XFree(data);
    }
    hidden_ = hidden;
}

bool XWindowWatch::keyboardReaches() const {
    if (!display_) return true; // nothing to ask: the keys count
    Display* display = asDisplay(display_);
    const auto window = static_cast<Window>(window_);
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == window) return true;
    if (focus == None) return false;
    // Key presses go to the window under the pointer when that lies inside the focus window
    // (or the focus is PointerRoot, as on an X server without a window manager): find the
    // deepest window under the pointer.
    Window under = DefaultRootWindow(display);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    bool inFocus = focus == PointerRoot || focus == under;
    while (XQueryPointer(display, under, &root, &child, &rootX, &rootY, &x, &y, &mask) &&
           child != None) {
        under = child;
        inFocus = inFocus || under == focus;
        if (under == window) break;
    }
    return inFocus && under == window;
}

void XWindowWatch::holdScreenSaver(bool hold) {
    busSaver_.hold(hold);
    if (!display_ || !canSuspendSaver_ || hold == saverHeld_) return;
    saverHeld_ = hold;
    XScreenSaverSuspend(asDisplay(display_), hold ? True : False);
    XFlush(asDisplay(display_));
}

void XWindowWatch::setIcon(int width, int height, const unsigned char* pixels) {
    if (!display_ || width <= 0 || height <= 0) return;
    Display* display = asDisplay(display_);
    // Width, height, then each pixel as ARGB in a long of its own (the format Xlib sends as
    // 32-bit CARDINALs). Made once, when the icon's picture is first loaded.
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned long> icon(2 + count);
    icon[0] = static_cast<unsigned long>(width);
    icon[1] = static_cast<unsigned long>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + 4 * i;
        icon[2 + i] = static_cast<unsigned long>(p[3]) << 24 |
                      static_cast<unsigned long>(p[0]) << 16 |
                      static_cast<unsigned long>(p[1]) << 8 | static_cast<unsigned long>(p[2]);
    }
    XChangeProperty(display, static_cast<Window>(window_),
                    XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()),
                    static_cast<int>(icon.size()));
    XFlush(display);
}

} // namespace bw
