// A stream over a file or a pipe that, while it waits for more bytes, keeps doing something
// else: the game reads its input script through one (BRAMBLEWARD_INPUT_SCRIPT) and keeps
// taking its window's events meanwhile, so that the X server and the programs talking to it
// never wait on a game that waits for its next line.
#pragma once

#include <functional>
#include <streambuf>

namespace bw {

class WaitingInput : public std::streambuf {
  public:
    // Opens `path` for reading (a pipe: without waiting for its writer). Check isOpen().
    explicit WaitingInput(const char* path, std::function<void()> whileWaiting);
    ~WaitingInput() override;
    WaitingInput(const WaitingInput&) = delete;
    WaitingInput& operator=(const WaitingInput&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void setWhileWaiting(std::function<void()> whileWaiting) {
        whileWaiting_ = std::move(whileWaiting);
    }

  protected:
    int_type underflow() override;

  private:
    int fd_ = -1;
    bool received_ = false; // whether anything has been read yet
    std::function<void()> whileWaiting_;
    char buffer_[4096];
};

} // namespace bw
