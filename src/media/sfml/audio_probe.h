// Whether there is an audio device to play on, asked before any sound object is made, and
// whether the one played on has been lost since.
#pragma once

#include "media/platform.h"
#include "media/sfml/sfml_versions.h"

namespace bw {

// Opens and closes the default device: OpenAL's under SFML 2, SFML's own engine's under
// SFML 3 (where a stand-in that plays into nothing counts as none). Where none opens (no sound
// card, no sound server, a driver that does not exist), the reports the sound libraries make
// of that failure (ALSA's several lines about the missing card, OpenAL's or the engine's about
// the device it could not open) are held back: the game's own line says it all. Anything else
// they say on the way, and all they say when a device opens, reaches standard error as usual;
// when `quiet`, nothing they say reaches it (a device is being looked for again after one was
// lost, and the game has said so).
// The device is opened on a thread of its own, and a sound server that takes the connection
// and never answers holds nothing of the game's: the first look waits two seconds at most, a
// `quiet` one (in the middle of the game) ten milliseconds; one that has not ended by then
// counts as no device, and its answer, once it comes, is the next look's. What the libraries
// write after the wait reaches standard error as it stands.
bool audioDeviceAvailable(bool quiet = false);
// The same, the device opened here and now, for as long as that takes: for a look made apart
// (QuestionApart), in a copy of the process whose patience is the parent's.
bool audioDeviceAvailableNow(bool quiet = false);

// While it lives, nothing written to standard error reaches it: the sound libraries' reports
// of their failures while the sounds of a lost device are released (SFML 3's engine cannot
// stop a stream its server has dropped, and says so), which the game's one line has said
// already.
class DroppedStandardError {
  public:
    DroppedStandardError() = default;
    DroppedStandardError(const DroppedStandardError&) = delete;
    DroppedStandardError& operator=(const DroppedStandardError&) = delete;
    ~DroppedStandardError() { held_.release(); }

  private:
    HeldStandardError held_;
};

// Under SFML 2: whether the OpenAL device the sound objects play on has gone (its sound
// server ended or restarted, its card unplugged), as OpenAL's disconnect extension tells;
// then they play into nothing until they are all released and made again, which opens the
// device anew. A cheap question, asked once a second. (SFML 3's engine tells nothing of the
// kind; the SFML layer watches its sounds move instead.)
#if !BRAMBLEWARD_SFML3
bool audioDeviceLost();
#endif

} // namespace bw
