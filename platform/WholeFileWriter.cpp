#include "platform/WholeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Writes the new content at the descriptor's start; returns 0 or the errno.
using Content = std::function<int(int fd)>;

// The file a name stands for, following symbolic links, even to a file that
// does not exist yet: the link stays, its target is replaced.
std::string FinalPath(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target)
            return path;
        const std::string link(target, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// folder/.rezonix-XXXXXX, six random letters or digits: short, so that a file
// whose own name is as long as a name may be still gets a temporary one.
std::string TemporaryName(const std::string& folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Too early in boot for the pool: still distinct enough with O_EXCL and retries.
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name = folder + "/.rezonix-";
    for (const unsigned char r : random)
        name += letters[r % (sizeof letters - 1)];
    return name;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int CloseChecked(int fd)
{
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// All the bytes, the old file's permissions, and on the disk: some file
// systems report a full disk only at the sync.
int Fill(int fd, const Content& content, const struct stat* old)
{
    if (const int e = content(fd))
        return e;
    if (old && ::fchmod(fd, old->st_mode & 0777) != 0)
        return errno;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Writes into what cannot be replaced by a file: a FIFO, a terminal, /dev/null.
int WriteDirectly(const std::string& path, const Content& content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = content(fd);
    const int closed = CloseChecked(fd);
    return e != 0 ? e : closed;
}

// The temporary file under a name of its own, created with that name, or given
// one now if it was made without (O_TMPFILE). Returns the errno or 0.
int NameTemporary(int unnamedFd, const std::string& folder, std::string& name, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder);
        if (unnamedFd >= 0) {
            const std::string self = "/proc/self/fd/" + std::to_string(unnamedFd);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return 0;
        } else {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd >= 0)
                return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The new name survives a power cut only once the folder is on the disk too.
int SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return e;
}

// Where a folder will not take a new name: then only writing in place is left.
bool FolderRefuses(int e)
{
    return e == EACCES || e == EPERM || e == EROFS || e == EBUSY;
}

// Writes the content into a temporary file and renames it over final. On
// failure nothing is left beside the old file; refused tells whether it was
// the folder that said no.
int Replace(const std::string& final, const struct stat* old, const Content& content, bool& refused)
{
    refused = false;
    const std::string folder = FolderOf(final);
    // Preferably a file without a name until it is complete: nothing is left
    // behind even if the program is killed while writing.
    std::string temporary;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int e = 0;
    if (fd >= 0) {
        e = Fill(fd, content, old);
        if (e == 0) {
            int unused = -1;
            e = NameTemporary(fd, folder, temporary, unused);
            refused = FolderRefuses(e);
            if (e != 0)
                temporary.clear();
        }
    } else if (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL) {
        // A file system without unnamed files.
        e = NameTemporary(-1, folder, temporary, fd);
        if (e == 0) {
            e = Fill(fd, content, old);
        } else {
            refused = FolderRefuses(e);
            temporary.clear();
        }
    } else {
        refused = FolderRefuses(errno);
        return errno;
    }
    if (fd >= 0) {
        const int closed = CloseChecked(fd);
        if (e == 0)
            e = closed;
    }
    if (e == 0 && ::rename(temporary.c_str(), final.c_str()) != 0) {
        e = errno;
        refused = FolderRefuses(e);
    }
    if (e != 0) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        return e;
    }
    return SyncFolder(folder);
}

int WriteAllAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

// Rewrites a regular file over its old bytes. The new length is reserved
// first, so a full disk fails before a byte of the old file is touched.
int WriteInPlace(const std::string& final, std::string_view bytes)
{
    const int fd = ::open(final.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int e = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (e == 0 && !S_ISREG(st.st_mode))
        e = EINVAL;
    const auto length = static_cast<off_t>(bytes.size());
    if (e == 0 && length > st.st_size) {
        e = ::posix_fallocate(fd, 0, length);
        // Where the file system cannot reserve, the C library writes the
        // blocks itself and may have grown the file on its way to failing.
        if (e != 0 && ::ftruncate(fd, st.st_size) != 0) {
            // Then the reservation's error is still the one to report.
        }
    }
    if (e == 0)
        e = WriteAllAt(fd, bytes, 0);
    if (e == 0 && ::ftruncate(fd, length) != 0)
        e = errno;
    if (e == 0 && ::fdatasync(fd) != 0)
        e = errno;
    const int closed = CloseChecked(fd);
    return e != 0 ? e : closed;
}

// Copies the data of one regular file into fd, skipping its holes; the
// length is set last, so a hole at the end stays one too.
int CopyData(int from, off_t size, int to)
{
    char buffer[64 * 1024];
    off_t offset = 0;
    while (offset < size) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // only a hole is left
            data = offset;  // a file system that cannot tell: copy all of it
        }
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole <= data)
            hole = size;
        for (off_t at = data; at < hole;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(hole - at, sizeof buffer));
            const ssize_t n = ::pread(from, buffer, want, at);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return EIO;  // shorter than it said: not a whole copy
            if (const int e = WriteAllAt(to, std::string_view(buffer, static_cast<std::size_t>(n)), at))
                return e;
            at += n;
        }
        offset = hole;
    }
    return ::ftruncate(to, size) == 0 ? 0 : errno;
}

}  // namespace

int WriteFileWhole(const std::string& path, std::string_view bytes, WholeFileFallback fallback)
{
    const Content content = [bytes](int fd) { return WriteAll(fd, bytes); };
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(st.st_mode))
        return WriteDirectly(path, content);
    // A file the user may not write is not replaced either.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    const std::string final = FinalPath(path);
    bool refused = false;
    const int e = Replace(final, exists ? &st : nullptr, content, refused);
    if (e != 0 && refused && exists && fallback == WholeFileFallback::InPlace)
        return WriteInPlace(final, bytes);
    return e;
}

int CopyFileWhole(const std::string& path, const std::string& copyPath)
{
    const int from = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0)
        return errno;
    struct stat source {};
    int e = ::fstat(from, &source) == 0 ? 0 : errno;
    if (e == 0 && !S_ISREG(source.st_mode))
        e = EINVAL;
    if (e == 0) {
        const Content content = [&](int fd) { return CopyData(from, source.st_size, fd); };
        struct stat st {};
        const bool exists = ::stat(copyPath.c_str(), &st) == 0;
        // A copy is kept in a file of its own, never poured into a device.
        if (exists && !S_ISREG(st.st_mode))
            e = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
        else if (!exists && errno != ENOENT)
            e = errno;
        else {
            bool refused = false;
            // The copy carries the original's permissions, not the old copy's.
            e = Replace(FinalPath(copyPath), &source, content, refused);
        }
    }
    ::close(from);
    return e;
}

}  // namespace platform
