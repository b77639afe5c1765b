// What the sound library adds of its own to a sound's level (see sound_levels.h).
#include "media/sfml/sound_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/sfml/sfml_versions.h"

#if !BRAMBLEWARD_SFML3
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#endif

namespace bw {

#if BRAMBLEWARD_SFML3

SoundLevels measureSoundLevels() {
    return {};
}

#else

namespace {

// The measuring sound: a steady tone at half the full level, a whole number of its periods
// long so that it loops without a seam, played where SFML 2 plays every sound of the game (at
// the listener, the listener where OpenAL puts it) on a stereo output at the tone's own rate,
// so that nothing is resampled.
constexpr ALCint kRate = 44100;
constexpr int kToneFrames = 4410;        // 44 periods of 441 Hz
constexpr ALCsizei kSettleFrames = 4096; // the voice's gains glide to theirs meanwhile
constexpr ALCsizei kMeasuredFrames = 4096;
constexpr float kAmplitude = 0.5f;

// OpenAL's loopback device, which renders its mix into a buffer of the caller's instead of a
// sound card: the functions of the extension, found at run time.
struct Loopback {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supports = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    bool find() {
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return false;
        open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return open != nullptr && supports != nullptr && render != nullptr;
    }
};

// The gain OpenAL gives the tone of CHANNELS (1 or 2, the same in both) channels: the level
// of each output channel over the tone's, the two channels averaged; 0 when it cannot tell.
float gainOf(const Loopback& loopback, ALCdevice* device, int channels) {
    std::vector<std::int16_t> tone(static_cast<std::size_t>(kToneFrames * channels));
    double toneSquares = 0;
    for (int i = 0; i < kToneFrames; ++i) {
        const double value =
            kAmplitude * std::sin(2 * 3.14159265358979 * 441.0 * i / static_cast<double>(kRate));
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        toneSquares += (sample / 32768.0) * (sample / 32768.0);
        for (int c = 0; c < channels; ++c)
            tone[static_cast<std::size_t>(i * channels + c)] = sample;
    }
    const double toneLevel = std::sqrt(toneSquares / kToneFrames);

    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, tone.data(),
                 static_cast<ALsizei>(tone.size() * sizeof(std::int16_t)), kRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);

    std::vector<float> mix(static_cast<std::size_t>(kSettleFrames) * 2);
    loopback.render(device, mix.data(), kSettleFrames);
    mix.assign(static_cast<std::size_t>(kMeasuredFrames) * 2, 0.0f);
    loopback.render(device, mix.data(), kMeasuredFrames);
    std::array<double, 2> squares{};
    for (std::size_t i = 0; i < mix.size(); ++i)
        squares[i % 2] += static_cast<double>(mix[i]) * mix[i];

    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const double level =
        (std::sqrt(squares[0] / kMeasuredFrames) + std::sqrt(squares[1] / kMeasuredFrames)) / 2;
    return static_cast<float>(level / toneLevel);
}

// A gain OpenAL could plausibly give a sound of its own: anything else is a failed measure.
bool plausible(float gain) {
    return gain > 0.1f && gain < 10.0f;
}

} // namespace

SoundLevels measureSoundLevels() {
    Loopback loopback;
    if (!loopback.find()) return {};
    ALCdevice* device = loopback.open(nullptr);
    if (device == nullptr) return {};
    SoundLevels levels;
    if (loopback.supports(device, kRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE) {
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     0};
        ALCcontext* context = alcCreateContext(device, attributes);
        ALCcontext* previous = alcGetCurrentContext();
        if (context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE) {
            const float mono = gainOf(loopback, device, 1);
            const float stereo = gainOf(loopback, device, 2);
            if (plausible(mono) && plausible(stereo)) {
                // The listener lifts everything by the larger of the two shortfalls; the sound
                // that has the other keeps a volume under its own (OpenAL allows no more).
                const float least = std::min(mono, stereo);
                levels.master = 1 / least;
                levels.mono = least / mono;
                levels.stereo = least / stereo;
            }
        }
        alcMakeContextCurrent(previous);
        if (context != nullptr) alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return levels;
}

#endif

} // namespace bw
