// The process and its clock in the browser (platform.h, part 3). The page's one thread runs
// the frames from its animation frames and never sleeps; standard error is the browser's
// console, where every line the game writes is shown.
#include <emscripten/emscripten.h>

#include "media/platform.h"

namespace bw {

void prepareGameProcess() {}

// The game's file system is the page's own: the data pack is written into /data, beside the
// game's place at the root (data_folder.h finds it there).
std::filesystem::path executablePath() {
    return "/brambleward";
}

// The line is on standard error, the console, already: a page has no other place for it. The
// page shows notices of its own for the cases it knows (no WebGL, the game's end).
void showFatalMessage(const char*) {}

void showWarningMessage(const char*) {}

// The page's clock (performance.now()), in nanoseconds; its animation frames count on it.
ClockNs monotonicNs() {
    return static_cast<ClockNs>(emscripten_get_now() * 1e6);
}

// The page tells no processor time apart from the time passed.
ClockNs processCpuNs() {
    return monotonicNs();
}

void prepareFrameSleep() {}

// Never called: the page's frames come from its animation frames, and a page must not block
// its thread. Returns at once.
void sleepUntil(ClockNs) {}

} // namespace bw
