// Standard error held in a file in memory (see platform.h).
#include "media/platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace bw {

HeldStandardError::HeldStandardError() {
    // Text buffered so far goes to the old standard error, not into the file.
    std::fflush(stderr);
    file_ = memfd_create("brambleward-held-stderr", MFD_CLOEXEC);
    if (file_ < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) restore();
}

std::string HeldStandardError::release() {
    std::string text;
    if (saved_ >= 0) {
        // Flushed before the descriptor is switched back, or buffered text would miss the file.
        std::fflush(stderr);
        restore();
        char block[4096];
        ssize_t got = 0;
        off_t at = 0;
        // Reads from an explicit offset, since the writes moved the shared file position to the
        // end.
        while ((got = pread(file_, block, sizeof block, at)) > 0) {
            text.append(block, static_cast<std::size_t>(got));
            at += got;
        }
    }
    if (file_ >= 0) close(file_);
    file_ = -1;
    return text;
}

void HeldStandardError::restore() {
    // After release() saved_ is -1, so the destructor's call changes nothing.
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    saved_ = -1;
}

} // namespace bw
