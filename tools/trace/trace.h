// The headless trace: runs the game's own logic from a script of inputs and prints one
// JSON line per frame.
#pragma once

#include <iosfwd>
#include <string>

namespace bw {

struct Game;
struct Media;

struct TraceOptions {
    long long frames = -1; // -1: until the window closes or the script ends
    // The lines of frames before this one are not written (the frames are played all the
    // same): for a caller that looks only at the end of a long game, as the tests do.
    long long firstLine = 0;
    bool draws = false;
    std::string dataDir;
};

// Writes into `line` the trace line of frame `frame` (0: the state after start-up) of a game
// on the headless media layer: the game's state, the frame's sound cues and random draws,
// and with `draws` what the frame drew. Ends with a newline.
void writeTraceLine(std::string& line, long long frame, const Game& game, const Media& media,
                    bool draws);

// Runs a whole trace. Returns the exit status: 0; 2 after a one-line message on `err` for a
// script line that does not parse; 1 when the trace cannot be written (after a one-line
// message, unless the reader has gone away: a broken pipe).
int runTrace(const TraceOptions& options, std::istream& script, std::ostream& out,
             std::ostream& err);

// The command line: brambleward-trace [--frames N] [--draws] [--data DIR] [SCRIPT]
int traceMain(int argc, char** argv, const std::string& defaultDataDir);

} // namespace bw
