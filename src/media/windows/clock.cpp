// The frame clock on Windows (see platform.h): the performance counter, and a waitable
// timer to sleep until each frame's deadline, so that the wait costs no CPU. A
// high-resolution timer (Windows 10 1803 and later) ends its wait within a fraction of a
// millisecond; elsewhere the system timer is asked for its finest period (1 ms) while the
// game runs.
#include <windows.h>

#include "media/platform.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bw {

namespace {

constexpr ClockNs kNsPerSecond = 1'000'000'000;

ClockNs counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// The timer the game's thread sleeps on, made by prepareFrameSleep().
HANDLE frameTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(
            nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!made) {
            timeBeginPeriod(1);
            made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        return made;
    }();
    return timer;
}

// Sleeps for `ns` nanoseconds on the timer (in its units of 100 ns, rounded up).
void sleepFor(ClockNs ns) {
    const HANDLE timer = frameTimer();
    if (!timer) {
        Sleep(static_cast<DWORD>((ns + 999'999) / 1'000'000));
        return;
    }
    LARGE_INTEGER due{};
    due.QuadPart = -((ns + 99) / 100); // negative: relative to now
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
        WaitForSingleObject(timer, INFINITE);
}

ClockNs fromFileTime(const FILETIME& time) {
    return ((static_cast<ClockNs>(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
}

} // namespace

ClockNs monotonicNs() {
    static const ClockNs frequency = counterFrequency();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Seconds and the rest apart, so that the product cannot overflow.
    return now.QuadPart / frequency * kNsPerSecond +
           now.QuadPart % frequency * kNsPerSecond / frequency;
}

ClockNs processCpuNs() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    return fromFileTime(kernel) + fromFileTime(user);
}

void prepareFrameSleep() {
    frameTimer();
}

void sleepUntil(ClockNs deadline) {
    const ClockNs now = monotonicNs();
    if (deadline > now) sleepFor(deadline - now);
}

} // namespace bw
