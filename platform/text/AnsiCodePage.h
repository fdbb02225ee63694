#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The narrow-text encodings by their code page numbers: the double-byte ones,
// whose lead bytes the character step must know, UTF-8, and all the others.
enum : int {
    kCodePageShiftJis = 932,
    kCodePageGbk = 936,
    kCodePageUhc = 949,
    kCodePageBig5 = 950,
    kCodePageUtf8 = 65001,
    kCodePageSingleByte = 0,  // any code page where every byte is a character
};

// The narrow-text encoding of this process: a code page number for the character
// step and the iconv name of the same encoding for conversions.
struct AnsiCodePage {
    int number = kCodePageUtf8;
    std::string codeset = "UTF-8";
};

// Maps a codeset name as nl_langinfo(CODESET) reports it to its code page.
AnsiCodePage CodePageFromCodeset(const std::string& codeset);

// Determined once, on first use, from the user's LC_CTYPE. LC_NUMERIC is left alone.
const AnsiCodePage& ProcessAnsiCodePage();

bool IsLeadByte(unsigned char byte, int codePage);

// Index of the character after the one at i: two bytes at a lead byte of a
// double-byte code page whose next byte is not zero, else one.
std::size_t NextCharIndex(const std::string& text, std::size_t i, int codePage);

}  // namespace platform
