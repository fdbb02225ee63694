#include "platform/files/WholeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/PathParts.h"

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

// The folder a file is written in, opened once: every later step names the
// file from it, so whatever happens to the path meanwhile, the file is checked,
// written and renamed in one and the same folder. A folder that may not be
// listed (write and search only) is still one to write in, just not to sync.
class Folder {
public:
    explicit Folder(const std::string& path)
    {
        m_path = FolderOf(path);
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0 && errno == EACCES) {
            m_fd = ::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            m_bSyncable = false;
        }
        m_error = m_fd < 0 ? errno : 0;
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int Fd() const { return m_fd; }
    int Error() const { return m_error; }

    // The new name survives a power cut only once the folder is on the disk
    // too. The file has its name already, whatever this says.
    void Sync() const
    {
        if (m_bSyncable && ::fsync(m_fd) != 0) {
            // Nothing to undo, nothing the caller could do.
        }
    }

    // As the user will recognise it in a message.
    std::string Name() const
    {
        char current[PATH_MAX];
        return m_path == "." && ::getcwd(current, sizeof current) ? current : m_path;
    }

private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_bSyncable = true;
};

// .rezonix-XXXXXX, six random letters or digits: short, so that a file whose
// own name is as long as a name may be still gets a temporary one beside it.
std::string TemporaryName()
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
    std::string name = ".rezonix-";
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
int WriteDirectly(const Folder& folder, const std::string& name, const Content& content)
{
    const int fd = ::openat(folder.Fd(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = content(fd);
    const int closed = CloseChecked(fd);
    return e != 0 ? e : closed;
}

// Gives a name to a file made without one (O_TMPFILE): through /proc, or by
// its descriptor where the program has the right to (root). ENOENT when
// neither can be done, as in a container without /proc.
int LinkUnnamed(int fd, const Folder& folder, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    bool byProc = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const int linked = byProc
            ? ::linkat(AT_FDCWD, self.c_str(), folder.Fd(), name.c_str(), AT_SYMLINK_FOLLOW)
            : ::linkat(fd, "", folder.Fd(), name.c_str(), AT_EMPTY_PATH);
        if (linked == 0)
            return 0;
        if (errno == ENOENT && byProc) {
            byProc = false;
            --attempt;
            continue;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int CreateNamed(const Folder& folder, std::string& name, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        fd = ::openat(folder.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Where a folder will not take a new name: then only writing in place is left.
bool FolderRefuses(int e)
{
    return e == EACCES || e == EPERM || e == EROFS || e == EBUSY;
}

// Writes the content into a temporary file and renames it over name. On
// failure nothing is left beside the old file; refused tells whether it was
// the folder that said no.
int Replace(const Folder& folder, const std::string& name, const struct stat* old, const Content& content,
            bool& refused)
{
    refused = false;
    // Preferably a file without a name until it is complete: nothing is left
    // behind even if the program is killed while writing.
    std::string temporary;
    int fd = ::openat(folder.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int e = 0;
    if (fd >= 0) {
        e = Fill(fd, content, old);
        if (e == 0) {
            e = LinkUnnamed(fd, folder, temporary);
            refused = FolderRefuses(e);
        }
        if (e != 0)
            temporary.clear();
        if (e == ENOENT) {
            // No way to name it: the content goes again, into a named file.
            ::close(fd);
            fd = -1;
            e = 0;
        }
    } else if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) {
        refused = FolderRefuses(errno);
        return errno;
    }
    if (fd < 0 && e == 0) {
        // A file system without unnamed files, or no way to name one.
        e = CreateNamed(folder, temporary, fd);
        refused = FolderRefuses(e);
        if (e == 0)
            e = Fill(fd, content, old);
        else
            temporary.clear();
    }
    if (fd >= 0) {
        const int closed = CloseChecked(fd);
        if (e == 0)
            e = closed;
    }
    if (e == 0 && ::renameat(folder.Fd(), temporary.c_str(), folder.Fd(), name.c_str()) != 0) {
        e = errno;
        refused = FolderRefuses(e);
    }
    if (e != 0) {
        if (!temporary.empty())
            ::unlinkat(folder.Fd(), temporary.c_str(), 0);
        return e;
    }
    folder.Sync();
    return 0;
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

// Opens the regular file under name for the check, or for writing it in
// place, and never through a link.
int OpenRegular(const Folder& folder, const std::string& name, int flags, int& fd)
{
    fd = ::openat(folder.Fd(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return 0;
    const int e = st.st_mode == 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    fd = -1;
    return e;
}

int Check(const Folder& folder, const std::string& name, const WholeFileCheck& check)
{
    int fd = -1;
    if (const int e = OpenRegular(folder, name, O_RDONLY, fd))
        return e;
    const int e = check(fd);
    ::close(fd);
    return e;
}

// Rewrites a regular file over its old bytes. The new length is reserved
// first, so a full disk fails before a byte of the old file is touched. A
// check is asked again on the very descriptor that writes.
int WriteInPlace(const Folder& folder, const std::string& name, std::string_view bytes, const WholeFileCheck& check)
{
    int fd = -1;
    if (const int e = OpenRegular(folder, name, check ? O_RDWR : O_WRONLY, fd))
        return e;
    struct stat st {};
    int e = check ? check(fd) : 0;
    if (e == 0 && ::fstat(fd, &st) != 0)
        e = errno;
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

// What is under the name now, never followed. A symbolic link there is no
// file: where it is not followed, the new file takes its place.
struct Present {
    int error = 0;
    bool bExists = false;
    struct stat st {};
};

Present Look(const Folder& folder, const std::string& name)
{
    Present present;
    if (folder.Fd() < 0) {
        present.error = folder.Error();
        return present;
    }
    if (name.empty() || name == "." || name == "..") {
        present.error = EISDIR;
        return present;
    }
    present.bExists = ::fstatat(folder.Fd(), name.c_str(), &present.st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!present.bExists && errno != ENOENT)
        present.error = errno;
    else if (present.bExists && S_ISDIR(present.st.st_mode))
        present.error = EISDIR;
    return present;
}

}  // namespace

WriteFailure WriteFileWhole(const std::string& path, std::string_view bytes, const WholeFileOptions& options)
{
    const Content content = [bytes](int fd) { return WriteAll(fd, bytes); };
    const bool follow = options.links == WholeFileLinks::Follow;
    const std::string final = follow ? FinalPath(path) : path;
    const Folder folder(final);
    const std::string name = NameIn(final);
    const Present present = Look(folder, name);
    if (present.error)
        return {present.error, {}};
    const bool link = present.bExists && S_ISLNK(present.st.st_mode);
    // Still a link after every hop: a loop.
    if (link && follow)
        return {ELOOP, {}};
    if (options.check) {
        if (const int e = !present.bExists ? ENOENT : Check(folder, name, options.check))
            return {e, {}};
    }
    const bool file = present.bExists && S_ISREG(present.st.st_mode);
    if (present.bExists && !file && !link)
        return {WriteDirectly(folder, name, content), {}};
    // A file the user may not write is not replaced either.
    if (file && ::faccessat(folder.Fd(), name.c_str(), W_OK, AT_EACCESS) != 0)
        return {errno, {}};
    bool refused = false;
    const int e = Replace(folder, name, file ? &present.st : nullptr, content, refused);
    if (e != 0 && refused && file && options.fallback == WholeFileFallback::InPlace)
        return {WriteInPlace(folder, name, bytes, options.check), {}};
    return {e, e != 0 && refused ? folder.Name() : std::string()};
}

WriteFailure CopyFileWhole(const std::string& path, const std::string& copyPath)
{
    const int from = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0)
        return {errno, {}};
    struct stat source {};
    WriteFailure failure;
    if (::fstat(from, &source) != 0)
        failure.errnoValue = errno;
    else if (!S_ISREG(source.st_mode))
        failure.errnoValue = EINVAL;
    if (!failure) {
        const Content content = [&](int fd) { return CopyData(from, source.st_size, fd); };
        const Folder folder(copyPath);
        const std::string name = NameIn(copyPath);
        const Present present = Look(folder, name);
        // A copy is kept in a file of its own, never poured into a device.
        if (present.error)
            failure.errnoValue = present.error;
        else if (present.bExists && !S_ISREG(present.st.st_mode) && !S_ISLNK(present.st.st_mode))
            failure.errnoValue = EEXIST;
        else {
            bool refused = false;
            // The copy carries the original's permissions, not the old copy's.
            failure.errnoValue = Replace(folder, name, &source, content, refused);
            if (failure && refused)
                failure.refusingFolder = folder.Name();
        }
    }
    ::close(from);
    return failure;
}

std::string WriteFailureText(const std::string& path, const WriteFailure& failure)
{
    std::string text = "cannot write " + path + ": ";
    if (!failure.refusingFolder.empty())
        text += "the folder " + failure.refusingFolder + " refuses a new file: ";
    return text + std::strerror(failure.errnoValue);
}

}  // namespace platform
