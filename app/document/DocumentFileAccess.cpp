#include "app/document/DocumentFileAccess.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/files/FileNameBytes.h"

namespace {

// Nothing is ever read or written, so a FIFO or a terminal must not be able to
// block the open and freeze the window.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

DocumentFileResult FileError(int errnoValue, bool bOpened, bool bCreated)
{
    return {DocumentFileStatus::FileError, errnoValue, bOpened, bCreated};
}

DocumentFileResult OtherError(bool bOpened, bool bCreated)
{
    return {DocumentFileStatus::OtherError, 0, bOpened, bCreated};
}

DocumentFileResult Serialize(int fd, DocumentArchive::Mode mode, const SerializeStep& serialize, bool bCreated)
{
    QFile file;
    const auto openMode = mode == DocumentArchive::store ? QIODevice::WriteOnly : QIODevice::ReadOnly;
    if (!file.open(fd, openMode, QFileDevice::DontCloseHandle))
        return OtherError(true, bCreated);
    DocumentArchive ar(file, mode);
    try {
        serialize(ar);
        errno = 0;
        if (mode == DocumentArchive::store && !file.flush())
            return FileError(errno ? errno : EIO, true, bCreated);
    } catch (const std::system_error& e) {
        return FileError(e.code().value(), true, bCreated);
    } catch (const std::exception&) {
        return OtherError(true, bCreated);
    }
    return {DocumentFileStatus::Done, 0, true, bCreated};
}

// Closes fd; a failed close is the result unless something failed before it.
// EINTR still closes the descriptor on Linux and loses nothing of an empty file.
DocumentFileResult Close(int fd, DocumentFileResult result)
{
    if (::close(fd) != 0 && errno != EINTR && result.status == DocumentFileStatus::Done)
        return FileError(errno, true, result.bCreated);
    return result;
}

// Creates the file if it is missing, so that a failed Save As can tell a file
// of its own from one that was there before; else empties the existing one.
int OpenForStoring(const QByteArray& name, bool& bCreated)
{
    bCreated = false;
    // The file may appear or vanish between the two opens; try twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666);
        if (fd >= 0) {
            bCreated = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        fd = ::open(name.constData(), O_WRONLY | O_TRUNC | kOpenFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
    }
    // Still "exists" yet cannot be found: a dangling symbolic link. Create its
    // target, but never claim the file as ours, so a failure removes nothing.
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0666);
}

}  // namespace

DocumentFileResult LoadDocumentFile(const QString& fullPath, const SerializeStep& serialize)
{
    const int fd = ::open(platform::FileNameToBytes(fullPath).constData(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return FileError(errno, false, false);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return FileError(error, false, false);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileError(EISDIR, false, false);
    }
    DocumentFileResult result{DocumentFileStatus::Done, 0, true, false};
    if (st.st_size > 0)
        result = Serialize(fd, DocumentArchive::load, serialize, false);
    return Close(fd, result);
}

DocumentFileResult StoreDocumentFile(const QString& fullPath, const SerializeStep& serialize)
{
    bool bCreated = false;
    const int fd = OpenForStoring(platform::FileNameToBytes(fullPath), bCreated);
    if (fd < 0)
        return FileError(errno, false, false);
    return Close(fd, Serialize(fd, DocumentArchive::store, serialize, bCreated));
}

bool CanSaveInPlace(const QString& fullPath)
{
    struct stat st {};
    if (::stat(platform::FileNameToBytes(fullPath).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) != 0;
}
