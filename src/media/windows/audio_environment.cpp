// The sound's environment on Windows (see platform.h). The mixer shows the game by its
// executable's name and icon, and OpenAL Soft follows the default output itself; only its log
// is kept off standard error.
#include <cstdlib>

#include "media/platform.h"

namespace bw {

void prepareAudioEnvironment() {
    // OpenAL reports a lost device on standard error from its own threads ("Failed to
    // initialize audio client", each time a device fails to open); the game says it in one
    // line. Its log stays on where the player asks for it: a level set (ALSOFT_LOGLEVEL), or a
    // file to write it to (ALSOFT_LOGFILE). OpenAL reads both on its first use.
    if (std::getenv("ALSOFT_LOGFILE") == nullptr && std::getenv("ALSOFT_LOGLEVEL") == nullptr)
        _putenv_s("ALSOFT_LOGLEVEL", "0");
}

} // namespace bw
