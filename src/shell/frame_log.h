// BRAMBLEWARD_FRAME_LOG: one line for every frame the game presents, written at once (not
// buffered), so that a test watching the file sees each frame as it happens: "FRAME STATE
// AREA X Y SHOTS", the frame's number from 1, then after it the game state, the Area number,
// the player character's place in the play field (to a tenth of a pixel) and the number of
// her shots in flight. The first line, before any frame, is "window ID", the X id of the
// game's window.
#pragma once

#include <cstddef>
#include <cstdio>

namespace bw {

struct Game;

// Room for any frame's line, the largest floats' places included.
inline constexpr std::size_t kFrameLogLineSize = 160;

// Writes the frame's line, "FRAME STATE AREA X Y SHOTS" without its line end, into `buffer`
// (at most `size` bytes, the terminating zero included), as the log writes it; returns its
// length, as snprintf does. Allocates nothing.
int frameLogLine(char* buffer, std::size_t size, long frame, const Game& game);

class FrameLog {
  public:
    // No log when `path` is null or empty; a file that cannot be written is reported once.
    explicit FrameLog(const char* path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool enabled() const { return file_ != nullptr; }
    void frame(long frame, const Game& game);
    // The first line: "window ID", the window's X id (tests find the game's window by it).
    void window(unsigned long id);

  private:
    std::FILE* file_ = nullptr;
};

} // namespace bw
