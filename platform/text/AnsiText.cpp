/*
 * Converts between narrow text and QString by way of UTF-16, taking the process's codeset where
 * the caller names none.
 */
#include "platform/text/AnsiText.h"

#include "platform/text/AnsiCodePage.h"
#include "platform/text/CodesetConverter.h"

namespace platform {

QString AnsiToQString(const std::string& text)
{
    return AnsiToQString(text, ProcessAnsiCodePage().codeset);
}

QString AnsiToQString(const std::string& text, const std::string& codeset)
{
    // Naming the byte order keeps iconv from putting a byte order mark in front.
    CodesetConverter converter("UTF-16LE", codeset.c_str());
    // With a codeset iconv does not know, each byte becomes the character of the same number.
    if (!converter.ok())
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const std::string replacement("\xFD\xFF", 2);  // U+FFFD, little-endian
    const std::string utf16 = converter.Convert(text.data(), text.size(), replacement, 1);
    return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(utf16.size() / 2));
}

std::string QStringToAnsi(const QString& text)
{
    return QStringToAnsi(text, ProcessAnsiCodePage().codeset);
}

std::string QStringToAnsi(const QString& text, const std::string& codeset)
{
    // The view borrows the buffer of text for the length of the call.
    return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())),
                       codeset);
}

}  // namespace platform
