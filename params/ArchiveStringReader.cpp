#include "params/ArchiveStringReader.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/text/Utf16Text.h"

namespace {

// Strings longer than this are a format error, as the 64-bit prefix allows.
constexpr std::uint64_t kMaxLength = 0x7FFFFFFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
// Streams do not tell what is left: grow by this much at a time.
constexpr std::size_t kChunk = 64 * 1024;

class BufferSource : public ArchiveByteSource {
public:
    explicit BufferSource(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Read(char* out, std::size_t count) override
    {
        const std::size_t n = std::min(count, m_bytes.size());
        m_bytes.copy(out, n);
        m_bytes.remove_prefix(n);
        return n;
    }

    std::optional<std::uint64_t> Left() const override { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

bool ReadBytes(ArchiveByteSource& source, char* out, std::size_t count)
{
    while (count > 0) {
        const std::size_t got = source.Read(out, count);
        if (got == 0)
            return false;
        out += got;
        count -= got;
    }
    return true;
}

template <typename T>
bool ReadLittleEndian(ArchiveByteSource& source, T& value)
{
    unsigned char bytes[sizeof(T)];
    if (!ReadBytes(source, reinterpret_cast<char*>(bytes), sizeof(T)))
        return false;
    value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    return true;
}

struct LengthPrefix {
    std::uint64_t length = 0;
    bool wide = false;
};

bool ReadLengthPrefix(ArchiveByteSource& source, LengthPrefix& prefix)
{
    std::uint8_t b = 0;
    if (!ReadLittleEndian(source, b))
        return false;
    if (b < 0xFF) {
        prefix.length = b;
        return true;
    }
    std::uint16_t w = 0;
    if (!ReadLittleEndian(source, w))
        return false;
    if (w == kWideMarker) {
        // Only the first 16-bit value can be the marker; then the prefix starts over.
        prefix.wide = true;
        if (!ReadLittleEndian(source, b))
            return false;
        if (b < 0xFF) {
            prefix.length = b;
            return true;
        }
        if (!ReadLittleEndian(source, w))
            return false;
    }
    if (w < 0xFFFF) {
        prefix.length = w;
        return true;
    }
    std::uint32_t d = 0;
    if (!ReadLittleEndian(source, d))
        return false;
    if (d < 0xFFFFFFFF) {
        prefix.length = d;
        return true;
    }
    std::uint64_t q = 0;
    if (!ReadLittleEndian(source, q) || q > kMaxLength)
        return false;
    prefix.length = q;
    return true;
}

// Reads exactly count bytes into out. A file that is too short is refused before
// anything is allocated; otherwise memory grows only as the bytes arrive, so a
// sparse file or a lying prefix costs no more than what was really read.
bool ReadContent(ArchiveByteSource& source, std::uint64_t count, std::string& out)
{
    const std::optional<std::uint64_t> left = source.Left();
    if (left && count > *left)
        return false;
    out.clear();
    while (out.size() < count) {
        const std::size_t done = out.size();
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kChunk));
        out.resize(done + step);
        if (!ReadBytes(source, out.data() + done, step))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadArchiveString(ArchiveByteSource& source, std::uint64_t maxBytes)
{
    try {
        LengthPrefix prefix;
        if (!ReadLengthPrefix(source, prefix))
            return std::nullopt;
        if ((prefix.wide ? prefix.length * 2 : prefix.length) > maxBytes)
            return std::nullopt;
        std::string bytes;
        if (!ReadContent(source, prefix.wide ? prefix.length * 2 : prefix.length, bytes))
            return std::nullopt;
        if (!prefix.wide)
            return bytes;
        std::u16string units(prefix.length, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        }
        return platform::Utf16ToAnsi(units);
    } catch (const std::bad_alloc&) {
        // A length the file really holds but memory cannot: malformed all the same.
        return std::nullopt;
    }
}

ArchiveParameterStrings ReadParameterStrings(ArchiveByteSource& source)
{
    ArchiveParameterStrings strings;
    strings.quality = ReadArchiveString(source, kMaxParameterTextBytes);
    if (strings.quality)
        strings.ratio = ReadArchiveString(source, kMaxParameterTextBytes);
    char extra = 0;
    strings.bExact = strings.ratio && source.Read(&extra, 1) == 0;
    return strings;
}

ArchiveParameterStrings ReadParameterStrings(std::string_view bytes)
{
    BufferSource source(bytes);
    return ReadParameterStrings(source);
}
