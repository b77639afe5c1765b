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
// Exits with 2 and a line on bad arguments, 1 when the X server refuses.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: brambleward-desktop grab-key KEYSYM | shade WINDOW on|off | "
                         "saver\n");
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
    return usage();
}
