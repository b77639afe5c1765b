// The game's window among the other windows of a Windows desktop (see desktop.h): the
// OpenGL check before SFML opens it, the monitor it opens on (the one holding the pointer)
// with that monitor's work area and scale, and, while the game runs, whether it has the
// keyboard, whether it is minimised, and the display kept awake.
// No Windows type appears here: <windows.h> stays in the .cpp files, away from the game's
// names.
#pragma once

#include <string>

namespace bw {

// Nothing to do on Windows: there is no display server to lose.
inline void endOnLostDisplay() {}
// Nor a window manager's windows left behind to ask about.
inline void passOverVanishedWindows() {}

// What SFML's window will open on: checked before SFML is asked for it (SFML 2.5 reports a
// missing OpenGL driver in many lines and goes on with a window it cannot draw into).
class WinDisplayCheck {
  public:
    // Makes the game aware of each monitor's scale (so that Windows does not stretch its
    // picture into a blur), checks that an OpenGL context can be had, and finds the monitor
    // holding the pointer (else the primary one). False, with a one-line reason in `error`,
    // without OpenGL.
    bool open(std::string& error);
    // The screen's colour depth in bits: the depth to ask SFML for.
    unsigned depth() const { return depth_; }
    // The monitor's work area (without the task bar), in pixels.
    int screenLeft() const { return workLeft_; }
    int screenTop() const { return workTop_; }
    int screenWidth() const { return workWidth_; }
    int screenHeight() const { return workHeight_; }
    // The monitor's dots per inch (96 at 100 %).
    unsigned dpi() const { return dpi_; }

  private:
    unsigned depth_ = 32;
    int workLeft_ = 0;
    int workTop_ = 0;
    int workWidth_ = 640;
    int workHeight_ = 480;
    unsigned dpi_ = 96;
};

// Windows creates SFML's window without the game's help: nothing to guard.
class WinCreationGuard {
  public:
    ~WinCreationGuard() {} // not trivial, so that a guard held for its lifetime is not "unused"
};

// SFML places its new window itself; the game moves it onto the work area of its monitor as
// soon as it exists (settleGameWindow).
class WinWindowPlacement {
  public:
    ~WinWindowPlacement() {} // not trivial, as WinCreationGuard
};

// The game's window, watched (see x_desktop.h for the same on X).
class WinWindowWatch {
  public:
    WinWindowWatch() = default;
    WinWindowWatch(const WinWindowWatch&) = delete;
    WinWindowWatch& operator=(const WinWindowWatch&) = delete;
    ~WinWindowWatch();

    // Starts watching the window (its handle as SFML's windowId gives it).
    void open(unsigned long window);
    // Reads whether the window is minimised now.
    void update();
    bool hidden() const { return hidden_; }
    // Whether key presses go to the window now: it is the foreground window.
    bool keyboardReaches() const;
    // SFML gives the window its icon itself, and the executable carries the game's icon for
    // the task bar and Explorer: nothing more to do.
    void setIcon(int, int, const unsigned char*) {}
    // Keeps the display on and the machine awake (SetThreadExecutionState), or lets them
    // sleep again. Only a change reaches Windows.
    void holdScreenSaver(bool hold);

  private:
    void* window_ = nullptr;
    bool hidden_ = false;
    bool held_ = false;
};

} // namespace bw
