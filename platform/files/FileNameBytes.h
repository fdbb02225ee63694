#pragma once

#include <string_view>

#include <QByteArray>
#include <QString>

namespace platform {

// A Linux file name is bytes, usually but not always UTF-8. Qt's own
// conversion turns the others into U+FFFD, so two such names become one and
// neither can be opened again. Here each byte that is not part of valid UTF-8
// becomes the lone surrogate U+DC80..U+DCFF and turns back into that byte: any
// name survives the trip through a QString, and a valid one reads as usual.
QString FileNameFromBytes(std::string_view bytes);
QByteArray FileNameToBytes(const QString& name);

// The current folder, as FileNameFromBytes gives it; empty if it has gone.
QString CurrentFolderName();

}  // namespace platform
