// The game's sound in the browser (see web_sound.h and web_sound.js).
#include "media/web/web_sound.h"

#include <cstdio>
#include <vector>

#include "media/wav_file.h"

extern "C" {
// web_sound.js
int bw_sound_open(int voices);
int bw_sound_buffer(int sound, int channels, int frames, int rate, const float* levels);
void bw_sound_start(int voice, int sound);
void bw_sound_stop(int voice);
void bw_sound_loop(int voice, int loop);
void bw_sound_gain(int voice, float gain);
void bw_sound_close();
}

namespace bw {

namespace {

// The voices: one for each effect, then the music's.
constexpr int kEffectVoices = static_cast<int>(Effect::Count);
constexpr int kMusicVoice = kEffectVoices;

// The gain of the game's volume (0 to 100, as the desktop's sound library bounds it).
float gainOf(int volume) {
    return static_cast<float>(volume < 0 ? 0 : volume > 100 ? 100 : volume) / 100.0f;
}

bool isSoundFile(Sound sound) {
    return sound > Sound::None && sound < Sound::Count;
}

// The whole file (read straight into the vector: the browser build's stack is small).
std::vector<unsigned char> readFile(const char* path, bool& found) {
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path, "rb");
    found = file != nullptr;
    if (file == nullptr) return bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
    }
    std::fclose(file);
    return bytes;
}

// Reads the sound file into its buffer; says in a line why it cannot.
void loadBuffer(Sound sound) {
    const char* path = soundFile(sound);
    bool found = false;
    const std::vector<unsigned char> bytes = readFile(path, found);
    const WavHeader header = readWavHeader(bytes.data(), bytes.size());
    const char* problem = !found ? "no such file" : header.problem;
    if (problem == nullptr) {
        const WavFormat& format = header.format;
        std::vector<float> levels(format.frames * static_cast<std::size_t>(format.channels));
        wavLevels(bytes.data(), format, levels.data());
        if (format.frames > 0x7fffffff ||
            bw_sound_buffer(static_cast<int>(sound), format.channels,
                            static_cast<int>(format.frames), format.rate, levels.data()) == 0) {
            problem = "the browser plays no sound of its kind";
        }
    }
    if (problem != nullptr)
        std::fprintf(stderr, "brambleward: cannot play the sound %s (%s); it stays silent\n", path,
                     problem);
}

} // namespace

void WebSound::open() {
    if (playing_ || closed_) return;
    if (bw_sound_open(kEffectVoices + 1) == 0) {
        std::fprintf(stderr, "brambleward: this browser has no Web Audio; playing without sound\n");
        return;
    }
    playing_ = true;
    for (int i = 1; i < static_cast<int>(Sound::Count); ++i)
        loadBuffer(static_cast<Sound>(i));
    for (int i = 0; i < kEffectVoices; ++i)
        bw_sound_gain(i, gainOf(effectInfo(static_cast<Effect>(i)).volume));
    bw_sound_gain(kMusicVoice, gainOf(Music{}.volume));
}

void WebSound::play(Effect effect) {
    const auto i = static_cast<int>(effect);
    if (!playing_ || i < 0 || i >= kEffectVoices) return;
    bw_sound_start(i, static_cast<int>(effectInfo(effect).sound));
}

// As the desktop's music: giving it a buffer stops it and sets its loop and volume; starting
// it (again while it plays, too) plays its buffer from the beginning; a new loop setting or
// volume holds for what plays.
void WebSound::music(SoundOp op, const Music& music) {
    if (!playing_) return;
    switch (op) {
    case SoundOp::MusicStop:
        bw_sound_stop(kMusicVoice);
        break;
    case SoundOp::MusicBuffer:
        bw_sound_stop(kMusicVoice);
        bw_sound_loop(kMusicVoice, music.loop ? 1 : 0);
        bw_sound_gain(kMusicVoice, gainOf(music.volume));
        break;
    case SoundOp::MusicLoop:
        bw_sound_loop(kMusicVoice, music.loop ? 1 : 0);
        break;
    case SoundOp::MusicVolume:
        bw_sound_gain(kMusicVoice, gainOf(music.volume));
        break;
    case SoundOp::MusicPlay:
        if (isSoundFile(music.buffer)) bw_sound_start(kMusicVoice, static_cast<int>(music.buffer));
        break;
    default:
        break;
    }
}

void WebSound::close() {
    closed_ = true;
    if (!playing_) return;
    playing_ = false;
    bw_sound_close();
}

} // namespace bw
