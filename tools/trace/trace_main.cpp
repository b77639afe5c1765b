// brambleward-trace: the trace tool as a command.
//
// Without --data it reads the data pack found from where the tool itself lies: the tool in
// the build folder reads the pack built beside it (BRAMBLEWARD_DATA_DIR); any other copy,
// such as an installed one, reads BRAMBLEWARD_INSTALLED_DATA relative to its own folder,
// which is where the install puts the pack, so a moved installation keeps working.
#include "trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef BRAMBLEWARD_DATA_DIR
#define BRAMBLEWARD_DATA_DIR "data"
#endif
#ifndef BRAMBLEWARD_BUILD_TOOL_DIR
#define BRAMBLEWARD_BUILD_TOOL_DIR "."
#endif
#ifndef BRAMBLEWARD_INSTALLED_DATA
#define BRAMBLEWARD_INSTALLED_DATA "../../share/brambleward"
#endif

namespace {

namespace fs = std::filesystem;

std::string defaultDataDir() {
    std::error_code error;
    const fs::path self = fs::canonical("/proc/self/exe", error);
    if (error) return BRAMBLEWARD_DATA_DIR;
    const fs::path folder = self.parent_path();
    if (fs::equivalent(folder, BRAMBLEWARD_BUILD_TOOL_DIR, error)) return BRAMBLEWARD_DATA_DIR;
    return (folder / BRAMBLEWARD_INSTALLED_DATA).lexically_normal().string();
}

} // namespace

int main(int argc, char** argv) {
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
