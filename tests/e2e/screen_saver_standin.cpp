// A stand-in for a desktop's screen saver on the session bus, for the screen-saver test: owns
// the name org.freedesktop.ScreenSaver and answers Inhibit(application, reason) with a cookie
// of its own (1001, 1002 ...) and UnInhibit(cookie), writing a line for each call to standard
// output as it comes:
//   Inhibit APPLICATION | REASON -> COOKIE
//   UnInhibit COOKIE (held by APPLICATION)      or      UnInhibit COOKIE (no such cookie)
// and "ready" once it owns the name. SIGUSR1 makes it keep its answers to Inhibit to itself
// ("# holding answers"), as a busy screen saver might, and SIGUSR2 sends the answers kept
// ("# answered N"). It runs until its bus goes away or it is killed.
#include <dbus/dbus.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<dbus_uint32_t, std::string> held; // cookie -> application
dbus_uint32_t nextCookie = 1001;
volatile std::sig_atomic_t holdAnswers = 0;    // set by SIGUSR1
volatile std::sig_atomic_t releaseAnswers = 0; // set by SIGUSR2
bool holding = false;
std::vector<DBusMessage*> keptAnswers;

void answer(DBusConnection* connection, DBusMessage* reply) {
    if (!reply) return;
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
}

DBusHandlerResult handle(DBusConnection* connection, DBusMessage* message, void*) {
    DBusError error;
    dbus_error_init(&error);
    if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "Inhibit")) {
        const char* application = "";
        const char* reason = "";
        if (!dbus_message_get_args(message, &error, DBUS_TYPE_STRING, &application,
                                   DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID)) {
            std::printf("Inhibit with bad arguments: %s\n", error.message);
            answer(connection, dbus_message_new_error(message, error.name, error.message));
            dbus_error_free(&error);
        } else {
            const dbus_uint32_t cookie = nextCookie++;
            held[cookie] = application;
            std::printf("Inhibit %s | %s -> %u\n", application, reason, cookie);
            DBusMessage* reply = dbus_message_new_method_return(message);
            if (reply)
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
            if (holding && reply)
                keptAnswers.push_back(reply);
            else
                answer(connection, reply);
        }
    } else if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "UnInhibit")) {
        dbus_uint32_t cookie = 0;
        if (!dbus_message_get_args(message, &error, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
            std::printf("UnInhibit with bad arguments: %s\n", error.message);
            dbus_error_free(&error);
        } else {
            const auto found = held.find(cookie);
            if (found == held.end()) {
                std::printf("UnInhibit %u (no such cookie)\n", cookie);
            } else {
                std::printf("UnInhibit %u (held by %s)\n", cookie, found->second.c_str());
                held.erase(found);
            }
        }
        if (!dbus_message_get_no_reply(message))
            answer(connection, dbus_message_new_method_return(message));
    } else {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    std::fflush(stdout);
    return DBUS_HANDLER_RESULT_HANDLED;
}

} // namespace

int main() {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!connection) {
        std::fprintf(stderr, "brambleward-screen-saver: no session bus: %s\n", error.message);
        return 1;
    }
    const int owned = dbus_bus_request_name(connection, "org.freedesktop.ScreenSaver",
                                            DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "brambleward-screen-saver: the name is not ours: %s\n",
                     dbus_error_is_set(&error) ? error.message : "another owns it");
        return 1;
    }
    const DBusObjectPathVTable table{nullptr, handle, nullptr, nullptr, nullptr, nullptr};
    if (!dbus_connection_register_object_path(connection, "/org/freedesktop/ScreenSaver", &table,
                                              nullptr)) {
        std::fprintf(stderr, "brambleward-screen-saver: cannot serve its object\n");
        return 1;
    }
    std::signal(SIGUSR1, [](int) { holdAnswers = 1; });
    std::signal(SIGUSR2, [](int) { releaseAnswers = 1; });
    std::printf("ready\n");
    std::fflush(stdout);
    // Wakes at least ten times a second to see whether a signal came.
    while (dbus_connection_read_write_dispatch(connection, 100)) {
        if (holdAnswers) {
            holdAnswers = 0;
            holding = true;
            std::printf("# holding answers\n");
        }
        if (releaseAnswers) {
            releaseAnswers = 0;
            holding = false;
            std::printf("# answered %zu\n", keptAnswers.size());
            for (DBusMessage* reply : keptAnswers)
                answer(connection, reply);
            keptAnswers.clear();
            dbus_connection_flush(connection);
        }
        std::fflush(stdout);
    }
    return 0;
}
