// The X side of the game's window: what the game asks of the X display itself before and
// while SFML opens the window, where SFML 2.5 on its own would crash, print Xlib's raw error
// report or open nothing on a second screen.
// No SFML and no Xlib type appears here: Xlib's macros (None, Bool, Status ...) stay in
// x_display.cpp, away from the game's names.
#pragma once

#include <string>

#include "media/platform.h"
#include "media/window_fit.h"

namespace bw {

// A connection to the X display, opened to learn whether an OpenGL window can be had on it
// before SFML is asked for one (SFML aborts without a display, crashes without GLX or an
// OpenGL visual, and meets BadMatch where the only OpenGL visuals have another depth than the
// screen's), and held until the window is open: a bare X server resets when its last client
// leaves and refuses connections while it does.
class XDesktopDisplay final : public DesktopDisplay {
  public:
    XDesktopDisplay() = default;
    XDesktopDisplay(const XDesktopDisplay&) = delete;
    XDesktopDisplay& operator=(const XDesktopDisplay&) = delete;
    ~XDesktopDisplay() override;

    // Connects to DISPLAY and checks its screen (the one DISPLAY names) for the GLX extension
    // and a double-buffered RGBA OpenGL visual of the screen's own depth. False, with a
    // one-line reason in `error`, when either is missing.
    bool open(std::string& error);
    unsigned depth() const override { return depth_; }
    // Where the screen is made of several monitors (RandR), the one holding the pointer, else
    // the primary one; else the whole screen.
    PixelRect screenArea() const override { return monitor_; }
    // GDK_SCALE, else the X resource Xft.dpi / 96 (x_window_place.cpp).
    int scale() const override;
    // SFML's window is created at `place` (xlib_overrides.h) under an XCreationGuard.
    void createWindow(PixelRect place, const std::function<void()>& create) override;
    // Asks the window manager never to make the window smaller than smallestWindowSize; the
    // window is where createWindow put it, or where the window manager places it.
    void settleWindow(WindowId window, PixelSize opening) override;

    // The X resource Xft.dpi of that screen (or of the whole display), as the desktop set it:
    // "" where it is not set.
    std::string xftDpi() const;
    // Asks the window manager never to make the window (its X handle) smaller than the given
    // size, keeping whatever else the window's size hints say.
    void setSmallestSize(unsigned long window, int width, int height) const;

  private:
    void* display_ = nullptr;
    int screen_ = 0;
    unsigned depth_ = 0;
    PixelRect monitor_;
};

// Whether an X error (its error and request codes) only says that a window the game asked
// about is gone: the answer to a question about another program's window (a window manager
// that has quit, a window destroyed between two questions). It means "no such window", never
// a fault of the game's.
bool isVanishedWindowError(int errorCode, int requestCode);

// From now on, X errors that only say a window the game asked about is gone are passed over;
// every other error goes to the handler there was (Xlib's own report and exit).
void passOverVanishedWindows();

// From now on, an X error that says the game's own window (its X handle) no longer exists,
// on any connection, is passed over, and so is every later error about it: another program
// has destroyed it (a kill tool, a misbehaving window manager), and what SFML still does with
// it until the game has ended meets nothing. gameWindowDestroyed() then says so, as it does
// once noticeGameWindowDestroyed() has been called (the window watch saw it go).
void watchGameWindow(unsigned long window);
void noticeGameWindowDestroyed();
bool gameWindowDestroyed();
// The connection SFML made the game's window on (an Xlib Display), as its creation tells.
void noteGameWindowConnection(void* display);
// Waits until the X server has answered everything sent on that connection: one the server
// has closed (its windows destroyed with it) then ends the game as a lost display does, so
// that a window gone with its connection is never taken for a window destroyed alone.
void syncGameWindowConnection();

// While it lives, an X error ends the game with one line, "brambleward: cannot open a window:
// ..." naming the refused request, and status 1, instead of Xlib's report of several lines
// (except an error that only says a window asked about is gone: SFML asks about the window
// manager's check window, which a window manager that has quit or crashed leaves named):
// for the window's creation, where a refusal the checks did not foresee would otherwise
// leave SFML drawing into a window that does not exist.
class XCreationGuard {
  public:
    XCreationGuard();
    XCreationGuard(const XCreationGuard&) = delete;
    XCreationGuard& operator=(const XCreationGuard&) = delete;
    ~XCreationGuard(); // puts back the error handler there was before
};

} // namespace bw
