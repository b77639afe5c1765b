/*
 * Writes a text log through file_, whose null value means no log: window and frame then return at
 * once. Each line is flushed as it is written, so a reader of the file sees it without waiting for
 * the close.
 */
#include "shell/frame_log.h"

#include "game/game.h"

namespace bw {

FrameLog::FrameLog(const char* path) {
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    // file_ stays null after a failed open, so the game runs on without the log.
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

int frameLogLine(char* buffer, std::size_t size, long frame, const Game& game) {
    int shots = 0;
    for (const Projectile& shot : game.playerShots)
        shots += shot.live ? 1 : 0;
    return std::snprintf(buffer, size, "%ld %d %d %.1f %.1f %d", frame, game.gameState,
                         game.areaNumber, static_cast<double>(game.player.x),
                         static_cast<double>(game.player.y), shots);
}

void FrameLog::frame(long frame, const Game& game) {
    if (!file_) return;
    char line[kFrameLogLineSize];
    frameLogLine(line, sizeof line, frame, game);
    std::fprintf(file_, "%s\n", line);
    std::fflush(file_);
}

} // namespace bw
