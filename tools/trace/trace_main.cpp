// brambleward-trace: the trace tool as a command.
//
// Without --data it reads the data pack found from where the tool itself lies: the tool in
// the build folder reads the pack built beside it (BRAMBLEWARD_DATA_DIR); any other copy,
// such as an installed one, reads BRAMBLEWARD_INSTALLED_DATA relative to its own folder,
// which is where the install puts the pack, so a moved installation keeps working.
#include "trace.h"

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
    return bw::traceMain(argc, argv, defaultDataDir());
}
