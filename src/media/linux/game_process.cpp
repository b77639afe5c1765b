// The game's process on Linux (see game_process.h): the working directory is the data folder,
// and standard error reaches whoever started the game.
#include "media/game_process.h"

namespace bw {

void prepareGameProcess() {}

void showFatalMessage(const char*) {}

} // namespace bw
