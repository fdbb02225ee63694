#include "cli/PictureFile.h"

#include <cstddef>
#include <new>
#include <string_view>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "cli/ChartExport.h"
#include "cli/MemoryHeadroom.h"
#include "cli/PngWriter.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/MemorySurface.h"
#include "platform/gdi/PaintDeviceSurface.h"
#include "platform/files/WholeFileWriter.h"

using namespace platform;

namespace {

// Vector files are drawn at one device unit per logical unit: 0.1 mm, 254 dpi.
constexpr DeviceCaps kTenthMillimetreDevice{10000, 10000, 1000, 1000};
constexpr int kTenthMillimetreDpi = 254;

// The picture's pixels could not be had: the one failure that names its size.
struct NoRoomForPicture {};

bool DrawVector(QPaintDevice* device, Size sizePicture, const PictureDrawer& draw)
{
    PaintDeviceSurface surface(device, kTenthMillimetreDevice);
    if (!surface.IsActive())
        return false;
    surface.SetMapMode(MM_ISOTROPIC);
    draw(surface, sizePicture);
    surface.End();
    return true;
}

// The whole file in memory: nothing reaches the disk until it is complete.
bool DrawFile(QBuffer& file, ChartFormat format, int width, int height, int dpi, const PictureDrawer& draw)
{
    // The picture the window would hold for a client area of this size; the
    // vector files need only its size, not its pixels, and no dpi.
    MemorySurface dcMem;
    const int screenDpi = format == ChartFormat::Png ? dpi : kExportDpi;
    dcMem.CreateCompatibleDC(ExportScreen(screenDpi));
    dcMem.SetMapMode(MM_ISOTROPIC);
    const Size sizePicture = dcMem.DPtoLP({width, height});

    switch (format) {
    case ChartFormat::Png: {
        Bitmap bmpPicture;
        if (!bmpPicture.CreateCompatibleBitmap(width, height))
            throw NoRoomForPicture{};
        dcMem.SelectObject(&bmpPicture);
        draw(dcMem, sizePicture);
        const bool written = WritePng(bmpPicture.Image(), file, dpi);
        // Before the picture goes, or the surface would take up its stock bitmap again.
        dcMem.DeleteDC();
        return written;
    }
    case ChartFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(kTenthMillimetreDpi);
        generator.setSize(QSize(sizePicture.cx, sizePicture.cy));
        generator.setViewBox(QRect(0, 0, sizePicture.cx, sizePicture.cy));
        generator.setTitle(QStringLiteral("Rezonix"));
        return DrawVector(&generator, sizePicture, draw);
    }
    case ChartFormat::Pdf: {
        QPdfWriter writer(&file);
        writer.setResolution(kTenthMillimetreDpi);
        writer.setPageSize(QPageSize(QSizeF(sizePicture.cx / 10.0, sizePicture.cy / 10.0), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("Rezonix"));
        return DrawVector(&writer, sizePicture, draw);
    }
    }
    return false;
}

}  // namespace

bool WritePictureFile(const std::string& path, ChartFormat format, int width, int height, int dpi,
                      const PictureDrawer& draw, std::string& error)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    try {
        if (!DrawFile(file, format, width, height, dpi, draw)) {
            error = kNoMemoryToDraw;
            return false;
        }
    } catch (const NoRoomForPicture&) {
        error = NoMemoryMessage(width, height);
        return false;
    } catch (const std::bad_alloc&) {
        error = kNoMemoryToDraw;
        return false;
    }
    const QByteArray& bytes = file.data();
    if (const WriteFailure failure =
            WriteFileWhole(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        error = WriteFailureText(path, failure);
        return false;
    }
    return true;
}
