/*
 * Records games played by a chooser, turns the recorded frames into trace scripts, and replays
 * scripts through the trace tool. Recording keeps each frame's input together with the state after
 * it, so a test can find a frame by its state and edit the frames, with a pause for instance,
 * before they become script text. The replay streams its output line by line to a callback, so a
 * long trace is never held in memory whole.
 */
#include "recorded_play.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <streambuf>
#include <utility>

#include "test_game.h"
#include "trace.h"

namespace bw::test {

namespace {

// An output stream buffer that hands on each complete line.
class LineSink : public std::streambuf {
  public:
    // No put area is ever set, so single characters arrive through overflow and longer runs
    // through xsputn. Text after the last newline stays in line_ and is not handed on.
    explicit LineSink(std::function<void(const std::string&)> onLine)
        : onLine_(std::move(onLine)) {}

  protected:
    int overflow(int c) override {
        // Zero differs from eof, so a call with nothing to write counts as success.
        if (c == traits_type::eof()) return 0;
        const char one = static_cast<char>(c);
        xsputn(&one, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const char* const end = s + n;
        while (s < end) {
            const char* const eol = std::find(s, end, '\n');
            line_.append(s, eol);
            if (eol == end) break;
            onLine_(line_);
            line_.clear();
            s = eol + 1;
        }
        return n;
    }

  private:
    std::function<void(const std::string&)> onLine_;
    std::string line_;
};

std::string eventToken(const Event& event) {
    switch (event.kind) {
    case EventKind::None:
        return "-";
    case EventKind::Close:
        return "close";
    case EventKind::FocusLost:
        return "focus-lost";
    case EventKind::Other:
        return "other";
    case EventKind::KeyPress:
        break;
    }
    // Indexed by the value of Key, so the order here must follow that enum.
    static const char* const kNames[] = {"Escape", "Space", "P",     "X",    "Up",
                                         "Down",   "Left",  "Right", "Other"};
    return std::string("key:") + kNames[static_cast<int>(event.key)];
}

} // namespace

// The letters come in a fixed order, so equal key sets give equal text, which the run counting in
// scriptOf relies on.
std::string heldLetters(const HeldKeys& h) {
    std::string s;
    if (h.fire) s += 'X';
    if (h.up) s += 'U';
    if (h.down) s += 'D';
    if (h.left) s += 'L';
    if (h.right) s += 'R';
    return s.empty() ? "-" : s;
}

void addEvent(ScriptFrame& frame, const std::string& event) {
    frame.events = frame.events == "-" ? event : frame.events + "," + event;
}

std::string scriptOf(const std::vector<ScriptFrame>& frames) {
    std::string script;
    std::string last;
    long long repeat = 0;
    auto flush = [&] {
        if (repeat > 0) script += last + " " + std::to_string(repeat) + "\n";
        repeat = 0;
    };
    for (const ScriptFrame& f : frames) {
        // A line holds at least the space, so the first one differs from the empty `last`; flush
        // then writes nothing, as repeat is 0. Two frames firing and one idle give "- X 2" and "-
        // - 1".
        std::string line = f.events + " " + heldLetters(f.held);
        if (line != last) flush();
        last = std::move(line);
        ++repeat;
    }
    flush();
    return script;
}

long long RecordedPlay::frameWhere(const std::function<bool(const ScriptFrame&)>& wanted,
                                   long long from) const {
    // `from` must be at least 1. Results are 1-based too, which leaves 0 free for "none".
    for (auto i = static_cast<std::size_t>(from - 1); i < frames.size(); ++i) {
        if (wanted(frames[i])) return static_cast<long long>(i) + 1;
    }
    return 0;
}

RecordedPlay recordPlay(const std::function<bool(const ScriptFrame&)>& done, long long limit,
                        const Chooser& choose) {
    RecordedPlay play;
    TestGame t;
    Game& g = t.g();
    for (long long frame = 0; frame < limit; ++frame) {
        const AutoplayChoice c = choose(g);
        t.frame(c.event, c.held);
        // The chooser saw the game before this frame; the state stored here is the one after it.
        play.frames.push_back(ScriptFrame{eventToken(c.event), c.held, g.gameState, g.frameCounter,
                                          g.areaNumber, g.boss.alive, g.player.alive, g.score});
        if (done(play.frames.back())) break;
    }
    return play;
}

std::vector<ScriptFrame> withPause(const std::vector<ScriptFrame>& frames, long long at,
                                   long long length, const std::string& pausing) {
    // `at` must lie between 1 and the number of frames. With 5 frames, at 3 and length 2, frame 3
    // takes the pausing event, two idle frames follow, the second with P, and old frames 4 and 5
    // become 6 and 7.
    std::vector<ScriptFrame> paused(frames.begin(), frames.begin() + at);
    addEvent(paused.back(), pausing);
    paused.resize(paused.size() + static_cast<std::size_t>(length));
    addEvent(paused.back(), "key:P");
    paused.insert(paused.end(), frames.begin() + at, frames.end());
    return paused;
}

int traceEach(const std::string& script, long long frames,
              const std::function<void(long long, const std::string&)>& line, std::string* errors,
              long long first) {
    // The tool writes nothing before line `first`, so the numbering starts there.
    long long number = first;
    LineSink sink([&](const std::string& text) { line(number++, text); });
    std::ostream out(&sink);
    std::istringstream in(script);
    std::ostringstream err;
    TraceOptions options;
    options.frames = frames;
    options.firstLine = first;
    options.dataDir = dataDir();
    const int status = runTrace(options, in, out, err);
    if (errors) *errors = err.str();
    return status;
}

} // namespace bw::test
