#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// The zlib stream of a palette picture's rows, each behind its filter byte
// (none), as a PNG's IDAT holds it. The rows are cut into strips, packed and
// deflated on two threads at once, each strip a deflate stream of its own
// that ends on a byte boundary, so that they join into one; the checksum is
// the strips' combined. Empty when zlib had no memory.
std::vector<std::uint8_t> DeflateRowsInStrips(const QImage& image, const std::vector<QRgb>& palette, int level,
                                              int strategy);
