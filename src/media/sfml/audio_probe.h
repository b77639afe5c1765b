// Whether there is an audio device to play on, asked before any sound object is made, and
// whether the one played on has been lost since.
#pragma once

#include "media/held_stderr.h"
#include "media/sfml/sfml_versions.h"

namespace bw {

// Makes the game's sound known to the desktop for what it is, before the first sound object
// opens the audio device: the sound server's mixers show it as "Brambleward" with the
// installed icon, as a game's sound (PulseAudio and PipeWire read these from the
// environment; a value the player has set there stays; linux/audio_environment.cpp, and
// nothing on Windows). Under SFML 2 it also lets OpenAL's
// PulseAudio stream follow the default output device where the player has no OpenAL
// configuration file of their own, and keeps OpenAL's log off standard error unless the
// player asks for it (the game says itself what it finds about the device).
void prepareAudioEnvironment();

// Opens and closes the default device: OpenAL's under SFML 2, SFML's own engine's under
// SFML 3 (where a stand-in that plays into nothing counts as none). Where none opens (no sound
// card, no sound server, a driver that does not exist), the reports the sound libraries make
// of that failure (ALSA's several lines about the missing card, OpenAL's or the engine's about
// the device it could not open) are held back: the game's own line says it all. Anything else
// they say on the way, and all they say when a device opens, reaches standard error as usual;
// when `quiet`, nothing they say reaches it (a device is being looked for again after one was
// lost, and the game has said so).
bool audioDeviceAvailable(bool quiet = false);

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
