// Standard error held in a temporary file that Windows deletes when it is closed (see
// platform.h).
#include "media/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace bw {

// Redirects the descriptor under stderr to a temporary file and keeps a duplicate of the old one
// in saved_, which release() puts back before returning the captured text. If a step here fails,
// saved_ is left at -1 and release() returns an empty string.
HeldStandardError::HeldStandardError() {
    std::fflush(stderr);
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"bw", 0, path) == 0) return;
    file_ = _wopen(path, _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED);
    if (file_ < 0) {
        DeleteFileW(path);
        return;
    }
    saved_ = _dup(_fileno(stderr));
    if (saved_ < 0 || _dup2(file_, _fileno(stderr)) < 0) restore();
}

std::string HeldStandardError::release() {
    std::string text;
    if (saved_ >= 0) {
        std::fflush(stderr);
        restore();
        // Writes through stderr moved the file position that both descriptors share, so reading
        // needs a rewind.
        _lseek(file_, 0, SEEK_SET);
        char block[4096];
        int got = 0;
        while ((got = _read(file_, block, sizeof block)) > 0)
            text.append(block, static_cast<std::size_t>(got));
    }
    // Runs even when the redirection failed after the file was opened.
    if (file_ >= 0) _close(file_);
    file_ = -1;
    return text;
}

void HeldStandardError::restore() {
    if (saved_ >= 0) {
        std::fflush(stderr);
        // This also closes stderr's hold on the temporary file, leaving file_ the last one.
        _dup2(saved_, _fileno(stderr));
        _close(saved_);
    }
    saved_ = -1;
}

} // namespace bw
