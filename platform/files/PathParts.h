#pragma once

#include <string>

namespace platform {

// The folder a path names its file in: "." for a bare name, "/" for one at the root.
std::string FolderOf(const std::string& path);

// The last part of a path, the file's name in that folder.
std::string NameIn(const std::string& path);

}  // namespace platform
