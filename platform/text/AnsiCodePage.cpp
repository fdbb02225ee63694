#include "platform/text/AnsiCodePage.h"

#include <clocale>
#include <langinfo.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string Canonical(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (c != '-' && c != '_')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

AnsiCodePage CodePageFromCodeset(const std::string& codeset)
{
    const std::string name = Canonical(codeset);
    AnsiCodePage page;
    page.codeset = codeset;
    if (name == "UTF8") {
        page.number = kCodePageUtf8;
    } else if (name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name.empty()) {
        // The "C" locale of a bare session: plain ASCII could not even hold the
        // chart's own Russian labels, so take UTF-8, as the desktop around it does.
        page.number = kCodePageUtf8;
        page.codeset = "UTF-8";
    } else if (name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS31J") {
        page.number = kCodePageShiftJis;
    } else if (name == "GBK" || name == "GB2312" || name == "CP936" || name == "GB18030" || name == "EUCCN") {
        page.number = kCodePageGbk;
    } else if (name == "EUCKR" || name == "CP949" || name == "UHC") {
        page.number = kCodePageUhc;
    } else if (name == "BIG5" || name == "BIG5HKSCS" || name == "CP950") {
        page.number = kCodePageBig5;
    } else {
        page.number = kCodePageSingleByte;
    }
    return page;
}

const AnsiCodePage& ProcessAnsiCodePage()
{
    static const AnsiCodePage page = [] {
        // Only the character type category follows the user; numbers stay in "C".
        std::setlocale(LC_CTYPE, "");
        return CodePageFromCodeset(nl_langinfo(CODESET));
    }();
    return page;
}

bool IsLeadByte(unsigned char byte, int codePage)
{
    switch (codePage) {
    case kCodePageShiftJis:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case kCodePageGbk:
    case kCodePageUhc:
    case kCodePageBig5:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        // UTF-8 continuation bytes are never ',' so a byte-wise walk is safe there.
        return false;
    }
}

std::size_t NextCharIndex(const std::string& text, std::size_t i, int codePage)
{
    if (i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i]), codePage) && text[i + 1] != '\0')
        return i + 2;
    return i + 1;
}

}  // namespace platform
