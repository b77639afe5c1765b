// The frame limiter that keeps the main loop at 60 frames per second, and the pacing log that
// records, frame by frame, how well it keeps them, beside the SFML layer. The clock is each
// platform's: on Linux clock_gettime, clock_nanosleep and the timer slack (linux/frame_clock.cpp),
// on Windows the performance counter and a waitable timer (windows/frame_clock.cpp). Its
// deadlines are plain arithmetic (shell/frame_clock.h).
#pragma once

#include <cstdio>
#include <memory>

#include "shell/frame_clock.h"

namespace bw {

// Now on the monotonic clock.
ClockNs monotonicNs();
// The CPU time the whole process (every thread) has used so far, user and system.
ClockNs processCpuNs();

// Keeps the main loop at 60 frames per second: after the present, sleep until the frame's
// deadline (an absolute-time sleep on the monotonic clock), so the waiting costs no CPU.
//
// The limit of 60 is kept here rather than by SFML's setFramerateLimit, which sleeps for the
// rest of the period and restarts its clock after the sleep, so that every sleep's overshoot
// is added to the period and the game runs measurably slow (about 59.3 frames per second).
class FrameLimiter {
  public:
    // Lowers the calling thread's timer slack, so that its sleeps end within microseconds of
    // their deadlines instead of up to 50 us later, and sets the first deadline. Called from the
    // thread that runs the main loop, and only when this limiter paces the game.
    void start();
    void waitForDeadline();

  private:
    FrameDeadlines deadlines_;
};

// BRAMBLEWARD_PACING_LOG: one line for every frame, "presented paced cpu shown": the time its
// present returned, the time its wait for the deadline ended, the process's CPU time at that
// moment, and 1 when the frame was shown (0 when the window was hidden and nothing was drawn).
// The file is buffered so that a frame only copies numbers into memory.
class PacingLog {
  public:
    // No log when `path` is null or empty; a file that cannot be written is reported once.
    explicit PacingLog(const char* path);
    ~PacingLog();
    PacingLog(const PacingLog&) = delete;
    PacingLog& operator=(const PacingLog&) = delete;

    bool enabled() const { return file_ != nullptr; }
    // `shown`: whether the frame was shown (false while the window was hidden).
    void frame(ClockNs presentedNs, ClockNs pacedNs, bool shown = true);

  private:
    static constexpr std::size_t kBufferSize = 1 << 16;
    std::unique_ptr<char[]> buffer_;
    std::FILE* file_ = nullptr;
};

} // namespace bw
