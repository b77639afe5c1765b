// The frame limiter's deadlines: one period of 1/60 s after the previous one whatever the
// waits' delays, a late frame neither waits nor is made up for, no frame is skipped.
// Times are given to the arithmetic here; nothing sleeps and nothing is timed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/pacing.h"

namespace bw::test::frame_clock_test {
namespace {

constexpr ClockNs kStart = 5'000'000'123; // any moment of the monotonic clock
constexpr ClockNs kMs = 1'000'000;

// The k-th deadline after the start while every frame is on time: k/60 s, rounded down.
constexpr ClockNs onGrid(ClockNs k) {
    return kStart + k * 50'000'000 / 3;
}

struct Case {
    std::string name;
    std::vector<ClockNs> presented; // when each frame's present returned
    std::vector<ClockNs> waitEnds;  // when its wait must end
};

TEST(FrameDeadlines, EachFrameWaitsForItsOwnDeadline) {
    const ClockNs late = onGrid(2) + 5 * kMs;
    const ClockNs veryLate = kStart + 101 * kMs; // more than five periods after the first
    const std::vector<Case> cases = {
        // The waits may end a little after their deadlines (the next present comes later),
        // but the deadlines stay 1/60 s apart: the delays do not add up.
        {"frames on time",
         {kStart + 2 * kMs, onGrid(1) + 3 * kMs, onGrid(2) + 16 * kMs, onGrid(3) + kMs / 2},
         {onGrid(1), onGrid(2), onGrid(3), onGrid(4)}},
        {"a frame presented exactly at its deadline is on time",
         {onGrid(1), onGrid(1) + kMs},
         {onGrid(1), onGrid(2)}},
        // Late: no wait, and the following deadlines count from the late frame's present.
        {"a late frame is not made up for",
         {kStart + 2 * kMs, late, late + kMs, late + 17 * kMs, late + 34 * kMs},
         {onGrid(1), late, late + 16'666'666, late + 33'333'333, late + 50'000'000}},
        // Neither a burst of frames without waits (catching up) nor a jump to a later slot
        // of the old deadlines (skipping): the next frame comes one period later.
        {"a very late frame is followed by one period",
         {veryLate, veryLate + kMs, veryLate + 17 * kMs},
         {veryLate, veryLate + 16'666'666, veryLate + 33'333'333}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDeadlines deadlines;
        deadlines.start(kStart);
        ASSERT_EQ(c.presented.size(), c.waitEnds.size());
        for (std::size_t i = 0; i < c.presented.size(); ++i) {
            EXPECT_EQ(deadlines.endOfWait(c.presented[i]), c.waitEnds[i]) << "frame " << i;
        }
    }
}

TEST(FrameDeadlines, SixtyFramesTakeOneSecondExactly) {
    FrameDeadlines deadlines;
    deadlines.start(kStart);
    ClockNs previous = kStart;
    for (int frame = 1; frame <= 600; ++frame) {
        const ClockNs end = deadlines.endOfWait(previous + kMs);
        const ClockNs period = end - previous;
        ASSERT_TRUE(period == 16'666'666 || period == 16'666'667) << "frame " << frame;
        if (frame % 60 == 0) {
            EXPECT_EQ(end, kStart + frame / 60 * 1'000'000'000LL) << "frame " << frame;
        }
        previous = end;
    }
}

} // namespace
} // namespace bw::test::frame_clock_test
