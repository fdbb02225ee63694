#include "params/ArchiveStringWriter.h"

#include <cstdint>

namespace {

template <typename T>
void AppendLittleEndian(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF));
}

}  // namespace

void AppendArchiveString(std::string& out, std::string_view text)
{
    const std::uint64_t n = text.size();
    // Each wider form is announced by the previous one filled with ones. The
    // 16-bit form stops at 0xFFFD: 0xFFFE there would read as a wide string.
    if (n < 0xFF) {
        AppendLittleEndian<std::uint8_t>(out, static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        AppendLittleEndian<std::uint8_t>(out, 0xFF);
        AppendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(n));
    } else if (n < 0xFFFFFFFF) {
        AppendLittleEndian<std::uint8_t>(out, 0xFF);
        AppendLittleEndian<std::uint16_t>(out, 0xFFFF);
        AppendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(n));
    } else {
        AppendLittleEndian<std::uint8_t>(out, 0xFF);
        AppendLittleEndian<std::uint16_t>(out, 0xFFFF);
        AppendLittleEndian<std::uint32_t>(out, 0xFFFFFFFF);
        AppendLittleEndian<std::uint64_t>(out, n);
    }
    out.append(text);
}

std::string ParameterFileBytes(std::string_view quality, std::string_view ratio)
{
    std::string bytes;
    AppendArchiveString(bytes, quality);
    AppendArchiveString(bytes, ratio);
    return bytes;
}
