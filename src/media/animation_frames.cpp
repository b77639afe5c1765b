// The logic frames due at an animation frame (see animation_frames.h).
#include "media/animation_frames.h"

#include "media/pacing.h"

namespace bw {

namespace {

// Three periods are exactly 50 ms: frame n is due n * 50 ms / 3 after the start.
constexpr ClockNs kThreePeriodsNs = FrameDeadlines::kThreePeriodsNs;

// The number of frames due by `elapsed` after the start: frames 0 ... n - 1.
long long framesBy(ClockNs elapsed) {
    if (elapsed < 0) return 0;
    return elapsed * 3 / kThreePeriodsNs + 1;
}

} // namespace

int AnimationFramePacer::framesDue(ClockNs now) {
    if (!started_) {
        started_ = true;
        start_ = now - kThreePeriodsNs / 6; // half a period
        next_ = 0;
    }
    const long long due = framesBy(now - start_) - next_;
    if (due <= 0) return 0;
    // Frames beyond the few that catch up are dropped: they count as run.
    next_ += due;
    return due > kMostFramesPerCallback ? kMostFramesPerCallback : static_cast<int>(due);
}

} // namespace bw
