// BRAMBLEWARD_FRAME_LOG: one line for every frame the game presents, written at once (not
// buffered), so that a test watching the file sees each frame as it happens: "FRAME STATE
// AREA X Y SHOTS", the frame's number from 1, then after it the game state, the Area number,
// the player character's place in the play field (to a tenth of a pixel) and the number of
// her shots in flight. The first line, before any frame, is "window ID", the X id of the
// game's window.
#pragma once

#include <cstdio>

namespace bw {

struct Game;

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
