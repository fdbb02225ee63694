#include "cli/ChartModuleLoader.h"

#include <climits>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

}  // namespace

ChartModuleEntry LoadChartModule(std::string& error)
{
    const std::string folder = ProgramFolder();
    // REZONIX_CHART_MODULE_FROM_BIN: the installed module's folder, relative to the program's.
    const std::string candidates[] = {
        folder + "/" + kChartModuleFileName,
        folder + "/" + REZONIX_CHART_MODULE_FROM_BIN + "/" + kChartModuleFileName,
    };
    std::string reason;
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), F_OK) != 0)
            continue;
        // The module itself is linked to bind at load, so one that cannot resolve
        // its symbols fails here, not mid-chart; the Qt libraries under it bind
        // lazily, as in any program: binding all of them now cost milliseconds.
        void* module = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            reason = dlerror();
            break;
        }
        if (void* entry = dlsym(module, kChartModuleEntryName))
            return reinterpret_cast<ChartModuleEntry>(entry);
        reason = dlerror();
        break;
    }
    error = "cannot load the chart module " + std::string(kChartModuleFileName)
        + (reason.empty() ? std::string(": not found beside ") + folder : ": " + reason);
    return nullptr;
}
