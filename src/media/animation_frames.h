// The game's 60 frames a second where the platform calls the game back once for every frame
// the display shows (a browser's animation frames), at whatever rate the display refreshes:
// 60 Hz, 120 Hz, 144 Hz or an uneven rate. Each callback is told the time, and runs the logic
// frames due by then. Plain arithmetic on the times given to it, beside FrameDeadlines
// (pacing.h), which serves a loop that sleeps to its deadlines instead.
#pragma once

#include "media/platform.h"

namespace bw {

// Logic frame n (from 0) is due at start + n / 60 s. The count starts half a period before
// the first callback, so that a 60 Hz display's callbacks fall between deadlines, not on
// them, and their jitter never runs two frames in one callback and none in the next.
//
// A callback runs every frame due by its time that it has not run yet, at most
// kMostFramesPerCallback: after a stall (a slow frame, the browser busy elsewhere) a few
// frames catch up, and the rest of the debt is dropped, so that the game does not race
// through seconds of frames. The times are exact (no rounding adds up): over any long run the
// game makes 60.00 frames a second.
class AnimationFramePacer {
  public:
    static constexpr int kMostFramesPerCallback = 4;

    // The count starts afresh at the next callback: after the display stopped calling back
    // (a hidden page), no frame catches up.
    void restart() { started_ = false; }
    // A callback at `now`: how many logic frames to run in it.
    int framesDue(ClockNs now);

  private:
    bool started_ = false;
    ClockNs start_ = 0;
    long long next_ = 0; // the number of the next frame due, dropped frames counted
};

} // namespace bw
