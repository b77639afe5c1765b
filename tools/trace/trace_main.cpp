// brambleward-trace: the trace tool as a command.
//
// Without --data it reads the data pack found from where the tool itself lies: the tool in
// the build folder reads the pack built beside it, known by the stamp the build leaves in it
// (BRAMBLEWARD_BUILD_DATA_STAMP, relative to the tool's folder), which an install does not
// copy; any other copy, such as an installed one, reads BRAMBLEWARD_INSTALLED_DATA relative
// to its own folder, which is where the install puts the pack, so a moved installation keeps
// working. No whole path of the build is written into the tool.
#include "trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef BRAMBLEWARD_BUILD_DATA_STAMP
#define BRAMBLEWARD_BUILD_DATA_STAMP "data/datapack.stamp"
#endif
#ifndef BRAMBLEWARD_INSTALLED_DATA
#define BRAMBLEWARD_INSTALLED_DATA "../../share/games/brambleward"
#endif

namespace {

namespace fs = std::filesystem;

// The tool's own file.
fs::path selfPath(std::error_code& error) {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        if (length < path.size()) return fs::path(path.substr(0, length));
        path.resize(path.size() * 2);
    }
#elif defined(__EMSCRIPTEN__)
    // Under node the tool is its script, the .js beside the .wasm (/proc/self/exe is node).
    return fs::canonical(emscripten_run_script_string("__filename"), error);
#else
    return fs::canonical("/proc/self/exe", error);
#endif
}

std::string defaultDataDir() {
    const fs::path buildStamp = BRAMBLEWARD_BUILD_DATA_STAMP;
    std::error_code error;
    const fs::path self = selfPath(error);
    if (error) return buildStamp.parent_path().string();
    const fs::path folder = self.parent_path();
    if (fs::is_regular_file(folder / buildStamp, error))
        return (folder / buildStamp.parent_path()).lexically_normal().string();
    return (folder / BRAMBLEWARD_INSTALLED_DATA).lexically_normal().string();
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The trace's lines end in a line feed on every platform, as the contract says: no
    // carriage return is added on Windows.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const int status = bw::traceMain(argc, argv, defaultDataDir());
    // The trace is flushed and checked as it goes; closing standard output can still report a
    // write that failed late (on a full disk or a network folder).
    if (status == 0 && std::fclose(stdout) != 0) {
        if (errno != EPIPE)
            std::fprintf(stderr, "brambleward-trace: cannot write the trace: %s\n",
                         std::strerror(errno));
        return 1;
    }
    return status;
}
