// The limiter on the platform's clock, and the pacing log.
#include "media/pacing.h"

namespace bw {

// --- FrameLimiter ---------------------------------------------------------------------------

void FrameLimiter::start() {
    prepareFrameSleep();
    // Read after the preparation, so the time that takes is not cut from the first frame's period.
    deadlines_.start(monotonicNs());
}

void FrameLimiter::waitForDeadline() {
    const ClockNs now = monotonicNs();
    // Call this once a frame, even a late one: it also advances the deadline, so a second call
    // would add a period.
    const ClockNs end = deadlines_.endOfWait(now);
    if (end > now) sleepUntil(end);
}

// --- PacingLog ------------------------------------------------------------------------------

PacingLog::PacingLog(const char* path) {
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) {
        std::fprintf(stderr, "brambleward: cannot write the pacing log \"%s\"\n", path);
        return;
    }
    buffer_ = std::make_unique<char[]>(kBufferSize);
    // setvbuf must come before the first write, and the stream borrows the buffer until it is
    // closed.
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

PacingLog::~PacingLog() {
    // fclose flushes what is still in buffer_, which as a member is freed only after this body.
    if (file_) std::fclose(file_);
}

void PacingLog::frame(ClockNs presentedNs, ClockNs pacedNs, bool shown) {
    if (file_) {
        std::fprintf(file_, "%lld %lld %lld %d\n", static_cast<long long>(presentedNs),
                     static_cast<long long>(pacedNs), static_cast<long long>(processCpuNs()),
                     shown ? 1 : 0);
    }
}

} // namespace bw
