/*
 * Converts narrow text to and from UTF-16 with iconv. Overloads without a codeset fill in the
 * process's own; QString and u16string sources meet in FromUtf16, and both directions run through
 * Converter::Convert. A Converter lives for one call, so no shift state passes between texts. If
 * iconv_open refuses the codeset, an ASCII loop or Latin-1 stands in.
 */
#include "platform/AnsiText.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/AnsiCodePage.h"

namespace platform {

namespace {

// Owns one iconv descriptor. Callers test ok() before Convert, which does not check it; copying is
// barred because two owners would close m_cd twice.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; where a unit cannot be converted, appends fallback
    // and skips skipBytes (a whole unit of the source) and goes on.
    std::string Convert(const char* in, std::size_t size, const std::string& fallback, std::size_t skipBytes)
    {
        std::string out;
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
            // The output buffer was full: what it held is already in out, so the loop goes on from
            // src with the buffer empty again.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a unit cut short at the end): one default character for it.
            out += fallback;
            // Bounded so that left, which is unsigned, cannot wrap when less than a whole unit
            // remains.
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

private:
    iconv_t m_cd;
};

std::string FromUtf16(const char16_t* data, std::size_t units, const std::string& codeset)
{
    Converter converter(codeset.c_str(), "UTF-16LE");
    if (!converter.ok()) {
        // An encoding iconv does not know: keep what ASCII can say.
        std::string out;
        for (std::size_t i = 0; i < units; ++i)
            out += data[i] < 0x80 ? static_cast<char>(data[i]) : '?';
        return out;
    }
    std::string le;
    le.reserve(units * 2);
    for (std::size_t i = 0; i < units; ++i) {
        // Low byte first on any host, as "UTF-16LE" expects: 0x20AC becomes AC 20.
        le += static_cast<char>(data[i] & 0xFF);
        le += static_cast<char>(data[i] >> 8);
    }
    // Skipping goes by unit, so a character beyond U+FFFF that the codeset lacks costs two '?',
    // one per surrogate.
    return converter.Convert(le.data(), le.size(), "?", 2);
}

}  // namespace

QString AnsiToQString(const std::string& text)
{
    return AnsiToQString(text, ProcessAnsiCodePage().codeset);
}

QString AnsiToQString(const std::string& text, const std::string& codeset)
{
    Converter converter("UTF-16LE", codeset.c_str());
    // Latin-1 maps each byte to the code point of the same value, so no byte is dropped.
    if (!converter.ok())
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const std::string replacement("\xFD\xFF", 2);  // U+FFFD, little-endian
    const std::string utf16 = converter.Convert(text.data(), text.size(), replacement, 1);
    // The size is in bytes, two per QChar; QString copies them before utf16 goes away.
    return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(utf16.size() / 2));
}

std::string QStringToAnsi(const QString& text)
{
    return QStringToAnsi(text, ProcessAnsiCodePage().codeset);
}

std::string QStringToAnsi(const QString& text, const std::string& codeset)
{
    return FromUtf16(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()), codeset);
}

std::string Utf16ToAnsi(const std::u16string& text)
{
    return Utf16ToAnsi(text, ProcessAnsiCodePage().codeset);
}

std::string Utf16ToAnsi(const std::u16string& text, const std::string& codeset)
{
    return FromUtf16(text.data(), text.size(), codeset);
}

}  // namespace platform
