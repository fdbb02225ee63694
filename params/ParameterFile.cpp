#include "params/ParameterFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "params/ArchiveStringReader.h"
#include "params/ArchiveStringWriter.h"
#include "params/ParameterDefaults.h"

namespace {

// The errno behind a failed open, which QFile keeps only as text.
int OpenErrno(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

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

}  // namespace

ParameterLoadResult LoadParameterFile(const QString& path)
{
    ParameterLoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ParameterLoadStatus::NotOpened;
        result.errnoValue = OpenErrno(path);
        result.quality = kDefaultQuality;
        result.ratio = kDefaultRatio;
        return result;
    }
    const ArchiveParameterStrings strings = ReadParameterStrings(file);
    result.status = strings.quality && strings.ratio ? ParameterLoadStatus::Loaded : ParameterLoadStatus::Malformed;
    result.quality = strings.quality.value_or(kDefaultQuality);
    result.ratio = strings.ratio.value_or(kDefaultRatio);
    return result;
}

ParameterSaveResult SaveParameterFile(const QString& path, const std::string& quality, const std::string& ratio)
{
    ParameterSaveResult result;
    result.fullPath = QFileInfo(path).absoluteFilePath();
    if (CannotBeReplaced(path)) {
        result.status = ParameterSaveStatus::Skipped;
        return result;
    }
    // QSaveFile refuses an existing file the user may not write and a folder
    // where no temporary file can be made: both are a silent skip.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = ParameterSaveStatus::Skipped;
        return result;
    }
    // Written through the descriptor so that the errno of a failure survives.
    const int writeErrno = WriteAll(file.handle(), ParameterFileBytes(quality, ratio));
    if (writeErrno != 0) {
        file.cancelWriting();  // the temporary file goes, the old file stays
        result.status = ParameterSaveStatus::Failed;
        result.errnoValue = writeErrno;
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        result.status = ParameterSaveStatus::Failed;
        result.errnoValue = errno != 0 ? errno : EIO;
    }
    return result;
}
