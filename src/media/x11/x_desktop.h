// The game's window among the other programs of an X desktop, as far as SFML does not
// tell: whether a reported loss of the focus is real or only a passing keyboard grab, whether
// anyone can see the window at all, the screen saver, and the end of the X server.
// No Xlib type appears here (see x_display.h).
#pragma once

#include "media/platform.h"
#include "media/x11/bus_screen_saver.h"

namespace bw {

// From now on, the X server going away (it crashed, the session ended) ends the game with one
// line, "brambleward: lost the display ...", and status 1, instead of Xlib's report and the
// sound library's complaints on the way out.
void endOnLostDisplay();

// A connection of its own to the X display, watching the game's window: it hears when the
// window is unmapped (minimised), mapped again and rolled up or down (shaded, a state the
// window manager keeps in the window's _NET_WM_STATE), and it asks X where the keyboard
// focus is. It also holds off the screen saver while asked to: the X server's own, and the
// desktop's through the session bus (BusScreenSaver).
class XWindowWatch final : public WindowWatch {
  public:
    XWindowWatch() = default;
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;
    ~XWindowWatch() override;

    // Starts watching the window (its X handle), and joins the session bus. Without a
    // connection every answer is the harmless one: keys reach the window, it is seen, the
    // screen saver runs.
    void open(unsigned long window);
    // Takes the changes X has reported since the last call (no round trip to the X server
    // unless something changed), and the session bus's answers that have come.
    void update() override;
    // Whether nobody can see the window: it is not viewable (minimised), or the window
    // manager has rolled it up or hidden it.
    bool hidden() const override { return hidden_; }
    // True once, the first time it is asked after another program has destroyed the window
    // (x_display.h): the game then ends as on its close request, having said so in one line.
    bool takeDestroyed() override;
    // Whether key presses go to the window now: it has the keyboard focus, or the focus
    // follows the pointer and the pointer is over the window. Asked of the X server afresh:
    // while another program grabs the keyboard for a moment, the focus stays where it was.
    bool keyboardReaches() const override;
    // Gives the window its icon as task bars and window switchers read it (_NET_WM_ICON),
    // from `pixels`, width x height RGBA. SFML 2 sets it too, SFML 3 only where a window
    // manager runs when the icon is set: told here, the icon is there for a window manager
    // or a panel that starts later, on every version.
    void setIcon(int width, int height, const unsigned char* pixels) override;
    // Holds the X screen saver (and the screen's power saving) and the desktop's screen saver
    // off, or lets them run again. Only a change reaches the X server and the bus. The hold
    // ends with the watch in any case.
    void holdScreenSaver(bool hold) override;

  private:
    void readState();

    void* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long wmState_ = 0;     // the atom _NET_WM_STATE
    unsigned long shaded_ = 0;      // _NET_WM_STATE_SHADED
    unsigned long hiddenState_ = 0; // _NET_WM_STATE_HIDDEN
    unsigned long iccWmState_ = 0;  // WM_STATE
    bool hidden_ = false;
    bool canSuspendSaver_ = false;
    bool saverHeld_ = false;
    bool destroyedSaid_ = false;
    BusScreenSaver busSaver_;
};

} // namespace bw
