/*
 * Converts file names between bytes and QString, keeping bytes that are not valid UTF-8. Decoding
 * takes one valid sequence at a time and turns a byte that starts none into a lone low surrogate.
 * Encoding looks for those surrogates, puts their bytes back and sends the text between them
 * through toUtf8.
 */
#include "platform/files/FileNameBytes.h"

#include <climits>

#include <unistd.h>

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
std::size_t ValidSequence(std::string_view bytes)
{
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    // Drops the length marker from the first byte: for C3 A9 the mask is 0x7F >> 2 = 0x1F, leaving
    // 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

QString FileNameFromBytes(std::string_view bytes)
{
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const std::size_t length = ValidSequence(bytes);
        if (length == 0) {
            // ASCII never gets here, so the unit is U+DC80 or above. Just one byte is consumed,
            // since a valid sequence may start at the next.
            name += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        name += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
        bytes.remove_prefix(length);
    }
    return name;
}

QByteArray FileNameToBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(name).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // A low surrogate after a high one is half of a real character, as in U+1F480 (D83D DC80),
        // and must not be taken for an escaped byte.
        const bool pairedLow = i > 0 && name.at(i - 1).isHighSurrogate();
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF && !pairedLow) {
            flush(i);
            bytes += static_cast<char>(unit - kEscapeBase);
            runStart = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}

QString CurrentFolderName()
{
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return QString();
    return FileNameFromBytes(folder);
}

}  // namespace platform
