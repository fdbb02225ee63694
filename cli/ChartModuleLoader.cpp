#include "cli/ChartModuleLoader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include "platform/files/PathParts.h"

namespace {

// The folder the program file is in, its links followed; empty, with the
// reason, when it cannot be told. /proc knows it exactly; without /proc (a
// small container) the name the program was started by still leads there: a
// relative one from the folder it started in, which it never leaves.
std::string ProgramFolder(std::string& reason)
{
    char path[PATH_MAX];
    std::string program;
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        program.assign(path, static_cast<std::size_t>(length));
    } else {
        const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (!started) {
            reason = "neither /proc/self/exe nor the name the program was started by tells where it is";
            return {};
        }
        if (!realpath(started, path)) {
            reason = std::string("cannot find the program file ") + started + ": " + std::strerror(errno);
            return {};
        }
        program = path;
    }
    return platform::FolderOf(program);
}

// The module's entry of that name, or null with error set.
void* LoadModuleEntry(const char* entryName, std::string& error)
{
    std::string reason;
    const std::string folder = ProgramFolder(reason);
    if (folder.empty()) {
        error = "cannot load the chart module " + std::string(kChartModuleFileName) + ": " + reason;
        return nullptr;
    }
    // REZONIX_CHART_MODULE_FROM_BIN: the installed module's folder, relative to the program's.
    const std::string candidates[] = {
        folder + "/" + kChartModuleFileName,
        folder + "/" + REZONIX_CHART_MODULE_FROM_BIN + "/" + kChartModuleFileName,
    };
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
        if (void* entry = dlsym(module, entryName))
            return entry;
        reason = dlerror();
        break;
    }
    error = "cannot load the chart module " + std::string(kChartModuleFileName)
        + (reason.empty() ? std::string(": not found beside ") + folder : ": " + reason);
    return nullptr;
}

}  // namespace

ChartModuleEntry LoadChartModule(std::string& error)
{
    return reinterpret_cast<ChartModuleEntry>(LoadModuleEntry(kChartModuleEntryName, error));
}

MapModuleEntry LoadMapModule(std::string& error)
{
    return reinterpret_cast<MapModuleEntry>(LoadModuleEntry(kMapModuleEntryName, error));
}
