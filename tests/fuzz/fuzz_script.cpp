// Fuzz target: the trace tool's script reader and the frames it runs. Any bytes make a
// script; the tool must either run it (status 0, nothing on the error stream) or stop at
// the first bad line with status 2 and one line naming it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "trace.h"

namespace {

// Throws the trace lines away, counting them.
class LineCounter : public std::streambuf {
  public:
    long long lines = 0;

  protected:
    int overflow(int c) override {
        if (c == '\n') ++lines;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            lines += s[i] == '\n';
        return n;
    }
};

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_script: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr long long kFrames = 200; // a script may ask for billions of frames
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    LineCounter counter;
    std::ostream out(&counter);
    std::ostringstream err;
    bw::TraceOptions options;
    options.frames = kFrames;
    options.dataDir = BRAMBLEWARD_DATA_DIR;

    const int status = bw::runTrace(options, script, out, err);
    const std::string message = err.str();
    if (status == 0) {
        if (!message.empty()) fail("status 0 with an error message", message);
        if (counter.lines < 1 || counter.lines > kFrames + 1) {
            fail("wrong number of trace lines", std::to_string(counter.lines));
        }
    } else if (status == 2) {
        if (message.rfind("brambleward-trace: script line ", 0) != 0 ||
            message.find('\n') != message.size() - 1) {
            fail("the message for a bad line is not one line naming it", message);
        }
    } else {
        fail("unexpected status", std::to_string(status));
    }
    return 0;
}
