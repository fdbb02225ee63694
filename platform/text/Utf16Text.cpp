/*
 * Narrows UTF-16 by laying the units out as little-endian bytes and letting iconv turn them into
 * the wanted codeset.
 */
#include "platform/text/Utf16Text.h"

#include "platform/text/AnsiCodePage.h"
#include "platform/text/CodesetConverter.h"

namespace platform {

std::string Utf16ToAnsi(std::u16string_view text)
{
    return Utf16ToAnsi(text, ProcessAnsiCodePage().codeset);
}

std::string Utf16ToAnsi(std::u16string_view text, const std::string& codeset)
{
    CodesetConverter converter(codeset.c_str(), "UTF-16LE");
    if (!converter.ok()) {
        // An encoding iconv does not know: keep what ASCII can say.
        std::string out;
        // Works on units, not characters: a surrogate pair gives two '?'.
        for (const char16_t unit : text)
            out += unit < 0x80 ? static_cast<char>(unit) : '?';
        return out;
    }
    std::string le;
    le.reserve(text.size() * 2);
    // Low byte first on any host, to match "UTF-16LE": U+0416 becomes 16 04.
    for (const char16_t unit : text) {
        le += static_cast<char>(unit & 0xFF);
        le += static_cast<char>(unit >> 8);
    }
    return converter.Convert(le.data(), le.size(), "?", 2);
}

}  // namespace platform
