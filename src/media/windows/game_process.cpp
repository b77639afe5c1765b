// The game's process on Windows (see platform.h).
#include "media/platform.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace bw {

namespace {

// Whether a standard handle leads somewhere: a console, a file or a pipe.
bool leadsSomewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool attachedToConsole = false;

} // namespace

void prepareGameProcess() {
    // A windowed program started from a console gets no standard output or error of its own;
    // it writes into its parent's console instead, unless they were redirected.
    if (!leadsSomewhere(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        attachedToConsole = true;
        std::freopen("CONOUT$", "w", stderr);
        if (!leadsSomewhere(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    }
}

std::filesystem::path executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
}

void showFatalMessage(const char* line) {
    // Shown in a box when nobody would read standard error: the game was started from a
    // shortcut or Explorer. From a console, or with standard error in a file, the line is
    // enough.
    if (attachedToConsole || leadsSomewhere(STD_ERROR_HANDLE)) return;
    std::string text = "Brambleward cannot start: ";
    text += line;
    MessageBoxA(nullptr, text.c_str(), "Brambleward", MB_OK | MB_ICONERROR);
}

void showWarningMessage(const char* line) {
    if (attachedToConsole || leadsSomewhere(STD_ERROR_HANDLE)) return;
    // The line is UTF-8 (it may name folders): shown as Windows' own UTF-16.
    const std::string text = std::string("Brambleward ") + line + ".";
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(),
                                           static_cast<int>(wide.size()));
    if (length <= 0) return;
    MessageBoxW(nullptr, wide.c_str(), L"Brambleward", MB_OK | MB_ICONWARNING);
}

} // namespace bw
