#pragma once

#include <string>

#include <QString>

#include "platform/text/Utf16Text.h"

// Conversions between narrow texts in the process's ANSI code page and QString
// (Utf16ToAnsi, for texts without Qt, comes with it).
// Bytes the code page cannot read become U+FFFD; characters it lacks become '?',
// its default character.
namespace platform {

QString AnsiToQString(const std::string& text);
QString AnsiToQString(const std::string& text, const std::string& codeset);

std::string QStringToAnsi(const QString& text);
std::string QStringToAnsi(const QString& text, const std::string& codeset);

}  // namespace platform
