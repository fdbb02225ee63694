/*
 * Feeds an open descriptor to ReadParameterStrings through a buffered byte source, on two routes.
 * LoadParameterFile opens and closes the file itself and fills a missing text from the defaults;
 * HoldsParameterStrings works on a descriptor that stays the caller's to close, and answers only
 * yes or no.
 */
#include "params/ParameterFileLoad.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "params/ArchiveStringReader.h"
#include "params/ParameterDefaults.h"

namespace {

// An open file, read a block at a time: the reader asks for a byte or two at
// a time for the prefixes. Only a regular file knows what is left.
class DescriptorSource : public ArchiveByteSource {
public:
    DescriptorSource(int fd, std::optional<std::uint64_t> size) : m_fd(fd), m_size(size) {}

    // May hand over fewer bytes than asked: with 1 byte buffered and 2 wanted it returns 1, and
    // the next call refills. For a count above 0, a return of 0 means end of file or a read error.
    std::size_t Read(char* out, std::size_t count) override
    {
        std::size_t n = 0;
        if (m_begin < m_end) {
            n = std::min(count, m_end - m_begin);
            std::memcpy(out, m_buffer + m_begin, n);
            m_begin += n;
        } else if (count >= sizeof m_buffer) {
            // Large requests bypass the buffer, but only once it is empty, so the bytes stay in
            // order.
            n = ReadFile(out, count);
        } else {
            m_begin = 0;
            m_end = ReadFile(m_buffer, sizeof m_buffer);
            // The nested call adds these bytes to m_taken; returning here keeps them from being
            // counted twice.
            return m_end == 0 ? 0 : Read(out, count);
        }
        m_taken += n;
        return n;
    }

    std::optional<std::uint64_t> Left() const override
    {
        if (!m_size)
            return std::nullopt;
        // A file that grew after fstat can yield more than m_size; the answer is then 0, not an
        // unsigned wrap-around.
        return *m_size > m_taken ? *m_size - m_taken : 0;
    }

private:
    std::size_t ReadFile(char* out, std::size_t count)
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, out, count);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                return 0;
        }
    }

    int m_fd;
    std::optional<std::uint64_t> m_size;
    std::uint64_t m_taken = 0;
    char m_buffer[4096];
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

ArchiveParameterStrings ReadStrings(int fd, const struct stat& st)
{
    DescriptorSource source(fd, S_ISREG(st.st_mode) ? std::optional<std::uint64_t>(st.st_size) : std::nullopt);
    return ReadParameterStrings(source);
}

}  // namespace

bool HoldsParameterStrings(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const ArchiveParameterStrings strings = ReadStrings(fd, st);
    return strings.quality && strings.ratio && strings.bExact;
}

ParameterLoadResult LoadParameterFile(const std::string& path, ParameterFileKind kind)
{
    ParameterLoadResult result;
    result.quality = kDefaultQuality;
    result.ratio = kDefaultRatio;
    // The kind is judged on the opened descriptor, so nothing can be swapped in
    // between; O_NONBLOCK keeps a FIFO from holding the open of our own file.
    const bool regularOnly = kind == ParameterFileKind::RegularOnly;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        result.errnoValue = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode))) {
        const int fstatErrno = errno;
        ::close(fd);
        // st starts zeroed, so a mode of 0 means that fstat itself failed.
        result.errnoValue = st.st_mode == 0 ? fstatErrno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return result;
    }
    const ArchiveParameterStrings strings = ReadStrings(fd, st);
    ::close(fd);
    result.status = strings.quality && strings.ratio ? ParameterLoadStatus::Loaded : ParameterLoadStatus::Malformed;
    result.bDamaged = !strings.bExact;
    // Each text falls back by itself: with the quality read and the ratio cut short, the file's
    // quality goes with the ratio "5".
    result.quality = strings.quality.value_or(kDefaultQuality);
    result.ratio = strings.ratio.value_or(kDefaultRatio);
    return result;
}
