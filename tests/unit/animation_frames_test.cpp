// The logic frames run at a browser's animation frames: 60 a second whatever the display's
// refresh rate, a few at most catching up after a stall, none after the display stopped
// calling back (a hidden page). Times are given to the arithmetic; nothing waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/animation_frames.h"

namespace bw::test::animation_frames_test {
namespace {

constexpr ClockNs kMs = 1'000'000;
constexpr ClockNs kSecond = 1'000 * kMs;
constexpr ClockNs kStart = 123'456'789'012; // the page's clock when the loop starts

// A display calling back every `periodNs`, each callback late by up to `jitterNs` (a fixed
// pseudo-random sequence), or, with `unevenNs`, every periodNs to periodNs + unevenNs apart.
struct Display {
    ClockNs periodNs;
    ClockNs jitterNs = 0;
    ClockNs unevenNs = 0;
    std::uint32_t seed = 12345;

    std::uint32_t random() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    // The times of the callbacks from `from` for `duration`.
    std::vector<ClockNs> callbacks(ClockNs from, ClockNs duration) {
        std::vector<ClockNs> times;
        ClockNs tick = from;
        while (tick < from + duration) {
            ClockNs at = tick;
            if (jitterNs > 0) at += static_cast<ClockNs>(random() % jitterNs);
            times.push_back(at);
            tick += periodNs;
            if (unevenNs > 0) tick += static_cast<ClockNs>(random() % unevenNs);
        }
        return times;
    }
};

struct Callbacks {
    long long frames = 0;
    int most = 0;  // the most frames one callback ran
    int least = 0; // the fewest
};

Callbacks runCallbacks(AnimationFramePacer& pacer, const std::vector<ClockNs>& times) {
    Callbacks run;
    run.least = AnimationFramePacer::kMostFramesPerCallback;
    for (const ClockNs t : times) {
        const int due = pacer.framesDue(t);
        run.frames += due;
        run.most = due > run.most ? due : run.most;
        run.least = due < run.least ? due : run.least;
    }
    return run;
}

struct RateCase {
    std::string name;
    Display display;
    int mostPerCallback; // the most frames any callback may run at this rate
};

TEST(AnimationFramePacer, SixtyFramesASecondAtEveryRefreshRate) {
    const RateCase cases[] = {
        {"60 Hz", {50 * kMs / 3}, 1},
        {"60 Hz, callbacks up to 4 ms late", {50 * kMs / 3, 4 * kMs}, 1},
        {"59.94 Hz", {1001 * kMs / 60}, 2},
        {"120 Hz", {25 * kMs / 3, kMs / 2}, 1},
        {"144 Hz", {kSecond / 144, kMs / 2}, 1},
        {"uneven, about 107 Hz", {7 * kMs, 0, 5 * kMs}, 2},
        {"30 Hz", {kSecond / 30, kMs}, 2},
    };
    for (RateCase c : cases) {
        SCOPED_TRACE(c.name);
        AnimationFramePacer pacer;
        const ClockNs duration = 600 * kSecond;
        const std::vector<ClockNs> times = c.display.callbacks(kStart, duration);
        const Callbacks run = runCallbacks(pacer, times);
        const double seconds = static_cast<double>(times.back() - kStart) / kSecond;
        // 60.00 frames a second over ten minutes, the first frame run at the start.
        EXPECT_NEAR(static_cast<double>(run.frames - 1) / seconds, 60.0, 0.005);
        EXPECT_NEAR(static_cast<double>(run.frames), 60 * seconds + 1, 1.0);
        EXPECT_LE(run.most, c.mostPerCallback);
    }
}

TEST(AnimationFramePacer, TheFirstCallbackRunsAFrame) {
    AnimationFramePacer pacer;
    EXPECT_EQ(pacer.framesDue(kStart), 1);
    EXPECT_EQ(pacer.framesDue(kStart), 0); // the same moment again: nothing more is due
    // The next is due half a period on, 8.3 ms.
    EXPECT_EQ(pacer.framesDue(kStart + 8 * kMs), 0);
    EXPECT_EQ(pacer.framesDue(kStart + 9 * kMs), 1);
    EXPECT_EQ(pacer.framesDue(kStart + 10 * kMs), 0);
}

TEST(AnimationFramePacer, AfterAStallAFewFramesCatchUpAndTheRestAreDropped) {
    struct Case {
        std::string name;
        ClockNs stall;  // the time between two callbacks
        int catchingUp; // frames the callback after it runs
    };
    const Case cases[] = {
        {"a frame late", 2 * 50 * kMs / 3, 2},
        {"three frames' time", 3 * 50 * kMs / 3, 3},
        {"just over the most that catch up", 5 * 50 * kMs / 3, 4},
        {"two seconds", 2 * kSecond, AnimationFramePacer::kMostFramesPerCallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationFramePacer pacer;
        Display display{50 * kMs / 3};
        const Callbacks before = runCallbacks(pacer, display.callbacks(kStart, kSecond - kMs));
        EXPECT_EQ(before.frames, 60);
        const ClockNs lastBefore = kStart + 59 * 50 * kMs / 3;
        const ClockNs after = lastBefore + c.stall;
        EXPECT_EQ(pacer.framesDue(after), c.catchingUp);
        // Then one frame a callback again, and nothing more of the debt.
        const Callbacks then =
            runCallbacks(pacer, display.callbacks(after + 50 * kMs / 3, kSecond - kMs));
        EXPECT_EQ(then.frames, 60);
        EXPECT_EQ(then.most, 1);
        EXPECT_EQ(then.least, 1);
    }
}

TEST(AnimationFramePacer, AfterARestartNoFrameCatchesUp) {
    AnimationFramePacer pacer;
    Display display{50 * kMs / 3, kMs};
    EXPECT_EQ(runCallbacks(pacer, display.callbacks(kStart, kSecond - kMs)).frames, 60);
    // Hidden for ten seconds: no callbacks; shown again, the count starts afresh.
    pacer.restart();
    const ClockNs shown = kStart + 11 * kSecond;
    EXPECT_EQ(pacer.framesDue(shown), 1);
    const Callbacks then =
        runCallbacks(pacer, display.callbacks(shown + 50 * kMs / 3, 10 * kSecond - kMs));
    EXPECT_EQ(then.most, 1);
    EXPECT_NEAR(static_cast<double>(then.frames), 600, 1.0);
}

TEST(AnimationFramePacer, WithoutARestartAHiddenTimeCatchesUpOnlyAFew) {
    // The display stopped calling back without the loop knowing why: the next callback is
    // a stall like any other.
    AnimationFramePacer pacer;
    EXPECT_EQ(pacer.framesDue(kStart), 1);
    EXPECT_EQ(pacer.framesDue(kStart + 60 * kSecond), AnimationFramePacer::kMostFramesPerCallback);
}

} // namespace
} // namespace bw::test::animation_frames_test
