// The game's window among the other windows of a Windows desktop (see platform.h): the
// OpenGL check before SFML opens it, the monitor it opens on (the one holding the pointer)
// with that monitor's work area and scale, and, while the game runs, whether it has the
// keyboard, whether it is minimised, and the display kept awake.
// No Windows type appears here: <windows.h> stays in the .cpp files, away from the game's
// names.
#pragma once

#include <string>

#include "media/platform.h"

namespace bw {

// What SFML's window will open on: checked before SFML is asked for it (SFML 2.5 reports a
// missing OpenGL driver in many lines and goes on with a window it cannot draw into).
class WinDesktopDisplay final : public DesktopDisplay {
  public:
    // Makes the game aware of each monitor's scale (so that Windows does not stretch its
    // picture into a blur), checks that an OpenGL context can be had, and finds the monitor
    // holding the pointer (else the primary one). False, with a one-line reason in `error`,
    // without OpenGL.
    bool open(std::string& error);
    unsigned depth() const override { return depth_; }
    // The monitor's work area (without the task bar), in pixels.
    PixelRect screenArea() const override { return work_; }
    // The monitor's scale in whole steps, from its dots per inch (96 at 100 %).
    int scale() const override;
    // SFML places its new window itself, and Windows raises no error for the game to catch:
    // the window is created as it is, and settleWindow moves it.
    void createWindow(PixelRect place, const std::function<void()>& create) override;
    // Centres the window with its frame on the work area, wholly on it where it fits, and
    // keeps it no smaller than smallestWindowSize; it follows a move to a monitor of another
    // scale (win_window_place.cpp).
    void settleWindow(WindowId window, PixelSize opening) override;

  private:
    unsigned depth_ = 32;
    PixelRect work_{0, 0, 640, 480};
    unsigned dpi_ = 96;
};

// The game's window, watched (see x11/x_desktop.h for the same on X).
class WinWindowWatch final : public WindowWatch {
  public:
    WinWindowWatch() = default;
    WinWindowWatch(const WinWindowWatch&) = delete;
    WinWindowWatch& operator=(const WinWindowWatch&) = delete;
    ~WinWindowWatch() override;

    // Starts watching the window (its handle as a number).
    void open(WindowId window);
    // Reads whether the window is minimised now.
    void update() override;
    bool hidden() const override { return hidden_; }
    // Whether key presses go to the window now: it is the foreground window.
    bool keyboardReaches() const override;
    // SFML gives the window its icon itself, and the executable carries the game's icon for
    // the task bar and Explorer: nothing more is told.
    void setIcon(int, int, const unsigned char*) override {}
    // Keeps the display on and the machine awake (SetThreadExecutionState), or lets them
    // sleep again. Only a change reaches Windows.
    void holdScreenSaver(bool hold) override;

  private:
    void* window_ = nullptr;
    bool hidden_ = false;
    bool held_ = false;
};

// The window handle (an HWND) a window's number stands for.
void* windowOfId(WindowId window);

} // namespace bw
