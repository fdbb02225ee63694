#pragma once

#include <cstddef>
#include <string>

#include <iconv.h>

namespace platform {

// One iconv conversion between two encodings, such as UTF-16LE and the
// process's ANSI code page. Carries no Qt, so that rezonix-plot can use it.
class CodesetConverter {
public:
    CodesetConverter(const char* to, const char* from);
    ~CodesetConverter();
    CodesetConverter(const CodesetConverter&) = delete;
    CodesetConverter& operator=(const CodesetConverter&) = delete;

    // False for an encoding iconv does not know.
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; where a unit cannot be converted, appends fallback
    // and skips skipBytes (a whole unit of the source) and goes on.
    std::string Convert(const char* in, std::size_t size, const std::string& fallback, std::size_t skipBytes);

private:
    iconv_t m_cd;
};

}  // namespace platform
