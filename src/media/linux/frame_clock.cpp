// The frame clock on Linux (see frame_limiter.h): the monotonic clock, absolute-time sleeps
// and the thread's timer slack.
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

#include "media/frame_limiter.h"

namespace bw {

namespace {

constexpr ClockNs kNsPerSecond = 1'000'000'000;

ClockNs readClock(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<ClockNs>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

// Sleeps until `deadline` on the monotonic clock; a signal does not cut the sleep short.
void sleepUntil(ClockNs deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / kNsPerSecond);
    ts.tv_nsec = static_cast<long>(deadline % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace

ClockNs monotonicNs() {
    return readClock(CLOCK_MONOTONIC);
}

ClockNs processCpuNs() {
    return readClock(CLOCK_PROCESS_CPUTIME_ID);
}

// --- FrameLimiter ---------------------------------------------------------------------------

void FrameLimiter::start() {
    // The default slack of 50 us would be added to nearly every sleep; 1 ns is the least.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    deadlines_.start(monotonicNs());
}

void FrameLimiter::waitForDeadline() {
    const ClockNs now = monotonicNs();
    const ClockNs end = deadlines_.endOfWait(now);
    if (end > now) sleepUntil(end);
}

} // namespace bw
