/*
 * Runs a script through the trace tool in memory and keeps each output line both as text and as
 * parsed JSON.
 */
#include "test_game.h"

#include <sstream>

#include "trace.h"

namespace bw::test {

TraceRun runScript(const std::string& script, long long frames, bool draws, long long first) {
    TraceOptions options;
    options.frames = frames;
    options.firstLine = first;
    options.draws = draws;
    options.dataDir = dataDir();
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    TraceRun run;
    run.status = runTrace(options, in, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Parsing throws on a line that is not JSON, which ends the calling test.
        run.lines.push_back(nlohmann::json::parse(line));
        run.rawLines.push_back(line);
    }
    return run;
}

} // namespace bw::test
