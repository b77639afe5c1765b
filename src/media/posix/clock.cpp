// The frame clock on Linux (see platform.h): the monotonic clock, absolute-time sleeps and
// the thread's timer slack.
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

#include "media/platform.h"

namespace bw {

namespace {

constexpr ClockNs kNsPerSecond = 1'000'000'000;

ClockNs readClock(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<ClockNs>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

} // namespace

// A signal does not cut the sleep short.
void sleepUntil(ClockNs deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / kNsPerSecond);
    ts.tv_nsec = static_cast<long>(deadline % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

ClockNs monotonicNs() {
    return readClock(CLOCK_MONOTONIC);
}

ClockNs processCpuNs() {
    return readClock(CLOCK_PROCESS_CPUTIME_ID);
}

void prepareFrameSleep() {
    // The default slack of 50 us would be added to nearly every sleep; 1 ns is the least.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

} // namespace bw
