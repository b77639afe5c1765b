// The keys the game reads as held (X and the four arrows), kept from the window's own key
// events instead of asking the keyboard every frame: a question to the display a frame would
// hold every frame up by a round trip, and would miss a key pressed and released between two
// frames. A key pressed since the last frame counts as held in that frame even when it was
// released again before it: a quick tap moves Ivette a step. No library type appears here.
#pragma once

#include "media/media.h"

namespace bw {

class HeldKeyTracker {
  public:
    // A key press or release event for the window. Keys the game does not hold are ignored.
    void press(Key key);
    void release(Key key);
    // The keys stop reaching the window (it lost the focus, or nobody can see it any more):
    // none is held from now on, and taps not yet taken are dropped.
    void releaseAll();
    // The keyboard as read afresh, when the keys reach the window again: the keys held now
    // count at once, as the player holds them.
    void holdFromKeyboard(const HeldKeys& now);
    // The frame's held keys: those down now and those pressed since the last frame. The next
    // frame counts presses from here.
    HeldKeys takeFrame();

  private:
    HeldKeys down_{};
    HeldKeys pressed_{}; // pressed since the last frame, released since or not
};

} // namespace bw
