#pragma once

#include <string>

#include <QString>

// Conversions between narrow texts in the process's ANSI code page and Unicode.
// Bytes the code page cannot read become U+FFFD; characters it lacks become '?',
// its default character.
namespace platform {

QString AnsiToQString(const std::string& text);
QString AnsiToQString(const std::string& text, const std::string& codeset);

std::string QStringToAnsi(const QString& text);
std::string QStringToAnsi(const QString& text, const std::string& codeset);

// UTF-16 code units, as wide strings are stored in files.
std::string Utf16ToAnsi(const std::u16string& text);
std::string Utf16ToAnsi(const std::u16string& text, const std::string& codeset);

}  // namespace platform
