// The browser's sound alone, for a page that plays it (sound_check.html): the calls the
// browser's media makes, each from the page's script.
#include <emscripten/emscripten.h>

#include "media/web/web_sound.h"

namespace {

bw::WebSound sound;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void bw_check_open() {
    sound.open();
}

EMSCRIPTEN_KEEPALIVE void bw_check_play(int effect) {
    sound.play(static_cast<bw::Effect>(effect));
}

// OP is a SoundOp; the rest is the music as the game has it after the change.
EMSCRIPTEN_KEEPALIVE void bw_check_music(int op, int buffer, int loop, int volume) {
    bw::Music music;
    music.buffer = static_cast<bw::Sound>(buffer);
    music.loop = loop != 0;
    music.volume = volume;
    sound.music(static_cast<bw::SoundOp>(op), music);
}

EMSCRIPTEN_KEEPALIVE void bw_check_close() {
    sound.close();
}
}

int main() {
    return 0;
}
