/*
 * Plays a whole game from a script and prints its state as JSON lines. The command line is turned
 * into options and an input stream, and the run loop then starts the game and repeats one cycle:
 * read the script's input for a frame, clear the per-frame records, run the frame, write the line.
 * Each line is built in one string that the loop reuses, by a small writer that places the commas
 * itself, so the order of its calls is the order of the output. Failures come back as exit
 * statuses, 2 for bad usage or input and 1 for output that cannot be written.
 */
#include "trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "float_chars.h"
#include "game/game.h"
#include "media/headless_media.h"
#include "shell/events.h"
#include "shell/input_script.h"

namespace bw {

namespace {

// --- JSON writing -------------------------------------------------------------------

class Json {
  public:
    // Keeps a reference and appends to the caller's string, which must outlive the writer. Nothing
    // checks nesting: each open needs its matching close from the caller.
    explicit Json(std::string& s) : out_(s) {}
    void raw(const char* text) { out_ += text; }
    // The comma goes before the name, and clearing the flag keeps the value's own sep() from
    // putting another after the colon: integer(1), key("gs"), integer(3) gives 1,"gs":3. The name
    // is not escaped, so it must be plain text.
    void key(const char* name) {
        if (needComma_) out_ += ',';
        out_ += '"';
        out_ += name;
        out_ += "\":";
        needComma_ = false;
    }
    void sep() {
        if (needComma_) out_ += ',';
        needComma_ = true;
    }
    // A bracket is itself a value of whatever encloses it, so it takes its comma first; clearing
    // the flag then lets the first element go without one.
    void open(char c) {
        sep();
        out_ += c;
        needComma_ = false;
    }
    // Sets the flag even for an empty array, so that what follows [] is still parted from it.
    void close(char c) {
        out_ += c;
        needComma_ = true;
    }
    // A 64-bit number takes at most 20 characters, sign included, so the conversion cannot run out
    // of room and its error code is not looked at.
    void integer(long long v) {
        sep();
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void flag(bool v) { integer(v ? 1 : 0); }
    // Shortest text that reads back as the same float: 2.0f is written as 2 and 0.1f as 0.1, not
    // as the longer digits of its double.
    void real(float v) {
        sep();
        char buf[64];
        const auto r = floatChars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void string(const char* s) {
        sep();
        out_ += '"';
        for (const char* c = s; *c; ++c) {
            // Where char is signed, bytes from 0x80 up are negative and would pass for control
            // characters below; as unsigned they are copied through unchanged, which keeps UTF-8
            // text whole.
            const auto u = static_cast<unsigned char>(*c);
            switch (*c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\r':
                out_ += "\\r";
                break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out_ += buf;
                } else {
                    out_ += *c;
                }
            }
        }
        out_ += '"';
    }
    void string(const std::string& s) { string(s.c_str()); }

  private:
    std::string& out_;
    // True when something has already been written at the current level, so the next key or value
    // must start with a comma.
    bool needComma_ = false;
};

const char* eventName(const Event& event) {
    if (event.kind == EventKind::Close) return "close";
    if (event.kind == EventKind::FocusLost) return "focus-lost";
    // Of the key presses, those the game acts on (the event rule).
    return isActedOn(event) ? keyToken(event.key) : "-";
}

// Elements are known by position only. The fifth is the speed when `speed` is set, as for the
// player, and the hit points otherwise, as for the boss and the enemies.
void actorJson(Json& j, const Actor& a, bool speed) {
    j.open('[');
    j.real(a.x);
    j.real(a.y);
    j.flag(a.alive);
    j.flag(a.falling);
    if (speed) {
        j.real(a.speed);
    } else {
        j.integer(a.hitPoints);
    }
    j.close(']');
}

// What cue.arg means depends on cue.op: an effect, a sound, or a plain number for the loop and
// volume cues. It may be cast only after the operation is known.
std::string cueName(const SoundCue& cue) {
    switch (cue.op) {
    case SoundOp::Play:
        return effectInfo(static_cast<Effect>(cue.arg)).name;
    case SoundOp::MusicStop:
        return "music-stop";
    case SoundOp::MusicBuffer:
        return std::string("music-buffer:") + soundFile(static_cast<Sound>(cue.arg));
    case SoundOp::MusicLoop:
        return "music-loop:" + std::to_string(cue.arg);
    case SoundOp::MusicVolume:
        return "music-volume:" + std::to_string(cue.arg);
    case SoundOp::MusicPlay:
        return "music-play";
    }
    return "";
}

// The order of the calls below fixes the order of the fields in the line. Each comma operator runs
// key() before its value, which the comma flag relies on.
void writeLine(std::string& s, long long frame, const Game& g, const Media& m, bool draws,
               int randDraws) {
    s.clear();
    Json j(s);
    j.raw("{");
    j.key("f"), j.integer(frame);
    j.key("open"), j.flag(g.windowOpen);
    // At frame 0 no frame has been run, so there is no event to name.
    j.key("event"), j.string(frame == 0 ? "-" : eventName(g.frameEvent));
    j.key("gs"), j.integer(g.gameState);
    j.key("prev"), j.integer(g.previousState);
    j.key("fc"), j.integer(g.frameCounter);
    j.key("area"), j.integer(g.areaNumber);
    j.key("score"), j.integer(g.score);
    j.key("lives"), j.integer(g.lives);
    j.key("lastHit"), j.integer(g.lastHitFrame);
    j.key("weapon"), j.integer(g.weaponLevel);
    j.key("shotSpeed"), j.integer(g.shotSpeed);
    j.key("fireTimer"), j.integer(g.fireTimer);
    j.key("fireDelay"), j.integer(g.fireDelay);
    j.key("shotIndex"), j.integer(g.shotIndex);
    j.key("enemyCount"), j.integer(g.enemyCount);
    j.key("scroll"), j.integer(g.scrollOffset);
    j.key("berry");
    j.open('[');
    j.flag(g.strawberryPresent);
    j.integer(g.strawberryX);
    j.integer(g.strawberryY);
    j.close(']');
    j.key("player"), actorJson(j, g.player, true);
    j.key("boss"), actorJson(j, g.boss, false);
    j.key("enemies");
    j.open('[');
    for (const Actor& e : g.enemies)
        actorJson(j, e, false);
    j.close(']');
    j.key("eshots");
    j.open('[');
    // Every slot is written, live or not, so an entry's place in the array is its slot number.
    for (const Projectile& p : g.enemyShots) {
        j.open('[');
        j.real(p.x);
        j.real(p.y);
        j.real(p.vx);
        j.real(p.vy);
        j.flag(p.live);
        j.close(']');
    }
    j.close(']');
    j.key("pshots");
    j.open('[');
    // Only live shots are written, so each entry starts with its slot number: with slots 2 and 5
    // live there are two entries, beginning with 2 and 5.
    for (int i = 0; i < kPlayerShots; ++i) {
        const Projectile& p = g.playerShots[i];
        if (!p.live) continue;
        j.open('[');
        j.integer(i);
        j.real(p.x);
        j.real(p.y);
        j.real(p.vx);
        j.real(p.vy);
        j.close(']');
    }
    j.close(']');
    j.key("banner");
    j.open('[');
    j.string(g.banner.text.string);
    j.integer(g.banner.mode);
    j.integer(g.banner.age);
    j.flag(g.banner.visible);
    j.integer(g.banner.alpha);
    j.flag(g.banner.darkText);
    j.close(']');
    j.key("title"), j.string(g.areaTitleText.string);
    j.key("music");
    j.open('[');
    j.string(soundFile(g.music.buffer));
    j.flag(g.music.loop);
    j.integer(g.music.volume);
    j.flag(g.music.playing);
    j.close(']');
    j.key("cues");
    j.open('[');
    // The limit is tested beside the count, so a count above kMaxCues cannot carry the index past
    // it.
    for (int i = 0; i < m.cueCount && i < Media::kMaxCues; ++i)
        j.string(cueName(m.cues[i]));
    j.close(']');
    j.key("rand"), j.integer(randDraws);
    if (draws) {
        j.key("draws");
        j.open('[');
        for (int i = 0; i < m.drawCount && i < Media::kMaxDraws; ++i) {
            const DrawOp& d = m.draws[i];
            j.open('[');
            // Entries differ in length: a clear holds its name alone, while a sprite or a text
            // adds a file or string and a position.
            switch (d.kind) {
            case DrawOp::Kind::Clear:
                j.string("clear");
                break;
            case DrawOp::Kind::Sprite:
                j.string("sprite");
                j.string(picFile(d.pic));
                j.real(d.x);
                j.real(d.y);
                break;
            case DrawOp::Kind::Text:
                j.string("text");
                j.string(d.string);
                j.real(d.x);
                j.real(d.y);
                break;
            }
            j.close(']');
        }
        j.close(']');
    }
    s += "}\n";
}

// The trace could not be written (a full disk, a closed reader): said in one line, except
// for a reader that has gone away (a broken pipe, as under `| head`), which has nothing left
// to tell. Returns the exit status.
int writeFailed(std::ostream& err, int error) {
    if (error != EPIPE)
        err << "brambleward-trace: cannot write the trace: "
            << (error != 0 ? std::strerror(error) : "output error") << '\n';
    return 1;
}

} // namespace

// The random draws, cues and drawings are whatever the game and media hold now. They describe a
// single frame only if the caller resets them before running it, as runTrace does.
void writeTraceLine(std::string& line, long long frame, const Game& game, const Media& media,
                    bool draws) {
    writeLine(line, frame, game, media, draws, game.random.draws);
}

int runTrace(const TraceOptions& options, std::istream& script, std::ostream& out,
             std::ostream& err) {
    auto media = std::make_unique<Media>(options.dataDir);
    auto game = std::make_unique<Game>();
    Game& g = *game;
    startUp(g, *media);

    std::string text;
    text.reserve(1 << 16);
    if (options.firstLine <= 0) {
        writeLine(text, 0, g, *media, options.draws, g.random.draws);
        // Cleared first so that a failed write does not report an older, unrelated error.
        errno = 0;
        out << text << std::flush;
        if (!out) return writeFailed(err, errno);
    }

    ScriptReader reader(script);
    long long frame = 0;

    while (options.frames < 0 || frame < options.frames) {
        // Every line written so far reaches the reader before we wait for more input, so a
        // driver can run the tool in lock step.
        if (reader.wantsLine()) {
            out.flush();
            if (!out) return writeFailed(err, errno);
        }
        FrameInput input{};
        const ScriptReader::Step step = reader.advance(input.held);
        if (step == ScriptReader::Step::Error) {
            err << "brambleward-trace: " << reader.error() << '\n';
            return 2;
        }
        // With a frame count given, the end of the script does not end the run: --frames 100 on a
        // script of ten frames still plays up to 100, unless the window closes.
        if (step == ScriptReader::Step::End && options.frames < 0) break; // end of input
        input.event = takeFrameEvent([&](Event& e) { return reader.takeEvent(e); });

        // The cue and draw records and the random count must be emptied before runFrame, or the
        // line would also hold those of earlier frames.
        media->clearFrameRecord();
        g.random.draws = 0;
        runFrame(g, *media, input);
        ++frame;
        if (frame >= options.firstLine) {
            writeLine(text, frame, g, *media, options.draws, g.random.draws);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!out) return writeFailed(err, errno);
        }
        // Tested after the line is written, so the frame that closes the window is still in the
        // trace.
        if (!g.windowOpen) break;
    }
    out.flush();
    if (!out) return writeFailed(err, errno);
    shutDown(g, *media);
    return 0;
}

int traceMain(int argc, char** argv, const std::string& defaultDataDir) {
    // Has to come before any use of the standard streams, since its effect after that is not
    // defined by the standard.
    std::ios::sync_with_stdio(false);
    TraceOptions options;
    options.dataDir = defaultDataDir;
    std::string scriptPath = "-";
    bool haveScript = false;
    auto usage = [](const std::string& what) {
        std::cerr << "brambleward-trace: " << what
                  << " (usage: brambleward-trace [--frames N] [--draws] [--data DIR] [SCRIPT])\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames") {
            if (i + 1 >= argc) return usage("--frames needs a number");
            const std::string n = argv[++i];
            long long value = -1;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), value);
            // Parsing stops at the first character that is not part of a number, so the end
            // pointer is what rejects "12x". A negative count is refused too, as below zero means
            // no limit in the options.
            if (r.ec != std::errc{} || r.ptr != n.data() + n.size() || value < 0) {
                return usage("--frames needs a number, not '" + n + "'");
            }
            options.frames = value;
        } else if (arg == "--draws") {
            options.draws = true;
        } else if (arg == "--data") {
            if (i + 1 >= argc) return usage("--data needs a folder");
            options.dataDir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return usage("unknown option '" + arg + "'");
        } else if (!haveScript) {
            scriptPath = arg;
            haveScript = true;
        } else {
            return usage("only one script may be given");
        }
    }
    // Missing pictures are run on like the game does, empty; a whole folder that is not
    // there is most likely a wrong path, so it is said once, and the run goes on.
    if (!std::filesystem::is_directory(options.dataDir)) {
        std::cerr << "brambleward-trace: no data folder '" << options.dataDir
                  << "'; every picture is empty\n";
    }
    if (scriptPath == "-") return runTrace(options, std::cin, std::cout, std::cerr);
    // Asked before opening, because on some systems a folder opens like a file and fails only when
    // read.
    if (std::filesystem::is_directory(scriptPath)) {
        std::cerr << "brambleward-trace: the script '" << scriptPath
                  << "' is a folder, not a file\n";
        return 2;
    }
    std::ifstream file(scriptPath);
    if (!file) {
        std::cerr << "brambleward-trace: cannot open script '" << scriptPath << "'\n";
        return 2;
    }
    return runTrace(options, file, std::cout, std::cerr);
}

} // namespace bw
