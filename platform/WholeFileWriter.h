#pragma once

#include <string>
#include <string_view>

namespace platform {

// Puts bytes under path whole or not at all: they go to a temporary file in the
// same folder, reach the disk, and only then take the name, so a reader sees
// the old file or the new one and a failure leaves the old file as it was and
// no temporary file beside it. A new file gets 0666 less the umask, a replaced
// one keeps its permission bits; a symbolic link stays and its target is
// replaced. A FIFO or device under the name is written to, not replaced.
// Returns 0, or the errno of the step that failed.
int WriteFileWhole(const std::string& path, std::string_view bytes);

}  // namespace platform
