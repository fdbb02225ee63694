#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How far a write may go when the folder refuses a temporary file.
enum class WholeFileFallback {
    None,     // then the write fails and the old file stays
    InPlace,  // a writable regular file is rewritten over its old bytes, once the new length is reserved
};

// What the last part of the name may be.
enum class WholeFileLinks {
    Follow,       // a symbolic link stays and its target is replaced, or created if it is missing
    NeverFollow,  // the name is taken as it is: a link there is replaced, never written through
};

// Asked about the file that is about to be written over, opened for reading
// on its own (never through a link): 0 lets the write go on, an errno stops it.
// With a check, there must be a file to ask about.
using WholeFileCheck = std::function<int(int fd)>;

struct WholeFileOptions {
    WholeFileFallback fallback = WholeFileFallback::None;
    WholeFileLinks links = WholeFileLinks::Follow;
    WholeFileCheck check;
};

// Why a write failed. Where the folder would not take the new file, the file
// itself may well be writable: then the folder is the cause to name.
struct WriteFailure {
    int errnoValue = 0;
    std::string refusingFolder;  // empty unless the folder refused
    explicit operator bool() const { return errnoValue != 0; }
};

// Puts bytes under path whole or not at all: they go to a temporary file in the
// same folder, reach the disk, take the name, and the folder is synced, so a
// reader sees the old file or the new one and a failure leaves the old file as
// it was and no temporary file beside it. Once the new file has its name the
// write has succeeded: the folder's sync is only asked for. A new file gets
// 0666 less the umask, a replaced one keeps its permission bits. A FIFO,
// device or socket under the name is written to, never replaced. Paths are
// bytes, never decoded.
WriteFailure WriteFileWhole(const std::string& path, std::string_view bytes, const WholeFileOptions& options = {});

// Copies the regular file at path to copyPath, whole or not at all, as above;
// holes stay holes, so a sparse file costs no more on disk than it did.
// Neither name is followed if it is a symbolic link.
WriteFailure CopyFileWhole(const std::string& path, const std::string& copyPath);

// "cannot write PATH: CAUSE", naming the folder where it was the folder that refused.
std::string WriteFailureText(const std::string& path, const WriteFailure& failure);

}  // namespace platform
