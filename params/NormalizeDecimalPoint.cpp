#include "params/NormalizeDecimalPoint.h"

#include "platform/AnsiCodePage.h"

int NormalizeDecimalPoint(std::string& text)
{
    return NormalizeDecimalPoint(text, platform::ProcessAnsiCodePage().number);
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
