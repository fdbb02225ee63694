#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>

#include "cli/PngColourMemo.h"

// Packs rows of an RGB32 picture for PNG: palette indices, most significant
// bits first, or RGB bytes when the palette is empty. Eight pixels fill whole
// bytes at every depth, so a block the same as the one above keeps the bytes
// the row above was packed into. Each row is preceded by its filter byte,
// none, for whoever deflates the rows itself.
class PngRowPacker {
public:
    PngRowPacker(const std::vector<QRgb>& palette, int width);

    int Depth() const { return m_depth; }
    std::size_t RowBytes() const { return m_row.size() - 1; }

    // Row y of an RGB32 picture, whose row y - 1 was packed last unless y is
    // first, the first row of those packed. The packed row, without its
    // filter byte.
    const std::uint8_t* PackRow(const QImage& image, int y, int first);
    // The row packed last with its filter byte in front.
    const std::uint8_t* LastFiltered() const { return m_row.data(); }

private:
    const std::uint8_t* Last() const { return m_row.data() + 1; }
    const std::uint8_t* Pack(const QRgb* line, const QRgb* above);
    unsigned IndexOf(QRgb pixel);
    void PackBlock(const QRgb* line, int x, int end);

    const std::vector<QRgb>& m_palette;
    int m_width;
    int m_depth;
    int m_pixelBits;
    std::vector<std::uint8_t> m_row;
    PngColourMemo m_indices;
    QRgb m_lastColour = 0;
    unsigned m_lastIndex = ~0u;
};

// Bits a pixel for a palette of this many colours: 1, 2, 4 or 8.
int PngBitDepthFor(std::size_t colours);
