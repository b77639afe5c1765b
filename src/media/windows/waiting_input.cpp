// The input script read through a C runtime file descriptor: a file, or a pipe looked into
// while it waits (see platform.h).
#include "media/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace bw {

WaitingInput::WaitingInput(const char* path, std::function<void()> whileWaiting)
    : whileWaiting_(std::move(whileWaiting)) {
    fd_ = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    setg(buffer_, buffer_, buffer_);
}

WaitingInput::~WaitingInput() {
    if (fd_ >= 0) _close(fd_);
}

WaitingInput::int_type WaitingInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0) return traits_type::eof();
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    const bool pipe = GetFileType(handle) == FILE_TYPE_PIPE;
    for (;;) {
        if (pipe) {
            // A pipe is read only when it holds something, so that the wait goes on here; a
            // pipe whose writer has gone is at its end.
            DWORD available = 0;
            if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr))
                return traits_type::eof();
            if (available == 0) {
                if (whileWaiting_) whileWaiting_();
                Sleep(10);
                continue;
            }
        }
        const int n = _read(fd_, buffer_, sizeof buffer_);
        if (n <= 0) return traits_type::eof();
        received_ = true;
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

} // namespace bw
