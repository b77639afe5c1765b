// The game's clock as plain arithmetic: the deadlines of the frames, 60 a second. The limiter
// that sleeps to them and the pacing log live with the platform, in media/frame_limiter.h.
//
// Times are nanoseconds on the monotonic clock (the steady clock), the clock the limiter
// sleeps on.
#pragma once

#include <cstdint>

namespace bw {

using ClockNs = std::int64_t;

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

} // namespace bw
