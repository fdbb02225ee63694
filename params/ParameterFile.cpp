#include "params/ParameterFile.h"

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "params/ArchiveStringWriter.h"
#include "platform/FileNameBytes.h"
#include "platform/WholeFileWriter.h"

namespace {

// A read-only file stops even root, who ignores the mode bits: the owner's write
// bit stands for that attribute. A folder or device under the name is not ours
// to replace or to write into either.
bool CannotBeReplaced(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0;
}

// Where no file could be written at all (a read-only folder or file system, no
// such folder): the old file stays, as with a read-only file, in silence.
bool CouldNotWrite(int e)
{
    return e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == EBUSY || e == ETXTBSY;
}

// For the message only; the file itself is always opened by the bytes it was given.
QString FullPath(const std::string& path)
{
    std::string full = path;
    char folder[PATH_MAX];
    if (!path.empty() && path.front() != '/' && ::getcwd(folder, sizeof folder))
        full = std::string(folder) + (folder[1] != '\0' ? "/" : "") + path;
    return platform::FileNameFromBytes(full);
}

ParameterSaveResult Result(ParameterSaveStatus status, int errnoValue, const std::string& path)
{
    return {status, status == ParameterSaveStatus::Failed ? errnoValue : 0, FullPath(path)};
}

}  // namespace

std::string ParameterBackupPath(const std::string& path)
{
    return path + ".bak";
}

ParameterSaveResult SaveParameterFile(const std::string& path, const std::string& quality, const std::string& ratio,
                                      bool bKeepOld)
{
    if (CannotBeReplaced(path))
        return Result(ParameterSaveStatus::Skipped, 0, path);
    if (bKeepOld) {
        const int e = platform::CopyFileWhole(path, ParameterBackupPath(path)).errnoValue;
        // Gone since it was read: nothing left to keep. Otherwise the message
        // names the copy that could not be made.
        if (e != 0 && e != ENOENT)
            return Result(ParameterSaveStatus::Failed, e, ParameterBackupPath(path));
    }
    const int e = platform::WriteFileWhole(path, ParameterFileBytes(quality, ratio),
                                           {platform::WholeFileFallback::InPlace, {}, {}})
                      .errnoValue;
    if (e == 0)
        return Result(ParameterSaveStatus::Saved, 0, path);
    return Result(CouldNotWrite(e) ? ParameterSaveStatus::Skipped : ParameterSaveStatus::Failed, e, path);
}
