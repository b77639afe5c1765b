// Whether there is an audio device to play on (see audio_probe.h).
#include "media/audio_probe.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "media/sfml_versions.h"

#if !BRAMBLEWARD_SFML3
#include <AL/alc.h>
#include <AL/alext.h>
#endif

namespace bw {

namespace {

// Standard error, sent to a file of its own while it lives (the libraries write their
// reports straight to it, ALSA through its error handler, OpenAL through its log), and
// then put back; `held()` gives what was written meanwhile. Without a file to hold it in,
// nothing is held and standard error stays as it is.
class HeldStandardError {
  public:
    HeldStandardError() {
        std::fflush(stderr);
        file_ = memfd_create("brambleward-held-stderr", MFD_CLOEXEC);
        if (file_ < 0) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) restore();
    }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() { restore(); }

    // Puts standard error back and returns what was written to it meanwhile.
    std::string release() {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            restore();
            char block[4096];
            ssize_t got = 0;
            off_t at = 0;
            while ((got = pread(file_, block, sizeof block, at)) > 0) {
                text.append(block, static_cast<std::size_t>(got));
                at += got;
            }
        }
        if (file_ >= 0) close(file_);
        file_ = -1;
        return text;
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        saved_ = -1;
    }

    int file_ = -1;
    int saved_ = -1;
};

#if !BRAMBLEWARD_SFML3

bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Whether a line the sound libraries wrote while no device opened reports that failure:
// ALSA speaks only when a device is opened through it (its configuration's search for the
// card, the unknown device), and OpenAL reports each of its drivers that could not open one
// ("AL lib: (EE) ALCplaybackAlsa_open: Could not open playback device ...").
bool reportsNoDevice(const std::string& line) {
    if (startsWith(line, "ALSA lib ")) return true;
    if (!startsWith(line, "AL lib: (EE) ALC")) return false;
    const std::size_t colon = line.find(": ", 13);
    return colon != std::string::npos && line.compare(colon - 5, 5, "_open") == 0;
}

// SFML 2 plays through OpenAL: there is a device when OpenAL opens its default one.
bool openDefaultDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device) alcCloseDevice(device);
    return device != nullptr;
}

#else

// The name SFML 3's audio engine (miniaudio) gives the device it falls back on when no
// backend has a real one: it plays into nothing, and is no device to the game.
constexpr const char* kNullDevice = "NULL Playback Device";

// SFML 3 opens its device with the first sound made; there is one when that device has a
// sample rate (a device that would not open has none) and is not the stand-in above.
bool openDefaultDevice() {
    const sf::SoundBuffer silence;
    const sf::Sound probe(silence);
    const std::optional<std::uint32_t> rate = sf::PlaybackDevice::getDeviceSampleRate();
    const std::optional<std::string> name = sf::PlaybackDevice::getDevice();
    sf::err().flush();
    return rate && name && *name != kNullDevice;
}

// Without a device, everything the engine wrote meanwhile (miniaudio's, ALSA's and SFML's
// reports of each backend that failed) says only that; the game says it in one line.
bool reportsNoDevice(const std::string&) {
    return true;
}

#endif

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

DroppedStandardError::DroppedStandardError() {
    std::fflush(stderr);
    std::cerr.flush();
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(nowhere);
}

DroppedStandardError::~DroppedStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    std::cerr.flush();
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

bool audioDeviceAvailable(bool quiet) {
    HeldStandardError held;
    const bool device = openDefaultDevice();
    const std::string said = held.release();
    std::size_t start = 0;
    while (start < said.size()) {
        std::size_t end = said.find('\n', start);
        end = end == std::string::npos ? said.size() : end + 1;
        const std::string line = said.substr(start, end - start);
        if (!quiet && (device || !reportsNoDevice(line))) std::fputs(line.c_str(), stderr);
        start = end;
    }
    return device;
}

#if !BRAMBLEWARD_SFML3

// SFML 2 makes its OpenAL context current for the whole program while any sound object
// lives; no context then means its device did not open. OpenAL Soft marks a device whose
// server or card went away as no longer connected.
bool audioDeviceLost() {
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr) return true;
    if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_FALSE) return false;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_FALSE;
}

#endif

} // namespace bw
