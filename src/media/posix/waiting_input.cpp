// The input script read through a POSIX file descriptor: a file, or a pipe polled while it
// waits (see platform.h).
#include "media/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace bw {

WaitingInput::WaitingInput(const char* path, std::function<void()> whileWaiting)
    : whileWaiting_(std::move(whileWaiting)) {
    fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    setg(buffer_, buffer_, buffer_);
}

WaitingInput::~WaitingInput() {
    if (fd_ >= 0) ::close(fd_);
}

WaitingInput::int_type WaitingInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0) return traits_type::eof();
    // A pipe reads as ended whenever it has no writer. Once something has been read, that is
    // its end; before, its writer has not come yet (a pipe opened by the game before the
    // program that feeds it), and the wait goes on. A file ends where it ends.
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            received_ = true;
            setg(buffer_, buffer_, buffer_ + n);
            return traits_type::to_int_type(*gptr());
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return traits_type::eof();
        if (n == 0 && (received_ || ::lseek(fd_, 0, SEEK_CUR) >= 0)) return traits_type::eof();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) == 0 && whileWaiting_) whileWaiting_();
    }
}

} // namespace bw
