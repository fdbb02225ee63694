#pragma once

#include <string>
#include <string_view>

namespace platform {

// How far a write may go when the folder refuses a temporary file.
enum class WholeFileFallback {
    None,     // then the write fails and the old file stays
    InPlace,  // a writable regular file is rewritten over its old bytes, once the new length is reserved
};

// Puts bytes under path whole or not at all: they go to a temporary file in the
// same folder, reach the disk, take the name, and the folder is synced, so a
// reader sees the old file or the new one and a failure leaves the old file as
// it was and no temporary file beside it. A new file gets 0666 less the umask,
// a replaced one keeps its permission bits; a symbolic link stays and its
// target is replaced. A FIFO, device or socket under the name is written to,
// never replaced. Paths are bytes, never decoded.
// Returns 0, or the errno of the step that failed.
int WriteFileWhole(const std::string& path, std::string_view bytes,
                   WholeFileFallback fallback = WholeFileFallback::None);

// Copies the regular file at path to copyPath, whole or not at all, as above;
// holes stay holes, so a sparse file costs no more on disk than it did.
// Returns 0 or the errno of the step that failed.
int CopyFileWhole(const std::string& path, const std::string& copyPath);

}  // namespace platform
