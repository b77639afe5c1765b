// The music's changes go through these: the state of the music is kept in the game (so the
// trace can show it), and the media layer is told each change to play it. The effects are
// played straight through the media layer (mediaPlay).
#pragma once

#include "game/game.h"

namespace bw {

void musicStop(Game& game, Media& media);
// Giving the music a buffer stops it first.
void musicSetBuffer(Game& game, Media& media, Sound buffer);
void musicSetLoop(Game& game, Media& media, bool loop);
void musicSetVolume(Game& game, Media& media, int volume);
void musicPlay(Game& game, Media& media);

} // namespace bw
