// Whether there is an audio device to play on, asked before any sound object is made.
#pragma once

namespace bw {

// Opens and closes the default device: OpenAL's under SFML 2, SFML's own engine's under
// SFML 3 (where a stand-in that plays into nothing counts as none). Where none opens (no sound
// card, no sound server, a driver that does not exist), the reports the sound libraries make
// of that failure (ALSA's several lines about the missing card, OpenAL's or the engine's about
// the device it could not open) are held back: the game's own line says it all. Anything else
// they say on the way, and all they say when a device opens, reaches standard error as usual.
bool audioDeviceAvailable();

} // namespace bw
