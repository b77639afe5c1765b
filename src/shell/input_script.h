// Scripts of inputs: one line for a group of frames, `EVENTS HELD [COUNT]`, read lazily, a line
// at a time, so that a program can feed them through a pipe in lock step. The trace tool runs
// its frames from such a script; so can the game itself (BRAMBLEWARD_INPUT_SCRIPT), instead of
// the window's keys.
//
// EVENTS is `-` or a comma-separated list of close, key:NAME (Escape, Space, P, X, Up, Down,
// Left, Right, Other), focus-lost and other; HELD is `-` or the letters of the held keys (X
// fire, U D L R the arrows); COUNT repeats the line. Empty lines and lines starting with `#`
// are skipped.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "media/media.h"

namespace bw {

// One line of a script: the events that arrive before each of its frames, the keys held, and
// how many frames it stands for.
struct ScriptLine {
    std::vector<Event> events;
    HeldKeys held{};
    long long count = 1;
};

// Parses one line; returns false with a reason for a line that does not parse.
bool parseScriptLine(const std::string& text, ScriptLine& line, std::string& reason);

// Hands out a script's frames one at a time.
class ScriptReader {
  public:
    enum class Step {
        Frame, // a frame of the script: its held keys are set, its events queued
        End,   // the script is over (no held keys)
        Error, // a line did not parse or could not be read: see error()
    };

    explicit ScriptReader(std::istream& script) : script_(script) {}

    // Whether the next advance() reads from the script (and may wait for it).
    bool wantsLine() const { return remaining_ == 0 && !ended_; }
    // Moves on to the next frame, reading a line when the previous one's frames are done.
    Step advance(HeldKeys& held);
    // Takes the next queued event of the frames so far (the game takes one a frame, by its
    // event rule; the rest wait for later frames).
    bool takeEvent(Event& event);
    // What went wrong, as "script line N: ..." or "cannot read the script after line N".
    const std::string& error() const { return error_; }

  private:
    std::istream& script_;
    std::string raw_;
    ScriptLine line_;
    std::deque<Event> queue_;
    long long remaining_ = 0; // frames left of the current line
    long long lineNumber_ = 0;
    bool ended_ = false;
    std::string error_;
};

} // namespace bw
