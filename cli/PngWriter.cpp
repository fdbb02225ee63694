#include "cli/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include <QIODevice>

namespace {

constexpr std::size_t kMaxPaletteColours = 256;

const QRgb* Row(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

bool SameAsRowAbove(const QImage& image, int y)
{
    return y > 0 && std::memcmp(Row(image, y), Row(image, y - 1), static_cast<std::size_t>(image.width()) * 4) == 0;
}

// A chart's row is mostly the row above it: rows are looked at in blocks of
// eight pixels, and a block the same as the one above needs no second look.
// Eight pixels fill whole bytes at every depth, so its packed bytes stay.
constexpr int kBlock = 8;

// Calls look(line, x, end) for each block of row y unlike the block above it.
template <typename Look>
void ForChangedBlocks(const QImage& image, int y, Look look)
{
    if (SameAsRowAbove(image, y))
        return;
    const QRgb* line = Row(image, y);
    const QRgb* above = y > 0 ? Row(image, y - 1) : nullptr;
    for (int x = 0; x < image.width(); x += kBlock) {
        const int end = std::min(x + kBlock, image.width());
        if (above && end - x == kBlock && std::memcmp(line + x, above + x, kBlock * sizeof(QRgb)) == 0)
            continue;
        look(line, x, end);
    }
}

// The picture's distinct colours in order of first appearance; none when
// there are more than a palette holds.
std::vector<QRgb> PaletteOf(const QImage& image)
{
    std::vector<QRgb> palette;
    QRgb last = 0;  // no colour: every colour is opaque
    for (int y = 0; y < image.height() && palette.size() <= kMaxPaletteColours; ++y) {
        ForChangedBlocks(image, y, [&](const QRgb* line, int x, int end) {
            for (; x < end; ++x) {
                const QRgb colour = line[x] | 0xFF000000u;
                if (colour == last)
                    continue;
                last = colour;
                if (std::find(palette.begin(), palette.end(), colour) == palette.end())
                    palette.push_back(colour);
            }
        });
    }
    if (palette.size() > kMaxPaletteColours)
        palette.clear();
    return palette;
}

// Bits a pixel for a palette of this many colours: 1, 2, 4 or 8.
int BitDepthFor(std::size_t colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Packs rows for PNG into one buffer that keeps the row packed last: palette
// indices, most significant bits first, or RGB bytes when the palette is empty.
class RowPacker {
public:
    RowPacker(const std::vector<QRgb>& palette, int width)
        : m_palette(palette)
        , m_depth(palette.empty() ? 8 : BitDepthFor(palette.size()))
        , m_pixelBits(palette.empty() ? 24 : m_depth)
        , m_row((static_cast<std::size_t>(width) * m_pixelBits + 7) / 8)
    {
    }

    int Depth() const { return m_depth; }

    // Row y, after row y - 1.
    png_bytep Pack(const QImage& image, int y)
    {
        ForChangedBlocks(image, y, [this](const QRgb* line, int x, int end) { PackBlock(line, x, end); });
        return m_row.data();
    }

private:
    void PackBlock(const QRgb* line, int x, int end)
    {
        std::uint8_t* out = m_row.data() + static_cast<std::size_t>(x) * m_pixelBits / 8;
        if (m_palette.empty()) {
            for (; x < end; ++x) {
                *out++ = static_cast<std::uint8_t>(qRed(line[x]));
                *out++ = static_cast<std::uint8_t>(qGreen(line[x]));
                *out++ = static_cast<std::uint8_t>(qBlue(line[x]));
            }
            return;
        }
        std::uint64_t bits = 0;
        const int bitCount = (end - x) * m_depth;
        for (; x < end; ++x)
            bits = bits << m_depth | IndexOf(line[x]);
        // A short last block fills its last byte with zeros.
        const int bytes = (bitCount + 7) / 8;
        bits <<= bytes * 8 - bitCount;
        for (int b = bytes - 1; b >= 0; --b, bits >>= 8)
            out[b] = static_cast<std::uint8_t>(bits);
    }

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

    const std::vector<QRgb>& m_palette;
    int m_depth;
    int m_pixelBits;
    std::vector<std::uint8_t> m_row;
    QRgb m_lastColour = 0;
    unsigned m_lastIndex = 0;
};

void WriteToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
        png_error(png, "write failed");
}

void FlushDevice(png_structp) {}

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
    // Filters buy nothing on palette rows and cost time on every one of them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    // Every index comes from the palette: libpng need not look at each again.
    png_set_check_for_invalid_index(png, -1);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, packer.Pack(image, y));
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
    const std::vector<QRgb> palette = PaletteOf(image);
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
