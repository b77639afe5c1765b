// Standard error, sent to a file of its own while it lives (the sound libraries write their
// reports straight to it, ALSA through its error handler, OpenAL through its log), and then
// put back; release() gives what was written meanwhile. Without a file to hold it in, nothing
// is held and standard error stays as it is. Each platform keeps the file its own way
// (linux/held_stderr.cpp, windows/held_stderr.cpp).
#pragma once

#include <string>

namespace bw {

class HeldStandardError {
  public:
    HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() { restore(); }

    // Puts standard error back and returns what was written to it meanwhile.
    std::string release();

  private:
    void restore();

    int file_ = -1;
    int saved_ = -1;
};

} // namespace bw
