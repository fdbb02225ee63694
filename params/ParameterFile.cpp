#include "params/ParameterFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "params/ArchiveStringWriter.h"

namespace {

// Writes all of bytes to fd; on failure returns the errno.
int WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a full disk only here.
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A read-only file stops even root, who ignores the mode bits: the owner's write
// bit stands for that attribute. A folder or device under the name is not ours
// to replace either.
bool CannotBeReplaced(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0;
}

// Rewrites an existing regular file over its old bytes, then cuts it to their
// length. Not whole-or-nothing, so only for where replacing is refused. A file
// that does not open for writing is skipped in silence.
ParameterSaveResult WriteInPlace(const QString& path, const std::string& bytes, ParameterSaveResult result)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.status = ParameterSaveStatus::Skipped;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
        ::close(fd);
        result.status = ParameterSaveStatus::Skipped;
        return result;
    }
    int writeErrno = WriteAll(fd, bytes);
    if (writeErrno == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        writeErrno = errno;
    if (::close(fd) != 0 && writeErrno == 0 && errno != EINTR)
        writeErrno = errno;
    if (writeErrno != 0) {
        result.status = ParameterSaveStatus::Failed;
        result.errnoValue = writeErrno;
    }
    return result;
}

}  // namespace

ParameterLoadResult LoadParameterFile(const QString& path, ParameterFileKind kind)
{
    return LoadParameterFile(QFile::encodeName(path).toStdString(), kind);
}

ParameterSaveResult SaveParameterFile(const QString& path, const std::string& quality, const std::string& ratio)
{
    ParameterSaveResult result;
    result.fullPath = QFileInfo(path).absoluteFilePath();
    if (CannotBeReplaced(path)) {
        result.status = ParameterSaveStatus::Skipped;
        return result;
    }
    const std::string bytes = ParameterFileBytes(quality, ratio);
    // QSaveFile refuses an existing file the user may not write and a folder
    // where no temporary file can be made; the first is also refused in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteInPlace(path, bytes, result);
    // Written through the descriptor so that the errno of a failure survives.
    const int writeErrno = WriteAll(file.handle(), bytes);
    if (writeErrno != 0) {
        file.cancelWriting();  // the temporary file goes, the old file stays
        result.status = ParameterSaveStatus::Failed;
        result.errnoValue = writeErrno;
        return result;
    }
    errno = 0;
    if (file.commit())
        return result;
    const int commitErrno = errno != 0 ? errno : EIO;
    // The folder would not let the temporary file take the name: someone
    // else's file in a sticky folder, or a file mounted on its own.
    if (commitErrno == EPERM || commitErrno == EACCES || commitErrno == EBUSY)
        return WriteInPlace(path, bytes, result);
    result.status = ParameterSaveStatus::Failed;
    result.errnoValue = commitErrno;
    return result;
}
