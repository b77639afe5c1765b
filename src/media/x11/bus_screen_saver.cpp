// The game's hold on the desktop's screen saver through the session bus (see
// bus_screen_saver.h), with libdbus.
#include "media/x11/bus_screen_saver.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace bw {

namespace {

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr const char* kApplication = "Brambleward";
constexpr const char* kReason = "Playing";

DBusConnection* asConnection(void* connection) {
    return static_cast<DBusConnection*>(connection);
}

DBusPendingCall* asPending(void* pending) {
    return static_cast<DBusPendingCall*>(pending);
}

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket "bus" in the user's
// XDG_RUNTIME_DIR where there is one (as systemd's user session provides), else none. Never
// "autolaunch:", which would start a bus of the game's own on the X display.
std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    const std::string path = std::string(runtime) + "/bus";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return "";
    char* escaped = dbus_address_escape_value(path.c_str());
    if (!escaped) return "";
    std::string runtimeAddress = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return runtimeAddress;
}

void leave(DBusConnection* connection) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

// Connects to the bus at `address` and greets it (Hello): null where it cannot be had. A bus
// that takes the connection and never answers holds this for as long as it keeps quiet, so
// only the thread of BusScreenSaver::Opening calls it.
DBusConnection* connect(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (!connection) {
        dbus_error_free(&error);
        return nullptr;
    }
    // The bus going away later ends nothing but the hold.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    if (!dbus_bus_register(connection, &error)) {
        dbus_error_free(&error);
        leave(connection);
        return nullptr;
    }
    return connection;
}

DBusMessage* screenSaverCall(const char* method) {
    DBusMessage* message = dbus_message_new_method_call(kName, kPath, kInterface, method);
    // A screen saver that is not running is not started for the game's sake.
    if (message) dbus_message_set_auto_start(message, FALSE);
    return message;
}

} // namespace

// The connection being made: the thread making it hands it over here, or leaves the bus itself
// where the game no longer wants it (it has ended meanwhile).
struct BusScreenSaver::Opening {
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    DBusConnection* connection = nullptr;
};

BusScreenSaver::~BusScreenSaver() {
    if (opening_) {
        // Still connecting: the game ends without waiting, and the thread leaves the bus if
        // it ever answers.
        const std::lock_guard<std::mutex> lock(opening_->mutex);
        opening_->abandoned = true;
        if (opening_->done && opening_->connection) leave(opening_->connection);
        opening_->connection = nullptr;
    }
    if (!connection_) return;
    DBusConnection* connection = asConnection(connection_);
    if (pending_) {
        dbus_pending_call_cancel(asPending(pending_));
        dbus_pending_call_unref(asPending(pending_));
    }
    if (held_) {
        sendUnInhibit();
        dbus_connection_flush(connection); // on the way out: the one wait for the bus
    }
    leave(connection);
}

void BusScreenSaver::open() {
    if (connection_ || opening_) return;
    std::string address = sessionBusAddress();
    if (address.empty()) return;
    opening_ = std::make_shared<Opening>();
    try {
        std::thread([opening = opening_, address = std::move(address)] {
            DBusConnection* connection = connect(address);
            const std::lock_guard<std::mutex> lock(opening->mutex);
            if (opening->abandoned) {
                if (connection) leave(connection);
                return;
            }
            opening->connection = connection;
            opening->done = true;
        }).detach();
    } catch (const std::system_error&) {
        opening_.reset(); // no thread to be had: the game does without the bus
    }
}

// Takes the connection once the thread has made it (or given up), and asks for the hold the
// game has wanted meanwhile.
void BusScreenSaver::takeConnection() {
    {
        const std::lock_guard<std::mutex> lock(opening_->mutex);
        if (!opening_->done) return;
        connection_ = opening_->connection;
        opening_->connection = nullptr;
    }
    opening_.reset();
    if (connection_ && wanted_) {
        sendInhibit();
        pushOut();
    }
}

void BusScreenSaver::hold(bool hold) {
    if (hold == wanted_) return;
    wanted_ = hold;
    // Not connected (yet): the connection, once made, asks for what is wanted then.
    if (!connection_) return;
    // An Inhibit on its way: its answer settles what follows (takeInhibitAnswer).
    if (pending_) return;
    if (wanted_ && !held_) sendInhibit();
    if (!wanted_ && held_) sendUnInhibit();
    pushOut();
}

void BusScreenSaver::update() {
    if (opening_) takeConnection();
    if (!connection_) return;
    DBusConnection* connection = asConnection(connection_);
    if (!pending_ && !dbus_connection_has_messages_to_send(connection)) return;
    pushOut();
    if (!connection_) return; // the bus went away
    // Dispatching hands the Inhibit's answer to its pending call; anything else that came
    // (the bus's greeting) is dropped.
    while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    if (pending_ && dbus_pending_call_get_completed(asPending(pending_))) takeInhibitAnswer();
}

void BusScreenSaver::sendInhibit() {
    DBusMessage* message = screenSaverCall("Inhibit");
    if (!message) return;
    const char* application = kApplication;
    const char* reason = kReason;
    DBusPendingCall* pending = nullptr;
    if (dbus_message_append_args(message, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                 DBUS_TYPE_INVALID) &&
        dbus_connection_send_with_reply(asConnection(connection_), message, &pending,
                                        DBUS_TIMEOUT_USE_DEFAULT)) {
        pending_ = pending; // null where the connection has closed
    }
    dbus_message_unref(message);
}

void BusScreenSaver::sendUnInhibit() {
    held_ = false;
    DBusMessage* message = screenSaverCall("UnInhibit");
    if (!message) return;
    const dbus_uint32_t cookie = cookie_;
    dbus_message_set_no_reply(message, TRUE);
    if (dbus_message_append_args(message, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID))
        dbus_connection_send(asConnection(connection_), message, nullptr);
    dbus_message_unref(message);
}

void BusScreenSaver::takeInhibitAnswer() {
    DBusPendingCall* pending = asPending(pending_);
    pending_ = nullptr;
    DBusMessage* answer = dbus_pending_call_steal_reply(pending);
    dbus_pending_call_unref(pending);
    if (answer) {
        // An error (nobody owns the name, the screen saver refused) leaves things as they are.
        dbus_uint32_t cookie = 0;
        DBusError error;
        dbus_error_init(&error);
        if (dbus_message_get_type(answer) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_get_args(answer, &error, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
            held_ = true;
            cookie_ = cookie;
        }
        dbus_error_free(&error);
        dbus_message_unref(answer);
    }
    // The game let the screen saver go while the answer was on its way.
    if (!wanted_ && held_) {
        sendUnInhibit();
        pushOut();
    }
}

// Sends what is queued and reads what has come, as far as the socket takes and gives without
// waiting. Leaves the bus if it has gone away.
void BusScreenSaver::pushOut() {
    DBusConnection* connection = asConnection(connection_);
    if (dbus_connection_read_write(connection, 0)) return;
    if (pending_) {
        dbus_pending_call_unref(asPending(pending_));
        pending_ = nullptr;
    }
    held_ = false;
    leave(connection);
    connection_ = nullptr;
}

} // namespace bw
