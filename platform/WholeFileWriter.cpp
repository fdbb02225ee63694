#include "platform/WholeFileWriter.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

// path.XXXXXX, six random letters or digits.
std::string TemporaryName(const std::string& path)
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
    std::string name = path + '.';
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

// All the bytes, the old file's permissions, and on the disk: some file
// systems report a full disk only at the sync.
int Fill(int fd, std::string_view bytes, const struct stat* old)
{
    if (const int e = WriteAll(fd, bytes))
        return e;
    if (old && ::fchmod(fd, old->st_mode & 0777) != 0)
        return errno;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Writes into what cannot be replaced by a file: a FIFO, a terminal, /dev/null.
int WriteDirectly(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = WriteAll(fd, bytes);
    const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    return e != 0 ? e : closed;
}

// The temporary file under a name of its own, created with that name, or given
// one now if it was made without (O_TMPFILE). Returns the errno or 0.
int NameTemporary(int unnamedFd, const std::string& path, std::string& name, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(path);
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

}  // namespace

int WriteFileWhole(const std::string& path, std::string_view bytes)
{
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(st.st_mode))
        return WriteDirectly(path, bytes);
    // A file the user may not write is not replaced either.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    const std::string final = FinalPath(path);
    const struct stat* old = exists ? &st : nullptr;

    // Preferably a file without a name until it is complete: nothing is left
    // behind even if the program is killed while writing.
    std::string temporary;
    int fd = ::open(FolderOf(final).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int e = 0;
    if (fd >= 0) {
        e = Fill(fd, bytes, old);
        if (e == 0) {
            int unused = -1;
            e = NameTemporary(fd, final, temporary, unused);
            if (e != 0)
                temporary.clear();
        }
    } else if (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL) {
        // A file system without unnamed files.
        e = NameTemporary(-1, final, temporary, fd);
        if (e == 0)
            e = Fill(fd, bytes, old);
        else
            temporary.clear();
    } else {
        return errno;
    }
    if (fd >= 0 && ::close(fd) != 0 && e == 0 && errno != EINTR)
        e = errno;
    if (e == 0 && ::rename(temporary.c_str(), final.c_str()) != 0)
        e = errno;
    if (e != 0 && !temporary.empty())
        ::unlink(temporary.c_str());
    return e;
}

}  // namespace platform
