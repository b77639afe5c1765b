// The desktop's own screen saver, as GNOME, KDE, Xfce and xscreensaver's session helper run
// it: asked through the session bus (D-Bus) to wait, by the name org.freedesktop.ScreenSaver,
// with Inhibit(application, reason), which answers a cookie, and UnInhibit(cookie).
// No D-Bus type appears here.
#pragma once

#include <cstdint>
#include <memory>

namespace bw {

// The game's hold on the desktop's screen saver through the session bus. Nothing of the game
// waits for the bus: the connection is made by a thread of its own, and taken by a later
// update() once the bus has answered; a request is sent and its answer taken in a later
// update(). Without a session bus, with a bus that never answers, with nobody owning the name
// or with an error for an answer, nothing happens and nothing is said: the game runs as it
// would anyway.
class BusScreenSaver {
  public:
    BusScreenSaver() = default;
    BusScreenSaver(const BusScreenSaver&) = delete;
    BusScreenSaver& operator=(const BusScreenSaver&) = delete;
    ~BusScreenSaver(); // lets the screen saver go, if held, and leaves the bus

    // Starts connecting to the session bus (DBUS_SESSION_BUS_ADDRESS, else the user's bus in
    // XDG_RUNTIME_DIR) on a thread of its own; never starts a bus. Called once, at start-up.
    void open();
    // Asks the screen saver to wait (Inhibit), or lets it go (UnInhibit of the cookie the
    // Inhibit before answered). Only a change sends anything.
    void hold(bool hold);
    // Takes the connection once it is made, and the bus's answers that have come, without
    // waiting for any. Does nothing at all while no answer is awaited and nothing is left to
    // send.
    void update();

    struct Opening; // the connection being made, shared with the thread that makes it

  private:
    void takeConnection();
    void sendInhibit();
    void sendUnInhibit();
    void takeInhibitAnswer();
    void pushOut();

    std::shared_ptr<Opening> opening_;
    void* connection_ = nullptr; // DBusConnection
    void* pending_ = nullptr;    // DBusPendingCall: an Inhibit whose answer has not come
    bool wanted_ = false;        // what the game asks for
    bool held_ = false;          // the screen saver gave us cookie_
    std::uint32_t cookie_ = 0;
};

} // namespace bw
