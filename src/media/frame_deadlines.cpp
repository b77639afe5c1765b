// The deadlines of the frames (see pacing.h).
#include "media/pacing.h"

namespace bw {

// --- FrameDeadlines -------------------------------------------------------------------------

void FrameDeadlines::start(ClockNs now) {
    thirds_ = 0;
    deadline_ = now + nextPeriod();
}

ClockNs FrameDeadlines::endOfWait(ClockNs now) {
    if (now > deadline_) { // late: the next deadline counts from now
        thirds_ = 0;
        deadline_ = now + nextPeriod();
        return now;
    }
    const ClockNs end = deadline_;
    deadline_ += nextPeriod();
    return end;
}

ClockNs FrameDeadlines::nextPeriod() {
    thirds_ += kThreePeriodsNs % 3;
    const ClockNs carried = thirds_ / 3;
    thirds_ %= 3;
    return kThreePeriodsNs / 3 + carried;
}

} // namespace bw
