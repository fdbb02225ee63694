#include "app/print/CupsLibrary.h"

#include <dlfcn.h>

namespace {

// The soname the headers were built against; never a path from outside.
constexpr const char* kSoname = "libcups.so.2";

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

const CupsLibrary* Open()
{
    void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static CupsLibrary library;
    const bool complete = Resolve(handle, "cupsGetNamedDest", library.getNamedDest)
        && Resolve(handle, "cupsGetOption", library.getOption) && Resolve(handle, "cupsFreeDests", library.freeDests)
        && Resolve(handle, "cupsUser", library.user) && Resolve(handle, "cupsGetJobs2", library.getJobs2)
        && Resolve(handle, "cupsFreeJobs", library.freeJobs)
        && Resolve(handle, "cupsCancelJob2", library.cancelJob2);
    // Kept open for the rest of the run either way: Qt's plugin shares it.
    return complete ? &library : nullptr;
}

}  // namespace

const CupsLibrary* CupsLibrary::Get()
{
    static const CupsLibrary* const library = Open();
    return library;
}
