// The sound's environment on Windows (see platform.h): nothing to tell. The mixer shows the
// game by its executable's name and icon, and OpenAL Soft follows the default output itself.
#include "media/platform.h"

namespace bw {

void prepareAudioEnvironment() {}

} // namespace bw
