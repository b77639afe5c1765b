// Whether there is an audio device to play on (see audio_probe.h).
#include "media/sfml/audio_probe.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "media/platform.h"
#include "media/sfml/sfml_versions.h"

#if !BRAMBLEWARD_SFML3
#include <AL/alc.h>
#include <AL/alext.h>
#endif

namespace bw {

namespace {

bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

#if !BRAMBLEWARD_SFML3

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

// A sound server that takes the connection and never answers holds the opening of the device
// for as long as its library waits (PulseAudio's, half a minute): so the device is opened on a
// thread of its own, made with the first look, and the game waits for it only so long. A look
// that has not ended by then counts as no device; its answer, when it comes, is the next
// look's. The thread and what it shares live to the end of the program (the thread may still
// wait on a server when the game ends).
// The end of a look: whether it found a device, and what was written to standard error while
// it looked (held back for the whole look, however long, so that nothing the libraries say of
// it comes out unsorted after the game has stopped waiting).
struct LookAnswer {
    bool device = false;
    std::string said;
};

// Looks for a device with standard error held meanwhile.
LookAnswer lookHeld() {
    HeldStandardError held;
    LookAnswer answer;
    answer.device = openDefaultDevice();
    answer.said = held.release();
    return answer;
}

class DeviceLooker {
  public:
    // The last look's answer, within `wait`: starts a look unless one is on its way or has
    // ended unread. Nothing when no answer has come by then.
    std::optional<LookAnswer> look(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_) {
            try {
                thread_.emplace([this] { run(); });
            } catch (const std::system_error&) {
                return lookHeld(); // no thread to be had: the look waits, as it must
            }
        }
        if (!asked_ && !answer_) {
            asked_ = true;
            wake_.notify_one();
        }
        answered_.wait_for(lock, wait, [this] { return answer_.has_value(); });
        std::optional<LookAnswer> answer = std::move(answer_);
        answer_.reset();
        return answer;
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return asked_; });
            lock.unlock();
            LookAnswer answer = lookHeld();
            lock.lock();
            asked_ = false;
            answer_ = std::move(answer);
            answered_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;     // a look is asked for
    std::condition_variable answered_; // a look has ended
    bool asked_ = false;               // a look asked for and not yet ended
    std::optional<LookAnswer> answer_; // the end of a look, not yet read
    std::optional<std::thread> thread_;
};

DeviceLooker& deviceLooker() {
    static DeviceLooker* const looker = new DeviceLooker; // never destroyed: see above
    return *looker;
}

// How long the game waits for a look: at start-up, a moment a player does not notice; later,
// in the middle of the game, a fraction of a frame.
constexpr std::chrono::milliseconds kFirstLookWait{2000};
constexpr std::chrono::milliseconds kLaterLookWait{10};

// Passes on what was said during a look, as audioDeviceAvailable tells; the game's own lines
// (written meanwhile by the game, while standard error was held) always.
void sayAfterLook(const LookAnswer& answer, bool quiet) {
    const std::string& said = answer.said;
    std::size_t start = 0;
    while (start < said.size()) {
        std::size_t end = said.find('\n', start);
        end = end == std::string::npos ? said.size() : end + 1;
        const std::string line = said.substr(start, end - start);
        if (startsWith(line, "brambleward: ") ||
            (!quiet && (answer.device || !reportsNoDevice(line)))) {
            std::fputs(line.c_str(), stderr);
        }
        start = end;
    }
}

} // namespace

bool audioDeviceAvailable(bool quiet) {
    const std::optional<LookAnswer> answer =
        deviceLooker().look(quiet ? kLaterLookWait : kFirstLookWait);
    if (!answer) return false;
    sayAfterLook(*answer, quiet);
    return answer->device;
}

bool audioDeviceAvailableNow(bool quiet) {
    const LookAnswer answer = lookHeld();
    sayAfterLook(answer, quiet);
    return answer.device;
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
