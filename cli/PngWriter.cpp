#include "cli/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include <QIODevice>

namespace {

constexpr int kMaxPaletteColours = 256;

// Adds the distinct colours of an RGB32 picture's first rows to palette, in
// order of first appearance; false once there are more than kMaxPaletteColours.
bool AddColours(std::vector<QRgb>& palette, const QImage& band, int rows)
{
    const int width = band.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        // Most rows of a chart repeat the one above.
        if (y > 0 && std::memcmp(line, band.constScanLine(y - 1), rowBytes) == 0)
            continue;
        QRgb last = ~line[0];
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            if (colour == last)
                continue;
            last = colour;
            if (std::find(palette.begin(), palette.end(), colour) != palette.end())
                continue;
            if (static_cast<int>(palette.size()) == kMaxPaletteColours)
                return false;
            palette.push_back(colour);
        }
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
class RowPacker {
public:
    RowPacker(const std::vector<QRgb>& palette, int width)
        : m_palette(palette)
        , m_width(width)
        , m_depth(palette.empty() ? 8 : BitDepthFor(palette.size()))
        , m_row(palette.empty() ? 3 * static_cast<std::size_t>(width)
                                : (static_cast<std::size_t>(width) * m_depth + 7) / 8)
    {
    }

    int Depth() const { return m_depth; }

    png_bytep Pack(const QRgb* line)
    {
        if (m_palette.empty()) {
            for (int x = 0; x < m_width; ++x) {
                m_row[3 * x] = static_cast<png_byte>(qRed(line[x]));
                m_row[3 * x + 1] = static_cast<png_byte>(qGreen(line[x]));
                m_row[3 * x + 2] = static_cast<png_byte>(qBlue(line[x]));
            }
            return m_row.data();
        }
        png_byte* out = m_row.data();
        unsigned packed = 0;
        int filled = 0;
        for (int x = 0; x < m_width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            if (colour != m_lastColour) {
                m_lastColour = colour;
                m_lastIndex = static_cast<unsigned>(std::find(m_palette.begin(), m_palette.end(), colour)
                                                    - m_palette.begin());
            }
            packed = (packed << m_depth) | m_lastIndex;
            filled += m_depth;
            if (filled == 8) {
                *out++ = static_cast<png_byte>(packed);
                packed = 0;
                filled = 0;
            }
        }
        if (filled > 0)
            *out = static_cast<png_byte>(packed << (8 - filled));
        return m_row.data();
    }

    png_bytep Last() { return m_row.data(); }

private:
    const std::vector<QRgb>& m_palette;
    int m_width;
    int m_depth;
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
    // Filters buy nothing on palette rows and cost time on every one of them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_write_info(png, info);

    const std::size_t lineBytes = static_cast<std::size_t>(image.width()) * sizeof(QRgb);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // A row like the one above packs the same.
        if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), lineBytes) == 0)
            png_write_row(png, packer.Last());
        else
            png_write_row(png, packer.Pack(line));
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
