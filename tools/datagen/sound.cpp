// Sounds: a tiny tracker. A tune file names its voices (square, triangle, noise drums),
// lists patterns of steps for each voice and the order to play them in. Every note's
// envelope starts and ends at silence, and every note swings evenly about it, so tunes loop,
// stop and are cut off without a click or a thump.
#include "datagen.hpp"
#include "media/sfml/sfml_versions.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>

namespace datagen {

namespace {

enum class Wave { Square, Triangle, Noise };

struct Voice {
    std::string name;
    Wave wave = Wave::Square;
    double volume = 0.2;
    double duty = 0.5;
    double attack = 0.004;
    double decay = 0.08;
    double sustain = 0.7;
    double release = 0.02;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;      // semitones
    double sweep = 0.0;             // semitones over the whole note
    std::vector<std::string> steps; // the whole song, one token per step
};

// One line of a pattern: whose it is, where it is written, and how many steps that voice
// has in the pattern once the line is read.
struct Row {
    std::string voice;
    int line = 0;
    int end = 0;
};

struct Pattern {
    std::map<std::string, std::vector<std::string>> steps;
    std::vector<Row> rows; // in the order written
    int length = 0;
    int line = 0;
};

struct Tune {
    int rate = 22050;
    double bpm = 120;
    int stepsPerBeat = 4;
    double gain = 1.0;
    bool loop = false;
    std::vector<Voice> voices;
};

constexpr const char* kNoteNames = "C?D?EF?G?A?B";

// "C4", "F#3", "Bb5" -> frequency in Hz, or a negative number if not a note.
double noteFrequency(const std::string& token) {
    if (token.size() < 2 || token.size() > 3) return -1;
    const char* pos = std::char_traits<char>::find(kNoteNames, 12, token[0]);
    if (pos == nullptr || *pos == '?') return -1;
    int semitone = static_cast<int>(pos - kNoteNames);
    std::size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        semitone += token[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return -1;
    const int midi = (token[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool isDrum(const std::string& token) {
    return token == "k" || token == "s" || token == "h" || token == "o";
}

double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The words that begin a line of their own outside a pattern.
bool isTuneWord(const std::string& word) {
    for (const char* w : {"rate", "bpm", "steps", "gain", "loop", "voice", "pattern", "song"})
        if (word == w) return true;
    return false;
}

// The longest tune made: ten minutes.
constexpr double kLongestTune = 600.0;

Voice parseVoice(const SourceFile& src, const Line& line) {
    if (line.words.size() < 3)
        src.fail(line.number, "voice NAME square|triangle|noise [setting value ...]");
    Voice v;
    v.name = line.words[1];
    const std::string& kind = line.words[2];
    if (kind == "square")
        v.wave = Wave::Square;
    else if (kind == "triangle")
        v.wave = Wave::Triangle;
    else if (kind == "noise")
        v.wave = Wave::Noise;
    else
        src.fail(line.number, "unknown wave '" + kind + "' (square, triangle, noise)");
    std::size_t i = 3;
    while (i < line.words.size()) {
        const std::string& key = line.words[i];
        const std::size_t values = key == "vibrato" ? 2 : 1;
        if (i + values >= line.words.size())
            src.fail(line.number, "'" + key + "' needs " + std::to_string(values) + " value(s)");
        const double a = src.toDouble(line, i + 1);
        if (key == "vol")
            v.volume = a;
        else if (key == "duty")
            v.duty = a;
        else if (key == "attack")
            v.attack = a;
        else if (key == "decay")
            v.decay = a;
        else if (key == "sustain")
            v.sustain = a;
        else if (key == "release")
            v.release = a;
        else if (key == "sweep")
            v.sweep = a;
        else if (key == "vibrato") {
            v.vibratoRate = a;
            v.vibratoDepth = src.toDouble(line, i + 2);
        } else
            src.fail(line.number, "unknown voice setting '" + key +
                                      "' (vol duty attack decay sustain release sweep vibrato)");
        i += values + 1;
    }
    if (v.duty <= 0.0 || v.duty >= 1.0) src.fail(line.number, "duty must be between 0 and 1");
    if (v.volume < 0.0 || v.volume > 1.0) src.fail(line.number, "vol must be between 0 and 1");
    const struct {
        const char* name;
        double value;
        double least;
        double most;
        const char* unit;
    } kRanges[] = {
        {"attack", v.attack, 0, 10, " seconds"},
        {"decay", v.decay, 0, 10, " seconds"},
        {"sustain", v.sustain, 0, 1, ""},
        {"release", v.release, 0, 10, " seconds"},
        {"sweep", v.sweep, -96, 96, " semitones"},
        {"vibrato rate", v.vibratoRate, 0, 100, " per second"},
        {"vibrato depth", v.vibratoDepth, 0, 12, " semitones"},
    };
    for (const auto& r : kRanges)
        if (r.value < r.least || r.value > r.most)
            src.fail(line.number, std::string(r.name) + " must be between " + shortNumber(r.least) +
                                      " and " + shortNumber(r.most) + r.unit);
    return v;
}

// Every voice in a pattern has the same number of steps. When one does not, the line to
// blame is the first of that voice's lines that ends where no line of the voices in step
// ends: a step dropped from the third bar shows on the third line. "In step" is the length
// most of the voices have (on a tie, that of the voice written first).
void checkEvenVoices(const SourceFile& src, const std::string& name, Pattern& p) {
    std::vector<std::pair<std::string, int>> lengths; // voice and its steps, as first written
    for (const Row& row : p.rows) {
        auto it = std::find_if(lengths.begin(), lengths.end(),
                               [&](const auto& l) { return l.first == row.voice; });
        if (it == lengths.end())
            lengths.emplace_back(row.voice, row.end);
        else
            it->second = row.end;
    }
    if (lengths.empty()) src.fail(p.line, "pattern '" + name + "' is empty");
    auto votes = [&](int length) {
        return std::count_if(lengths.begin(), lengths.end(),
                             [&](const auto& l) { return l.second == length; });
    };
    int common = lengths.front().second;
    for (const auto& l : lengths)
        if (votes(l.second) > votes(common)) common = l.second;
    std::set<int> barEnds; // where the lines of the voices in step end
    for (const Row& row : p.rows)
        if (p.steps.at(row.voice).size() == static_cast<std::size_t>(common))
            barEnds.insert(row.end);
    for (const auto& [voice, length] : lengths) {
        if (length == common) continue;
        // With every line ending in step, the voice stops short: its last line is to blame.
        int blame = 0;
        for (const Row& row : p.rows)
            if (row.voice == voice) {
                blame = row.line;
                if (!barEnds.count(row.end)) break;
            }
        src.fail(blame, "in pattern '" + name + "' voice '" + voice + "' has " +
                            std::to_string(length) + " steps, the others " +
                            std::to_string(common));
    }
    p.length = common;
    if (p.length == 0) src.fail(p.line, "pattern '" + name + "' is empty");
}

Tune parseTune(SourceFile& src) {
    Tune tune;
    std::map<std::string, Pattern> patterns;
    std::vector<std::string> order;
    int songLine = 0;
    Line line;
    auto voiceIndex = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < tune.voices.size(); ++i)
            if (tune.voices[i].name == name) return static_cast<int>(i);
        return -1;
    };
    while (src.next(line)) {
        const std::string cmd = line.words[0];
        if (cmd == "rate") {
            src.expectWords(line, 1, 1);
            tune.rate = src.toInt(line, 1);
            if (tune.rate != 22050 && tune.rate != 44100)
                src.fail(line.number, "rate must be 22050 or 44100");
        } else if (cmd == "bpm") {
            src.expectWords(line, 1, 1);
            tune.bpm = src.toDouble(line, 1);
            if (tune.bpm < 20 || tune.bpm > 2000)
                src.fail(line.number, "bpm must be between 20 and 2000");
        } else if (cmd == "steps") {
            src.expectWords(line, 1, 1);
            tune.stepsPerBeat = src.toInt(line, 1);
            if (tune.stepsPerBeat < 1 || tune.stepsPerBeat > 16)
                src.fail(line.number, "steps per beat must be 1 to 16");
        } else if (cmd == "gain") {
            src.expectWords(line, 1, 1);
            tune.gain = src.toDouble(line, 1);
            if (tune.gain < 0 || tune.gain > 16) src.fail(line.number, "gain must be 0 to 16");
        } else if (cmd == "loop") {
            src.expectWords(line, 1, 1);
            if (line.words[1] != "yes" && line.words[1] != "no")
                src.fail(line.number, "loop yes|no");
            tune.loop = line.words[1] == "yes";
        } else if (cmd == "voice") {
            if (!patterns.empty())
                src.fail(line.number, "voices must be declared before the patterns");
            if (line.words.size() >= 2 && voiceIndex(line.words[1]) >= 0)
                src.fail(line.number, "voice '" + line.words[1] + "' is defined twice");
            tune.voices.push_back(parseVoice(src, line));
        } else if (cmd == "pattern") {
            src.expectWords(line, 1, 1);
            const std::string name = line.words[1];
            if (patterns.count(name))
                src.fail(line.number, "pattern '" + name + "' is defined twice");
            Pattern p;
            p.line = line.number;
            bool closed = false;
            while (src.next(line)) {
                if (line.words[0] == "end") {
                    closed = true;
                    break;
                }
                const int vi = voiceIndex(line.words[0]);
                if (vi < 0 && isTuneWord(line.words[0]))
                    src.fail(line.number, "'" + line.words[0] + "' inside pattern '" + name +
                                              "' (line " + std::to_string(p.line) +
                                              "): close the pattern with 'end' first");
                if (vi < 0) src.fail(line.number, "no voice named '" + line.words[0] + "'");
                const Voice& v = tune.voices[static_cast<std::size_t>(vi)];
                auto& steps = p.steps[v.name];
                for (std::size_t i = 1; i < line.words.size(); ++i) {
                    const std::string& t = line.words[i];
                    if (t == "|") continue;
                    const bool ok = t == "." || t == "-" ||
                                    (v.wave == Wave::Noise ? isDrum(t) : noteFrequency(t) > 0);
                    if (!ok)
                        src.fail(line.number, "'" + t + "' is not a " +
                                                  (v.wave == Wave::Noise ? "drum (k s h o)"
                                                                         : "note (like C#4)") +
                                                  ", a rest '.' or a hold '-'");
                    steps.push_back(t);
                }
                p.rows.push_back({v.name, line.number, static_cast<int>(steps.size())});
            }
            if (!closed) src.fail(p.line, "pattern '" + name + "' has no 'end'");
            checkEvenVoices(src, name, p);
            patterns[name] = p;
        } else if (cmd == "song") {
            if (line.words.size() < 2)
                src.fail(line.number, "song needs at least one pattern name");
            songLine = line.number;
            order.assign(line.words.begin() + 1, line.words.end());
        } else {
            src.fail(line.number,
                     "unknown word '" + cmd + "' (rate bpm steps gain loop voice pattern song)");
        }
    }
    if (order.empty()) src.fail(1, "no 'song' line");
    double seconds = 0;
    for (const std::string& name : order) {
        auto it = patterns.find(name);
        if (it == patterns.end()) src.fail(songLine, "no pattern named '" + name + "'");
        seconds += it->second.length * 60.0 / (tune.bpm * tune.stepsPerBeat);
        if (seconds > kLongestTune)
            src.fail(songLine, "the song lasts over " + shortNumber(kLongestTune / 60) +
                                   " minutes, the longest a tune may be");
        for (Voice& v : tune.voices) {
            auto s = it->second.steps.find(v.name);
            if (s == it->second.steps.end())
                v.steps.insert(v.steps.end(), static_cast<std::size_t>(it->second.length), ".");
            else
                v.steps.insert(v.steps.end(), s->second.begin(), s->second.end());
        }
    }
    return tune;
}

// Even a voice with no attack or release fades in and out over this long, so no note
// starts or stops with a click.
constexpr double kShortestFade = 0.002;

// Envelope gain at time t of a note lasting len seconds; 0 at both ends.
double envelope(const Voice& v, double t, double len) {
    const double attack = std::min(std::max(v.attack, kShortestFade), len * 0.3);
    const double release = std::min(std::max(v.release, kShortestFade), len * 0.5);
    double g;
    if (t < attack)
        g = t / attack;
    else if (t < attack + v.decay)
        g = 1.0 - (1.0 - v.sustain) * (t - attack) / v.decay;
    else
        g = v.sustain;
    const double tail = len - t;
    if (tail < release) g *= std::max(0.0, tail / release);
    return g;
}

// Adds one note to the mix centred on silence. `shape` is how loud the note is over time (0
// at both ends); whatever the note leans to one side is taken away in that shape, so its
// samples add up to zero. The part taken away changes as slowly as the note's loudness:
// too low to hear, but it would thump in the speaker and click where the music is cut.
void addCentred(std::vector<double>& mix, std::size_t start, std::vector<double>& note,
                const std::vector<double>& shape) {
    double sum = 0.0;
    double weight = 0.0;
    for (std::size_t n = 0; n < note.size(); ++n) {
        sum += note[n];
        weight += shape[n];
    }
    const double lean = weight > 0.0 ? sum / weight : 0.0;
    for (std::size_t n = 0; n < note.size(); ++n)
        mix[start + n] += note[n] - lean * shape[n];
}

void renderNote(const Voice& v, int rate, double freq, std::vector<double>& mix, std::size_t start,
                std::size_t length) {
    const double len = static_cast<double>(length) / rate;
    // A pulse is high for `duty` of each cycle: lowered by its average, it swings about zero.
    const double pulseMiddle = 2.0 * v.duty - 1.0;
    std::vector<double> note(length);
    std::vector<double> shape(length);
    double phase = 0.0;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        double f = freq * std::pow(2.0, v.sweep * (t / len) / 12.0);
        if (v.vibratoDepth > 0.0 && t > 0.12)
            f *= std::pow(2.0, v.vibratoDepth *
                                   std::sin(2.0 * std::numbers::pi * v.vibratoRate * (t - 0.12)) /
                                   12.0);
        const double dt = f / rate;
        double s;
        if (v.wave == Wave::Square) {
            s = phase < v.duty ? 1.0 : -1.0;
            s += polyBlep(phase, dt);
            s -= polyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
            s -= pulseMiddle;
        } else {
            s = 1.0 - 4.0 * std::abs(phase - 0.25);
            if (phase > 0.75) s = 4.0 * (phase - 0.75) - 1.0;
        }
        shape[n] = envelope(v, t, len);
        note[n] = s * v.volume * shape[n];
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    addCentred(mix, start, note, shape);
}

// Drums on the noise voice: k kick, s snare, h closed hat, o open hat.
void renderDrum(const Voice& v, int rate, char drum, std::uint32_t seed, std::vector<double>& mix,
                std::size_t start, std::size_t length) {
    Rng rng(seed);
    const double len = static_cast<double>(length) / rate;
    double phase = 0.0;
    double held = 0.0;
    double previous = 0.0;
    const int hold = drum == 'k' ? 4 : drum == 's' ? 2 : 1; // coarser noise sounds lower
    const double fall = drum == 's' ? 22.0 : drum == 'h' ? 70.0 : 14.0; // how fast it dies away
    std::vector<double> note(length);
    std::vector<double> shape(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        if (n % static_cast<std::size_t>(hold) == 0) held = rng.unit() * 2.0 - 1.0;
        double s = 0.0;
        switch (drum) {
        case 'k': {
            const double f = 45.0 + 110.0 * std::exp(-t * 30.0);
            phase += f / rate;
            s = std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t * 14.0) * 1.4 +
                held * 0.3 * std::exp(-t * 120.0);
            break;
        }
        case 's': {
            phase += 185.0 / rate;
            s = held * std::exp(-t * 22.0) +
                0.5 * std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t * 35.0);
            break;
        }
        case 'h':
            s = (held - previous) * 0.6 * std::exp(-t * 70.0);
            break;
        default: // 'o'
            s = (held - previous) * 0.5 * std::exp(-t * 14.0);
            break;
        }
        previous = held;
        const double attack = std::min(1.0, t / 0.001);
        const double tail = std::max(0.0, std::min(1.0, (len - t) / std::min(0.01, len * 0.5)));
        shape[n] = attack * tail * std::exp(-t * fall);
        note[n] = s * v.volume * attack * tail;
    }
    addCentred(mix, start, note, shape);
}

std::vector<std::int16_t> render(const Tune& tune) {
    const std::size_t step =
        static_cast<std::size_t>(std::lround(tune.rate * 60.0 / (tune.bpm * tune.stepsPerBeat)));
    const std::size_t steps = tune.voices.empty() ? 0 : tune.voices[0].steps.size();
    std::vector<double> mix(step * steps, 0.0);
    std::uint32_t seed = 1;
    for (const Voice& v : tune.voices) {
        std::size_t i = 0;
        while (i < steps) {
            const std::string& t = v.steps[i];
            if (t == "." || t == "-") {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < steps && v.steps[j] == "-")
                ++j;
            if (v.wave == Wave::Noise)
                renderDrum(v, tune.rate, t[0], seed++, mix, i * step, (j - i) * step);
            else
                renderNote(v, tune.rate, noteFrequency(t), mix, i * step, (j - i) * step);
            i = j;
        }
    }
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t n = 0; n < mix.size(); ++n) {
        const double x = std::clamp(mix[n] * tune.gain, -1.0, 1.0);
        pcm[n] = static_cast<std::int16_t>(std::lround(x * 32767.0));
    }
    return pcm;
}

} // namespace

void checkTunes(const fs::path& sourceDir) {
    for (const fs::path& p : listSources(sourceDir / "tunes", ".tune")) {
        SourceFile src(p, "tunes/" + p.filename().string());
        parseTune(src);
    }
}

void buildSounds(const fs::path& sourceDir, const fs::path& outputDir, PackReport& report) {
    const fs::path folder = outputDir / "sound";
    for (const fs::path& p : listSources(sourceDir / "tunes", ".tune")) {
        SourceFile src(p, "tunes/" + p.filename().string());
        const Tune tune = parseTune(src);
        const std::vector<std::int16_t> pcm = render(tune);
        if (pcm.empty()) src.fail(1, "the tune has no steps");
        fs::create_directories(folder);
        const fs::path out = folder / (p.stem().string() + ".wav");
        {
            sf::OutputSoundFile file;
            if (!bw::sfml::openMonoSoundFile(file, out.string(), static_cast<unsigned>(tune.rate)))
                throw std::runtime_error("cannot write " + out.string());
            file.write(pcm.data(), pcm.size());
        }
        ++report.sounds;
        report.bytes += fs::file_size(out);
    }
}

} // namespace datagen
