/*
 * Writes each music change into game.music first and then passes that record to mediaMusic with
 * the matching operation, so the call sees the new state.
 */
#include "game/sounds.h"

namespace bw {

void musicStop(Game& game, Media& media) {
    game.music.playing = false;
    mediaMusic(media, SoundOp::MusicStop, game.music);
}

void musicSetBuffer(Game& game, Media& media, Sound buffer) {
    game.music.buffer = buffer;
    // musicPlay must follow a new buffer: until then the record says not playing.
    game.music.playing = false;
    mediaMusic(media, SoundOp::MusicBuffer, game.music);
}

void musicSetLoop(Game& game, Media& media, bool loop) {
    game.music.loop = loop;
    mediaMusic(media, SoundOp::MusicLoop, game.music);
}

void musicSetVolume(Game& game, Media& media, int volume) {
    game.music.volume = volume;
    mediaMusic(media, SoundOp::MusicVolume, game.music);
}

void musicPlay(Game& game, Media& media) {
    game.music.playing = true;
    mediaMusic(media, SoundOp::MusicPlay, game.music);
}

} // namespace bw
