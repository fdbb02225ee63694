#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/ArchiveByteSource.h"

// Reads archive strings: a length prefix (1, 3, 7 or 15 bytes, narrow or wide)
// and the content. Wide strings come back converted to the ANSI code page.
// A string that cannot be read whole gives nothing, and so does one whose
// content would be longer than maxBytes; a length larger than what is left in
// a file is refused before anything is allocated for it.
std::optional<std::string> ReadArchiveString(ArchiveByteSource& source, std::uint64_t maxBytes = UINT64_MAX);

// No parameter text is anywhere near this long: a longer one is damage, or
// another program's file, and is not read at all.
inline constexpr std::uint64_t kMaxParameterTextBytes = 1024 * 1024;

// The two parameter strings in file order; each present only if read whole.
// Reading stops at the first fault, so a missing quality means a missing ratio.
// bExact: the two strings and nothing after them, as the program writes it.
struct ArchiveParameterStrings {
    std::optional<std::string> quality;
    std::optional<std::string> ratio;
    bool bExact = false;
};

ArchiveParameterStrings ReadParameterStrings(ArchiveByteSource& source);
ArchiveParameterStrings ReadParameterStrings(std::string_view bytes);
