// The game's pace: 60 frames a second. The deadlines of the frames are plain arithmetic
// (FrameDeadlines); the limiter sleeps to them on the platform's clock (platform.h:
// posix/clock.cpp, windows/clock.cpp); the pacing log records, frame by frame, how well it keeps
// them.
//
// Times are nanoseconds on the monotonic clock (the steady clock), the clock the limiter
// sleeps on.
#pragma once

#include <cstdio>
#include <memory>

#include "media/platform.h"

namespace bw {

// The deadlines of the main loop, as plain arithmetic on the times given to it.
//
// Each deadline lies one period, 1/60 s, after the previous one, so that the small delays of
// the waits do not add up. 1/60 s is 16 666 666 2/3 ns: the periods run 16 666 666, 16 666 667
// and 16 666 667 ns, three of them exactly 50 ms.
//
// A frame presented after its deadline is not made up for: it does not wait, and the next
// deadline lies one period after the moment it was presented, so the game runs slower for that
// frame (its speed is tied to its frame rate). Nor is a frame ever skipped: every frame gets
// the next deadline, one period after the last.
class FrameDeadlines {
  public:
    static constexpr ClockNs kThreePeriodsNs = 50'000'000;

    // The first frame's deadline is one period after `now`.
    void start(ClockNs now);
    // The frame has been presented at `now`: returns the time its wait ends (its deadline, or
    // `now` if that has passed) and moves on to the next frame's deadline.
    ClockNs endOfWait(ClockNs now);
    ClockNs deadline() const { return deadline_; }

  private:
    ClockNs nextPeriod();

    ClockNs deadline_ = 0;
    int thirds_ = 0; // thirds of a nanosecond carried over from the periods so far
};

// Keeps the main loop at 60 frames per second: after the present, sleep until the frame's
// deadline (an absolute-time sleep on the monotonic clock), so the waiting costs no CPU.
//
// The limit of 60 is kept here rather than by SFML's setFramerateLimit, which sleeps for the
// rest of the period and restarts its clock after the sleep, so that every sleep's overshoot
// is added to the period and the game runs measurably slow (about 59.3 frames per second).
class FrameLimiter {
  public:
    // Readies the calling thread's sleeps (prepareFrameSleep) and sets the first deadline.
    // Called from the thread that runs the main loop, and only when this limiter paces the game.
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
