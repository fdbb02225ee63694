#include "params/ParameterFile.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "params/ArchiveStringWriter.h"
#include "params/ParameterFileLoad.h"
#include "platform/files/FileNameBytes.h"
#include "platform/files/PathParts.h"
#include "platform/files/WholeFileWriter.h"

namespace {

// A read-only file stops even root, who ignores the mode bits: the owner's write
// bit stands for that attribute. A folder or device under the name is not ours
// to replace or to write into either.
bool CannotBeReplaced(const struct stat& st)
{
    return !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0;
}

// Where no file could be written at all (a read-only folder or file system, no
// such folder): the old file stays, as with a read-only file, in silence.
bool CouldNotWrite(int e)
{
    return e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == EBUSY || e == ETXTBSY;
}

// In a folder anyone may write to but only owners may delete from (/tmp), a
// link is followed only if it is our own or the folder owner's: anyone else
// could have planted it there to make us write where they may not.
bool PlantedLink(const std::string& path, const struct stat& link)
{
    if (link.st_uid == ::geteuid())
        return false;
    const std::string folder = platform::FolderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return true;
    return (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0 && link.st_uid != st.st_uid;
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

// A write that did not happen, and what to say of it: the folder is named where
// it was the folder that refused.
ParameterSaveResult WriteResult(const platform::WriteFailure& failure, const std::string& path)
{
    if (!failure)
        return Result(ParameterSaveStatus::Saved, 0, path);
    const ParameterSaveStatus status =
        CouldNotWrite(failure.errnoValue) ? ParameterSaveStatus::Skipped : ParameterSaveStatus::Failed;
    return Result(status, failure.errnoValue, failure.refusingFolder.empty() ? path : failure.refusingFolder);
}

// Texts that could not be read at the start are still the user's: a file the
// program may not read is not written over.
int OpenForReading(const std::string& path, int& fd)
{
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
}

// A symbolic link is written through only into the program's own file, found
// again, and checked again, in its real folder when it is written: a link to
// any other file, or to none, is left as it is and said so.
ParameterSaveResult SaveThroughLink(const std::string& path, const struct stat& link, const std::string& bytes)
{
    if (PlantedLink(path, link))
        return Result(ParameterSaveStatus::Failed, EACCES, path);
    char real[PATH_MAX];
    int fd = -1;
    if (!::realpath(path.c_str(), real))
        return Result(ParameterSaveStatus::Failed, errno, path);
    if (const int e = OpenForReading(real, fd))
        return Result(ParameterSaveStatus::Failed, e, path);
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    const bool own = statted && S_ISREG(st.st_mode) && HoldsParameterStrings(fd);
    ::close(fd);
    // A device or FIFO at the end of it: left alone in silence, as one under the name itself.
    if (statted && !S_ISREG(st.st_mode))
        return Result(ParameterSaveStatus::Skipped, 0, path);
    if (!own)
        return Result(ParameterSaveStatus::Failed, EACCES, path);
    if (CannotBeReplaced(st))
        return Result(ParameterSaveStatus::Skipped, 0, path);
    const platform::WholeFileOptions options{platform::WholeFileFallback::InPlace,
                                             platform::WholeFileLinks::NeverFollow,
                                             [](int file) { return HoldsParameterStrings(file) ? 0 : EACCES; }};
    const platform::WriteFailure failure = platform::WriteFileWhole(real, bytes, options);
    return WriteResult(failure, failure ? std::string(real) : path);
}

}  // namespace

std::string ParameterBackupPath(const std::string& path)
{
    return path + ".bak";
}

ParameterSaveResult SaveParameterFile(const std::string& path, const std::string& quality, const std::string& ratio,
                                      bool bKeepOld)
{
    const std::string bytes = ParameterFileBytes(quality, ratio);
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode))
        return SaveThroughLink(path, st, bytes);
    if (exists && CannotBeReplaced(st))
        return Result(ParameterSaveStatus::Skipped, 0, path);
    if (exists) {
        int fd = -1;
        const int e = OpenForReading(path, fd);
        if (fd >= 0)
            ::close(fd);
        if (e != 0 && e != ENOENT)
            return Result(ParameterSaveStatus::Failed, e, path);
    }
    if (bKeepOld) {
        const platform::WriteFailure failure = platform::CopyFileWhole(path, ParameterBackupPath(path));
        // Gone since it was read: nothing left to keep. Otherwise the message
        // names the copy that could not be made.
        if (failure && failure.errnoValue != ENOENT)
            return Result(ParameterSaveStatus::Failed, failure.errnoValue,
                          failure.refusingFolder.empty() ? ParameterBackupPath(path) : failure.refusingFolder);
    }
    // Nothing under the name is followed: a link put there meanwhile is replaced, not written through.
    return WriteResult(platform::WriteFileWhole(path, bytes,
                                                {platform::WholeFileFallback::InPlace,
                                                 platform::WholeFileLinks::NeverFollow, {}}),
                       path);
}
