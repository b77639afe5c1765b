// Queues a flood of mouse and focus events for a window in one go, as a busy desktop might:
// pointer motion, button presses and releases, wheel turns (buttons 4 and 5) and the focus
// coming in, in a repeating mix of ten (four motions, a click, a wheel turn, the focus in
// twice). Every one of them is an event the game drops; the loss of the focus is not among
// them, as the game acts on it like on a key press. With a key name after the count, a press and
// release of that key follow the flood in the same request stream, so that the window gets the key
// behind every event of the flood.
//
// It waits until the X server has handled every request (so every event is queued for the
// window) and prints, on one line, how many events of each kind it sent and
// "delivered_ns=<steady clock, ns>", the moment it knew; the game's pacing log uses the same
// clock.
//
// Usage: brambleward-send-flood WINDOW_ID COUNT [KEY]
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Flood {
    Display* display;
    Window window;
    Window root;
    long sent = 0;

    bool send(XEvent& event) {
        event.xany.window = window;
        event.xany.display = display;
        ++sent;
        return XSendEvent(display, window, False, NoEventMask, &event) != 0;
    }

    bool motion(int x, int y) {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.root = root;
        event.xmotion.time = CurrentTime;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.x_root = x;
        event.xmotion.y_root = y;
        event.xmotion.is_hint = NotifyNormal;
        event.xmotion.same_screen = True;
        return send(event);
    }

    bool button(int type, unsigned int which, int x, int y) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.root = root;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = x;
        event.xbutton.y_root = y;
        event.xbutton.button = which;
        event.xbutton.same_screen = True;
        return send(event);
    }

    bool focus(int type) {
        XEvent event{};
        event.xfocus.type = type;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        return send(event);
    }

    bool key(int type, KeyCode code) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.root = root;
        event.xkey.time = CurrentTime;
        event.xkey.x = 320;
        event.xkey.y = 240;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        return send(event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: brambleward-send-flood WINDOW_ID COUNT [KEY]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long count = std::strtol(argv[2], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "brambleward-send-flood: cannot open the display\n");
        return 1;
    }
    KeyCode keyCode = 0;
    if (argc == 4) {
        const KeySym keySym = XStringToKeysym(argv[3]);
        keyCode = keySym == NoSymbol ? 0 : XKeysymToKeycode(display, keySym);
        if (keyCode == 0) {
            std::fprintf(stderr, "brambleward-send-flood: no key \"%s\"\n", argv[3]);
            return 2;
        }
    }

    Flood flood{display, window, DefaultRootWindow(display)};
    long motions = 0, clicks = 0, wheels = 0, focus = 0;
    bool ok = true;
    const long long startNs = steadyNs();
    for (long i = 0; ok && flood.sent < count; ++i) {
        const int x = static_cast<int>(20 + (i * 37) % 600);
        const int y = static_cast<int>(20 + (i * 53) % 440);
        switch (i % 7) {
        case 0:
        case 1:
        case 2:
        case 3:
            ok = flood.motion(x, y);
            ++motions;
            break;
        case 4: { // a click of the left or right button
            const unsigned int which = (i / 7) % 2 == 0 ? Button1 : Button3;
            ok = flood.button(ButtonPress, which, x, y) && flood.button(ButtonRelease, which, x, y);
            clicks += 2;
            break;
        }
        case 5: { // a wheel turn, up or down
            const unsigned int which = (i / 7) % 2 == 0 ? Button4 : Button5;
            ok = flood.button(ButtonPress, which, x, y) && flood.button(ButtonRelease, which, x, y);
            wheels += 2;
            break;
        }
        default:
            ok = flood.focus(FocusIn) && flood.focus(FocusIn);
            focus += 2;
            break;
        }
    }
    if (ok && keyCode != 0) ok = flood.key(KeyPress, keyCode) && flood.key(KeyRelease, keyCode);
    XSync(display, False); // every request handled: every event is queued for the window
    const long long deliveredNs = steadyNs();
    XCloseDisplay(display);
    if (!ok) {
        std::fprintf(stderr, "brambleward-send-flood: an event was not sent\n");
        return 1;
    }
    std::printf("sent=%ld motion=%ld buttons=%ld wheel=%ld focus=%ld key=%s send_ms=%.1f "
                "delivered_ns=%lld\n",
                flood.sent, motions, clicks, wheels, focus, argc == 4 ? argv[3] : "-",
                static_cast<double>(deliveredNs - startNs) / 1e6, deliveredNs);
    return 0;
}
