#include "game/sounds.h"

namespace bw {

void playFireSound(Game&, Media& media) {
    mediaSound(media, SoundOp::PlayFire);
}

void playPickupSound(Game&, Media& media) {
    mediaSound(media, SoundOp::PlayPickup);
}

void musicStop(Game& game, Media& media) {
    game.music.playing = false;
    mediaSound(media, SoundOp::MusicStop);
}

void musicSetBuffer(Game& game, Media& media, Sound buffer) {
    game.music.buffer = buffer;
    game.music.playing = false;
    mediaSound(media, SoundOp::MusicBuffer, static_cast<int>(buffer));
}

void musicSetLoop(Game& game, Media& media, bool loop) {
    game.music.loop = loop;
    mediaSound(media, SoundOp::MusicLoop, loop ? 1 : 0);
}

void musicSetVolume(Game& game, Media& media, int volume) {
    game.music.volume = volume;
    mediaSound(media, SoundOp::MusicVolume, volume);
}

void musicPlay(Game& game, Media& media) {
    game.music.playing = true;
    mediaSound(media, SoundOp::MusicPlay);
}

} // namespace bw
