/*
 * Wraps an iconv descriptor and converts a whole buffer in rounds, replacing what cannot be
 * converted instead of stopping; callers check ok() before Convert, which uses the descriptor
 * untested.
 */
#include "platform/text/CodesetConverter.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {

CodesetConverter::CodesetConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}

CodesetConverter::~CodesetConverter()
{
    if (ok())
        iconv_close(m_cd);
}

std::string CodesetConverter::Convert(const char* in, std::size_t size, const std::string& fallback,
                                      std::size_t skipBytes)
{
    std::string out;
    // Only a first guess at the room: 10 bytes get 56, and on E2BIG the loop goes round again with
    // the buffer free.
    std::vector<char> buffer(4 * size + 16);
    char* src = const_cast<char*>(in);
    std::size_t left = size;
    while (left > 0) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t r = iconv(m_cd, &src, &left, &dst, &room);
        out.append(buffer.data(), dst);
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a unit cut short at the end): one default character for it.
        out += fallback;
        // A cut-off end may be shorter than a unit: 1 byte left with skipBytes 2 skips just 1.
        const std::size_t skip = std::min(left, skipBytes);
        src += skip;
        left -= skip;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state the target keeps.
    char* dst = buffer.data();
    std::size_t room = buffer.size();
    iconv(m_cd, nullptr, nullptr, &dst, &room);
    out.append(buffer.data(), dst);
    return out;
}

}  // namespace platform
