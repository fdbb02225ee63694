#include "cli/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <png.h>
#include <zlib.h>

#include <QIODevice>

#include "cli/PngChangedBlocks.h"
#include "cli/PngColourMemo.h"
#include "cli/PngStripsDeflate.h"
#include "cli/PngRowPacker.h"

namespace {

constexpr int kMaxPaletteColours = 256;

// Adds the distinct colours of an RGB32 picture's first rows to palette, in
// order of first appearance; false once there are more than kMaxPaletteColours.
// A colour first seen in a row is never in a block the same as the one above.
bool AddColours(std::vector<QRgb>& palette, const QImage& band, int rows)
{
    const int width = band.width();
    PngColourMemo inPalette;
    const auto add = [&palette, &inPalette](QRgb pixel, QRgb& last) {
        const QRgb colour = pixel | 0xFF000000u;
        if (colour == last)
            return true;
        last = colour;
        unsigned index;
        if (inPalette.Find(colour, index))
            return true;
        index = static_cast<unsigned>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
        if (index == palette.size()) {
            if (static_cast<int>(palette.size()) == kMaxPaletteColours)
                return false;
            palette.push_back(colour);
        }
        inPalette.Remember(colour, index);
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

void WriteToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
        png_error(png, "write failed");
}

void FlushDevice(png_structp) {}

// Rows of runs of one colour cut short wherever a curve crosses, as past
// four colours (a design chart's curves): run-length matching packs them in
// two thirds of the time the search takes, into a larger file, and strips
// of rows are deflated on two threads at once. The chart of one curve keeps
// the search, which is faster there as well as smaller, and its one stream.
bool DeflatesInStrips(const PngRowPacker& packer, const std::vector<QRgb>& palette)
{
    return !palette.empty() && packer.Depth() > 2;
}

// libpng reports errors by longjmp, which must not cross C++ frames that own
// anything: whatever allocates is made before, outside this function.
// idat: the rows deflated already, or empty for libpng to deflate them.
bool Encode(png_structp png, png_infop info, const QImage& image, const std::vector<QRgb>& palette,
            const std::vector<png_color>& entries, PngRowPacker& packer, const std::vector<std::uint8_t>& idat,
            png_uint_32 dotsPerMetre, int compressionLevel)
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

    if (!idat.empty()) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat.data(), idat.size());
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return true;
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, packer.PackRow(image, y, 0));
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
    PngRowPacker packer(palette, image.width());
    std::vector<std::uint8_t> idat;
    if (DeflatesInStrips(packer, palette)) {
        idat = DeflateRowsInStrips(image, palette, compressionLevel, Z_RLE);
        if (idat.empty())
            return false;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool written = false;
    if (info) {
        png_set_write_fn(png, &device, WriteToDevice, FlushDevice);
        const auto dotsPerMetre = static_cast<png_uint_32>(dpi > 0 ? (dpi * 10000 + 127) / 254 : 0);
        written = Encode(png, info, image, palette, entries, packer, idat, dotsPerMetre, compressionLevel);
    }
    png_destroy_write_struct(&png, &info);
    return written;
}
