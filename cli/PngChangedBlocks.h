#pragma once

#include <algorithm>
#include <cstring>

#include <QRgb>

// Rows are looked at in blocks of eight pixels: a row of a chart is mostly
// the row above it, and a block the same as the one above needs no look.
inline constexpr int kPngBlock = 8;

// Calls look(x, end) for each block of a row that is not the same as the
// block above it (every block of the first row, above nullptr), until it
// returns false; false then.
template <typename Look>
bool ForChangedBlocks(const QRgb* line, const QRgb* above, int width, Look look)
{
    for (int x = 0; x < width; x += kPngBlock) {
        const int end = std::min(x + kPngBlock, width);
        if (above && end - x == kPngBlock && std::memcmp(line + x, above + x, kPngBlock * sizeof(QRgb)) == 0)
            continue;
        if (!look(x, end))
            return false;
    }
    return true;
}
