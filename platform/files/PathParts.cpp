/*
 * Splits a path at its last slash, purely as text, without asking the file system.
 */
#include "platform/files/PathParts.h"

namespace platform {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameIn(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // A path ending in a slash, like "a/b/", gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
