#include "params/ArchiveStringReader.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include "platform/AnsiText.h"

namespace {

// Strings longer than this are a format error, as the 64-bit prefix allows.
constexpr std::uint64_t kMaxLength = 0x7FFFFFFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
// Sequential devices do not tell what is left: grow by this much at a time.
constexpr qint64 kChunk = 64 * 1024;

bool ReadBytes(QIODevice& device, char* out, qint64 count)
{
    while (count > 0) {
        const qint64 got = device.read(out, count);
        if (got <= 0)
            return false;
        out += got;
        count -= got;
    }
    return true;
}

template <typename T>
bool ReadLittleEndian(QIODevice& device, T& value)
{
    unsigned char bytes[sizeof(T)];
    if (!ReadBytes(device, reinterpret_cast<char*>(bytes), sizeof(T)))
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

bool ReadLengthPrefix(QIODevice& device, LengthPrefix& prefix)
{
    std::uint8_t b = 0;
    if (!ReadLittleEndian(device, b))
        return false;
    if (b < 0xFF) {
        prefix.length = b;
        return true;
    }
    std::uint16_t w = 0;
    if (!ReadLittleEndian(device, w))
        return false;
    if (w == kWideMarker) {
        // Only the first 16-bit value can be the marker; then the prefix starts over.
        prefix.wide = true;
        if (!ReadLittleEndian(device, b))
            return false;
        if (b < 0xFF) {
            prefix.length = b;
            return true;
        }
        if (!ReadLittleEndian(device, w))
            return false;
    }
    if (w < 0xFFFF) {
        prefix.length = w;
        return true;
    }
    std::uint32_t d = 0;
    if (!ReadLittleEndian(device, d))
        return false;
    if (d < 0xFFFFFFFF) {
        prefix.length = d;
        return true;
    }
    std::uint64_t q = 0;
    if (!ReadLittleEndian(device, q) || q > kMaxLength)
        return false;
    prefix.length = q;
    return true;
}

// Reads exactly count bytes into out. A file that is too short is refused before
// anything is allocated; a stream gets memory only as its bytes arrive.
bool ReadContent(QIODevice& device, std::uint64_t count, std::string& out)
{
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left < 0 || count > static_cast<std::uint64_t>(left))
            return false;
    }
    out.clear();
    while (out.size() < count) {
        const std::size_t done = out.size();
        const std::size_t step =
            device.isSequential() ? static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kChunk))
                                  : static_cast<std::size_t>(count - done);
        out.resize(done + step);
        if (!ReadBytes(device, out.data() + done, static_cast<qint64>(step)))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadArchiveString(QIODevice& device)
{
    try {
        LengthPrefix prefix;
        if (!ReadLengthPrefix(device, prefix))
            return std::nullopt;
        std::string bytes;
        if (!ReadContent(device, prefix.wide ? prefix.length * 2 : prefix.length, bytes))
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

ArchiveParameterStrings ReadParameterStrings(QIODevice& device)
{
    ArchiveParameterStrings strings;
    strings.quality = ReadArchiveString(device);
    if (strings.quality)
        strings.ratio = ReadArchiveString(device);
    return strings;
}

ArchiveParameterStrings ReadParameterStrings(std::string_view bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadParameterStrings(buffer);
}
