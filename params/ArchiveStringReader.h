#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "params/ArchiveByteSource.h"

// Reads archive strings: a length prefix (1, 3, 7 or 15 bytes, narrow or wide)
// and the content. Wide strings come back converted to the ANSI code page.
// A string that cannot be read whole gives nothing; a length larger than what
// is left in a file is refused before anything is allocated for it.
std::optional<std::string> ReadArchiveString(ArchiveByteSource& source);

// The two parameter strings in file order; each present only if read whole.
// Reading stops at the first fault, so a missing quality means a missing ratio.
struct ArchiveParameterStrings {
    std::optional<std::string> quality;
    std::optional<std::string> ratio;
};

ArchiveParameterStrings ReadParameterStrings(ArchiveByteSource& source);
ArchiveParameterStrings ReadParameterStrings(std::string_view bytes);
