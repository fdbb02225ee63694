#include "params/NormalizeDecimalPoint.h"

#include <algorithm>

#include "platform/text/AnsiCodePage.h"

int NormalizeDecimalPoint(std::string& text)
{
    // ASCII walks alike in every code page: the user's locale (the locale
    // archive, iconv's tables) is read only for a text that needs it.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return NormalizeDecimalPoint(text, ascii ? platform::kCodePageSingleByte
                                             : platform::ProcessAnsiCodePage().number);
}

int NormalizeDecimalPoint(std::string& text, int codePage)
{
    int count = 0;
    // Only bytes that begin a character are looked at: a trail byte of a
    // double-byte character may well be 0x2C.
    for (std::size_t i = 0; i < text.size(); i = platform::NextCharIndex(text, i, codePage)) {
        if (text[i] == ',') {
            text[i] = '.';
            ++count;
        }
    }
    return count;
}
