// Whether there is an audio device to play on, asked before any sound object is made.
#pragma once

namespace bw {

// Opens and closes OpenAL's default device. Where none opens (no sound card, no sound server,
// a driver that does not exist), the reports the sound libraries make of that failure (ALSA's
// several lines about the missing card, OpenAL's about the device it could not open) are held
// back: the game's own line says it all. Anything else they say on the way, and all they say
// when a device opens, reaches standard error as usual.
bool audioDeviceAvailable();

} // namespace bw
