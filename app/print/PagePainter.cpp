#include "app/print/PagePainter.h"

#include <QPainter>
#include <QPrinter>

#include "app/print/PrinterDeviceCaps.h"

platform::DeviceCaps PreparePagePainter(QPainter& page, const QPrinter& printer)
{
    const PrinterDeviceCaps caps = ReadPrinterDeviceCaps(printer);
    page.resetTransform();
    page.setClipping(false);
    // Without this Qt writes the picture into a PDF as JPEG.
    page.setRenderHint(QPainter::LosslessImageRendering, true);
    page.translate(caps.physicalOffsetX, caps.physicalOffsetY);
    page.setClipRect(0, 0, caps.horzRes, caps.vertRes);
    return PageSurfaceCaps(caps);
}
