/*
 * Packs picture rows into one reused buffer, as palette indices or RGB bytes behind a filter byte.
 * Blocks equal to the row above are skipped and their old bytes kept, so rows must be packed in
 * order.
 */
#include "cli/PngRowPacker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "cli/PngChangedBlocks.h"

int PngBitDepthFor(std::size_t colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

// Keeps a reference to the palette, which must outlive the packer. Ten pixels at 4 bits need 5
// bytes, 6 with the filter byte.
PngRowPacker::PngRowPacker(const std::vector<QRgb>& palette, int width)
    : m_palette(palette)
    , m_width(width)
    , m_depth(palette.empty() ? 8 : PngBitDepthFor(palette.size()))
    , m_pixelBits(palette.empty() ? 24 : m_depth)
    // The filter byte, none, then the row.
    , m_row(1 + (static_cast<std::size_t>(width) * m_pixelBits + 7) / 8)
{
}

const std::uint8_t* PngRowPacker::PackRow(const QImage& image, int y, int first)
{
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The first row has no row above, even if the picture does: the buffer may still hold a row
    // from elsewhere.
    const auto* above = y > first ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
    // A row like the one above packs the same.
    if (above && std::memcmp(line, above, static_cast<std::size_t>(m_width) * sizeof(QRgb)) == 0)
        return Last();
    return Pack(line, above);
}

const std::uint8_t* PngRowPacker::Pack(const QRgb* line, const QRgb* above)
{
    ForChangedBlocks(line, above, m_width, [&](int x, int end) {
        PackBlock(line, x, end);
        return true;
    });
    return Last();
}

unsigned PngRowPacker::IndexOf(QRgb pixel)
{
    // Forcing full alpha means no colour equals the initial m_lastColour of 0, so the first pixel
    // is looked up.
    const QRgb colour = pixel | 0xFF000000u;
    if (colour != m_lastColour) {
        m_lastColour = colour;
        if (!m_indices.Find(colour, m_lastIndex)) {
            m_lastIndex = static_cast<unsigned>(std::find(m_palette.begin(), m_palette.end(), colour)
                                                - m_palette.begin());
            m_indices.Remember(colour, m_lastIndex);
        }
    }
    return m_lastIndex;
}

void PngRowPacker::PackBlock(const QRgb* line, int x, int end)
{
    // x is a multiple of 8, so the division is exact: x = 16 at 2 bits starts at byte 4.
    std::uint8_t* out = m_row.data() + 1 + static_cast<std::size_t>(x) * m_pixelBits / 8;
    if (m_palette.empty()) {
        for (int i = x; i < end; ++i) {
            *out++ = static_cast<std::uint8_t>(qRed(line[i]));
            *out++ = static_cast<std::uint8_t>(qGreen(line[i]));
            *out++ = static_cast<std::uint8_t>(qBlue(line[i]));
        }
        return;
    }
    std::uint64_t bits = 0;
    for (int i = x; i < end; ++i)
        bits = (bits << m_depth) | IndexOf(line[i]);
    // A short last block fills its last byte with zeros.
    const int bitCount = (end - x) * m_depth;
    const int bytes = (bitCount + 7) / 8;
    // Three pixels at 2 bits make 6 bits in one byte, shifted left by 2. The bytes are then
    // written from last to first.
    bits <<= bytes * 8 - bitCount;
    for (int b = bytes - 1; b >= 0; --b) {
        out[b] = static_cast<std::uint8_t>(bits);
        bits >>= 8;
    }
}
