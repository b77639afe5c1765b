// The event rule of a frame, shared by the game and the trace tool: take events from the
// window's queue until one the game acts on (the close request, a key press of Escape,
// Space or P, or the loss of the keyboard focus) or until the queue is empty. The others
// are dropped; events after the one taken stay queued for the next frames.
#pragma once

#include "game/game.h"

namespace bw {

// `poll(Event&)` takes the next event from the queue and says whether there was one.
template <class Poll> Event takeFrameEvent(Poll&& poll) {
    Event event{};
    while (poll(event)) {
        if (isActedOn(event)) return event;
    }
    return Event{};
}

} // namespace bw
