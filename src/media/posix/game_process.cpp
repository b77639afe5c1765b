// The game's process on Linux (see platform.h): standard error reaches whoever started the
// game.
#include "media/platform.h"

#include <system_error>

namespace bw {

void prepareGameProcess() {}

std::filesystem::path executablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

void showFatalMessage(const char*) {}

void showWarningMessage(const char*) {}

} // namespace bw
