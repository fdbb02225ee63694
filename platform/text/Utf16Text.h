#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 code units, as wide strings are stored in files, to a narrow text in
// the process's ANSI code page (or the codeset named). Characters the code page
// lacks become '?', its default character.
std::string Utf16ToAnsi(std::u16string_view text);
std::string Utf16ToAnsi(std::u16string_view text, const std::string& codeset);

}  // namespace platform
