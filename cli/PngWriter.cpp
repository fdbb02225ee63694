#include "cli/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

#include <QIODevice>

namespace {

constexpr int kMaxPaletteColours = 256;

// Rows are looked at in blocks of eight pixels: a row of a chart is mostly
// the row above it, and a block the same as the one above needs no look.
constexpr int kBlock = 8;

// Calls look(x, end) for each block of a row that is not the same as the
// block above it (every block of the first row, above nullptr), until it
// returns false; false then.
template <typename Look>
bool ForChangedBlocks(const QRgb* line, const QRgb* above, int width, Look look)
{
    for (int x = 0; x < width; x += kBlock) {
        const int end = std::min(x + kBlock, width);
        if (above && end - x == kBlock && std::memcmp(line + x, above + x, kBlock * sizeof(QRgb)) == 0)
            continue;
        if (!look(x, end))
            return false;
    }
    return true;
}

// Adds the distinct colours of an RGB32 picture's first rows to palette, in
// order of first appearance; false once there are more than kMaxPaletteColours.
// A colour first seen in a row is never in a block the same as the one above.
bool AddColours(std::vector<QRgb>& palette, const QImage& band, int rows)
{
    const int width = band.width();
    const auto add = [&palette](QRgb pixel, QRgb& last) {
        const QRgb colour = pixel | 0xFF000000u;
        if (colour == last)
            return true;
        last = colour;
        if (std::find(palette.begin(), palette.end(), colour) != palette.end())
            return true;
        if (static_cast<int>(palette.size()) == kMaxPaletteColours)
            return false;
        palette.push_back(colour);
        return true;
    };
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(band.constScanLine(y - 1)) : nullptr;
        QRgb last = 0;  // no colour: every colour is opaque
        const bool fits = ForChangedBlocks(line, above, width, [&](int x, int end) {
            for (int i = x; i < end; ++i) {
                if (!add(line[i], last))
                    return false;
            }
            return true;
        });
        if (!fits)
            return false;
    }
    return true;
}

int BitDepthFor(std::size_t colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

void WriteToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
        png_error(png, "write failed");
}

void FlushDevice(png_structp) {}

// Packs one row: palette indices, most significant bits first, or RGB bytes.
// Eight pixels fill whole bytes at every depth, so a block the same as the
// one above keeps the bytes the row above was packed into.
class RowPacker {
public:
    RowPacker(const std::vector<QRgb>& palette, int width)
        : m_palette(palette)
        , m_width(width)
        , m_depth(palette.empty() ? 8 : BitDepthFor(palette.size()))
        , m_pixelBits(palette.empty() ? 24 : m_depth)
        , m_row((static_cast<std::size_t>(width) * m_pixelBits + 7) / 8)
    {
    }

    int Depth() const { return m_depth; }

    // above: the row packed last, or nullptr for the first.
    png_bytep Pack(const QRgb* line, const QRgb* above)
    {
        ForChangedBlocks(line, above, m_width, [&](int x, int end) {
            PackBlock(line, x, end);
            return true;
        });
        return m_row.data();
    }

    png_bytep Last() { return m_row.data(); }

private:
    unsigned IndexOf(QRgb pixel)
    {
        const QRgb colour = pixel | 0xFF000000u;
        if (colour != m_lastColour) {
            m_lastColour = colour;
            m_lastIndex = static_cast<unsigned>(std::find(m_palette.begin(), m_palette.end(), colour)
                                                - m_palette.begin());
        }
        return m_lastIndex;
    }

    void PackBlock(const QRgb* line, int x, int end)
    {
        png_byte* out = m_row.data() + static_cast<std::size_t>(x) * m_pixelBits / 8;
        if (m_palette.empty()) {
            for (int i = x; i < end; ++i) {
                *out++ = static_cast<png_byte>(qRed(line[i]));
                *out++ = static_cast<png_byte>(qGreen(line[i]));
                *out++ = static_cast<png_byte>(qBlue(line[i]));
            }
            return;
        }
        std::uint64_t bits = 0;
        for (int i = x; i < end; ++i)
            bits = (bits << m_depth) | IndexOf(line[i]);
        // A short last block fills its last byte with zeros.
        const int bitCount = (end - x) * m_depth;
        const int bytes = (bitCount + 7) / 8;
        bits <<= bytes * 8 - bitCount;
        for (int b = bytes - 1; b >= 0; --b) {
            out[b] = static_cast<png_byte>(bits);
            bits >>= 8;
        }
    }

    const std::vector<QRgb>& m_palette;
    int m_width;
    int m_depth;
    int m_pixelBits;
    std::vector<png_byte> m_row;
    QRgb m_lastColour = 0;
    unsigned m_lastIndex = ~0u;
};

// libpng reports errors by longjmp, which must not cross C++ frames that own
// anything: whatever allocates is made before, outside this function.
bool Encode(png_structp png, png_infop info, const QImage& image, const std::vector<QRgb>& palette,
            const std::vector<png_color>& entries, RowPacker& packer, png_uint_32 dotsPerMetre, int compressionLevel)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const bool indexed = !palette.empty();
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
                 packer.Depth(), indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    if (dotsPerMetre > 0)
        png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, compressionLevel);
    // Past four colours (a design chart's curves) rows are runs of one colour
    // cut short wherever a curve crosses: run-length matching packs them in
    // two thirds of the time the search takes, into a larger file. The chart
    // of one curve keeps the search, which is faster there as well as smaller.
    if (indexed && packer.Depth() > 2)
        png_set_compression_strategy(png, Z_RLE);
    // Filters buy nothing on palette rows and cost time on every one of them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_write_info(png, info);

    const std::size_t lineBytes = static_cast<std::size_t>(image.width()) * sizeof(QRgb);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        // A row like the one above packs the same.
        if (above && std::memcmp(line, above, lineBytes) == 0)
            png_write_row(png, packer.Last());
        else
            png_write_row(png, packer.Pack(line, above));
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool WritePng(const QImage& picture, QIODevice& device, int dpi, int compressionLevel)
{
    // The chart's pictures are RGB32 already; anything else is made so. Never
    // a copy of a picture still being painted on: Qt would copy its pixels.
    QImage converted;
    if (picture.format() != QImage::Format_RGB32)
        converted = picture.convertToFormat(QImage::Format_RGB32);
    const QImage& image = converted.isNull() ? picture : converted;
    if (image.isNull())
        return false;
    std::vector<QRgb> palette;
    if (!AddColours(palette, image, image.height()))
        palette.clear();
    std::vector<png_color> entries;
    for (const QRgb colour : palette)
        entries.push_back({static_cast<png_byte>(qRed(colour)), static_cast<png_byte>(qGreen(colour)),
                           static_cast<png_byte>(qBlue(colour))});
    RowPacker packer(palette, image.width());

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool written = false;
    if (info) {
        png_set_write_fn(png, &device, WriteToDevice, FlushDevice);
        const auto dotsPerMetre = static_cast<png_uint_32>(dpi > 0 ? (dpi * 10000 + 127) / 254 : 0);
        written = Encode(png, info, image, palette, entries, packer, dotsPerMetre, compressionLevel);
    }
    png_destroy_write_struct(&png, &info);
    return written;
}
