// The sound's environment on a Linux desktop (see platform.h): what the game tells the
// sound server about its sound, and, under SFML 2, how OpenAL plays it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "media/platform.h"
#include "media/sfml/sfml_versions.h"

namespace bw {

namespace {

// What the game tells the sound server about its sound, for the desktop's mixers.
struct DesktopProperty {
    const char* key;
    const char* value;
    // Whether the sound library gives the property a value of its own (OpenAL names the
    // program by its file name): then only an overriding setting changes it.
    bool libraryNamesIt;
};
constexpr DesktopProperty kDesktopProperties[] = {
    {"application.name", "Brambleward", true},
    {"application.icon_name", "brambleward", false}, // the installed icon's name
    {"media.role", "game", false},
};

bool mentions(const char* variable, const char* key) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::strstr(value, key) != nullptr;
}

// PulseAudio's client library (used by OpenAL, by SFML 3's engine, and by PipeWire's
// PulseAudio server for both) adds PULSE_PROP_<key> to the properties the program gives, and
// PULSE_PROP_OVERRIDE_<key> over them; PULSE_PROP and PULSE_PROP_OVERRIDE hold lists of them.
// A property the player names in any of these is left to the player.
void setPulseProperty(const DesktopProperty& property) {
    const std::string adding = std::string("PULSE_PROP_") + property.key;
    const std::string overriding = std::string("PULSE_PROP_OVERRIDE_") + property.key;
    if (mentions("PULSE_PROP", property.key) || mentions("PULSE_PROP_OVERRIDE", property.key) ||
        std::getenv(adding.c_str()) || std::getenv(overriding.c_str())) {
        return;
    }
    setenv((property.libraryNamesIt ? overriding : adding).c_str(), property.value, 0);
}

} // namespace

void prepareAudioEnvironment() {
    for (const DesktopProperty& property : kDesktopProperties)
        setPulseProperty(property);
    // A PipeWire stream of its own (OpenAL Soft 1.24's first choice where PipeWire runs) takes
    // further properties from PIPEWIRE_PROPS, PipeWire's spelling of the same; there the
    // stream's own name can be given too (the PulseAudio libraries name their streams
    // themselves: OpenAL "Playback Stream", SFML 3's engine "miniaudio:N").
    setenv("PIPEWIRE_PROPS",
           "{ application.name = \"Brambleward\" application.icon-name = \"brambleward\" "
           "media.role = \"Game\" media.name = \"Music and sound effects\" }",
           0);
#if !BRAMBLEWARD_SFML3
    // OpenAL reports a lost sound server on standard error from its own threads, several raw
    // lines at a time; the game says it in one. Its log stays on where the player asks for
    // it: a level set (ALSOFT_LOGLEVEL), or a file to write it to (ALSOFT_LOGFILE).
    if (std::getenv("ALSOFT_LOGFILE") == nullptr) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft 1.19 keeps its PulseAudio stream on the output it opened on, also when the
    // player picks another (headphones plugged in), unless its configuration allows the
    // server to move it. OpenAL reads the file ALSOFT_CONF names after the player's own
    // files; one the player names stays theirs.
    if (std::getenv("ALSOFT_CONF") != nullptr) return;
    const int file = memfd_create("brambleward-openal.conf", MFD_CLOEXEC);
    if (file < 0) return;
    static constexpr char kConfiguration[] = "[pulse]\nallow-moves = true\n";
    if (write(file, kConfiguration, sizeof kConfiguration - 1) !=
        static_cast<ssize_t>(sizeof kConfiguration - 1)) {
        close(file);
        return;
    }
    // The file stays open for the whole run: OpenAL reads it when it first opens a device.
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    setenv("ALSOFT_CONF", path.c_str(), 0);
#endif
}

} // namespace bw
