// The game's sound in the browser, on Web Audio: the six sound files, the two effects and the
// music, each at the level the game gives it (the desktop's levels). The browser lets a page
// sound only after the player's first key or click; until then the music's clock stands.
//
// The sound files are read by the game itself (media/wav_file.h: the WAV files of integer PCM
// the desktop plays), when the sound opens, into buffers of the page's one AudioContext
// (web_sound.js), so every buffer is there before the game plays anything.
#pragma once

#include "media/media.h"

namespace bw {

class WebSound {
  public:
    // Loads the six sound files from the data folder and makes the effects and the music. A
    // missing or unreadable file is said in one line and stays silent; the game plays on.
    void open();
    // Starts the effect from its beginning.
    void play(Effect effect);
    // The music's change `op`; `music` is the music as the game has it after the change.
    void music(SoundOp op, const Music& music);
    // The game has ended: every sound stops for good.
    void close();

  private:
    // Whether there is a context to play on (open, and not yet closed), and whether the sound
    // has closed: it does not open again.
    bool playing_ = false;
    bool closed_ = false;
};

} // namespace bw
