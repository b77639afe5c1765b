// The game's process on Linux (see platform.h): the working directory is the data folder,
// and standard error reaches whoever started the game.
#include "media/platform.h"

namespace bw {

void prepareGameProcess() {}

void showFatalMessage(const char*) {}

} // namespace bw
