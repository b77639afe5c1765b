// What other programs of a desktop do to the game's window, for the end-to-end tests, and a
// look at the screen saver:
//   brambleward-desktop grab-key KEYSYM   grabs the key on the root window for itself, as a
//                                         hot-key daemon grabs a volume key; prints
//                                         "grabbed" once it holds the grab and "pressed" for
//                                         each press it takes, until it is ended
//   brambleward-desktop shade WINDOW on|off  asks the window manager to roll the window up
//                                         or down (_NET_WM_STATE_SHADED)
//   brambleward-desktop saver             prints "on" or "off": whether the X screen saver is
//                                         running now
//   brambleward-desktop frame WINDOW      puts the window into a frame of its own, as a window
//                                         manager does, prints "framed", then minimises and
//                                         restores it on the lines it reads: "hide" (the
//                                         state hidden, the frame unmapped), "state-shown"
//                                         (the state alone set back) and "map" (the frame
//                                         mapped), each answered with "done"
// Exits with 2 and a line on bad arguments, 1 when the X server refuses.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: brambleward-desktop grab-key KEYSYM | shade WINDOW on|off | "
                         "saver | frame WINDOW\n");
    return 2;
}

bool grabRefused = false;
int noteRefusal(Display*, XErrorEvent*) {
    grabRefused = true;
    return 0;
}

int grabKey(Display* display, const char* name) {
    const KeySym keysym = XStringToKeysym(name);
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (code == 0) {
        std::fprintf(stderr, "brambleward-desktop: no key %s on this keyboard\n", name);
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSetErrorHandler(noteRefusal);
    XGrabKey(display, code, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    if (grabRefused) {
        std::fprintf(stderr, "brambleward-desktop: another client holds %s\n", name);
        return 1;
    }
    std::printf("grabbed\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            std::printf("pressed\n");
            std::fflush(stdout);
        }
    }
}

int shade(Display* display, const char* windowArgument, const char* how) {
    char* end = nullptr;
    const unsigned long window = std::strtoul(windowArgument, &end, 0);
    if (!end || *end || window == 0) return usage();
    const bool on = std::strcmp(how, "on") == 0;
    if (!on && std::strcmp(how, "off") != 0) return usage();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SHADED", False));
    event.xclient.data.l[3] = 2; // from a pager, that is on the user's behalf
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return 0;
}

int saver(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info || !XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
        !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        std::fprintf(stderr, "brambleward-desktop: the X server has no screen-saver extension\n");
        return 1;
    }
    std::printf("%s\n", info->state == ScreenSaverOn ? "on" : "off");
    XFree(info);
    return 0;
}

// A window manager minimising and restoring a window in its own frame, one step a line, so
// that a test can let the game look between the steps. Restoring, a window manager sets the
// window's state before it maps the frame: in between, the window is not viewable though
// nothing says it is hidden any more, and mapping the frame sends the window itself no
// event of its map state.
int frame(Display* display, const char* windowArgument) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(windowArgument, &end, 0);
    if (!end || *end || number == 0) return usage();
    const auto window = static_cast<Window>(number);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    const Window root = DefaultRootWindow(display);
    const Window frameWindow = XCreateSimpleWindow(
        display, root, attributes.x, attributes.y, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), 0, 0, 0);
    // As a window manager does: when this program ends, the window goes back to the root
    // window instead of ending with the frame.
    XAddToSaveSet(display, window);
    XMapWindow(display, frameWindow);
    XReparentWindow(display, window, frameWindow, 0, 0); // shown all the while
    XSync(display, False);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    std::printf("framed\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (std::strcmp(line, "hide\n") == 0) {
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&hidden), 1);
            XUnmapWindow(display, frameWindow);
        } else if (std::strcmp(line, "state-shown\n") == 0) {
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
        } else if (std::strcmp(line, "map\n") == 0) {
            XMapWindow(display, frameWindow);
        } else {
            return usage();
        }
        XSync(display, False);
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "brambleward-desktop: cannot open the display\n");
        return 1;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "grab-key") == 0 && argc == 3) return grabKey(display, argv[2]);
    if (std::strcmp(command, "shade") == 0 && argc == 4) return shade(display, argv[2], argv[3]);
    if (std::strcmp(command, "saver") == 0 && argc == 2) return saver(display);
    if (std::strcmp(command, "frame") == 0 && argc == 3) return frame(display, argv[2]);
    return usage();
}
