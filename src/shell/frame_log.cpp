#include "shell/frame_log.h"

namespace bw {

FrameLog::FrameLog(const char* path) {
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) std::fprintf(stderr, "brambleward: cannot write the frame log \"%s\"\n", path);
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::window(unsigned long id) {
    if (!file_) return;
    std::fprintf(file_, "window %lu\n", id);
    std::fflush(file_);
}

void FrameLog::frame(long frame, int gameState, int areaNumber) {
    if (!file_) return;
    std::fprintf(file_, "%ld %d %d\n", frame, gameState, areaNumber);
    std::fflush(file_);
}

} // namespace bw
