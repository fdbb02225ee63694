/*
 * Derives a page's measurements in dots from its Qt layout and resolution, and from the resolution
 * the scale for drawing on it. The printer overload only supplies its own layout and resolution to
 * the other one.
 */
#include "app/print/PrinterDeviceCaps.h"

#include <QPageLayout>
#include <QPrinter>

namespace {

// 127 mm is exactly 5 inches: the dots over it are a whole number.
constexpr int kNominalMillimetres = 127;
constexpr int kNominalInches = 5;

}  // namespace

PrinterDeviceCaps ReadPrinterDeviceCaps(const QPageLayout& layout, int resolution)
{
    // Callers see all zeros, resolution included, when the page cannot be measured.
    if (resolution <= 0 || !layout.isValid())
        return {};
    QPageLayout printable = layout;
    // In full-page mode Qt leaves margins out of the paint rectangle, and both rectangles would be
    // the same.
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(layout.minimumMargins());
    const QRect paper = printable.fullRectPixels(resolution);
    const QRect area = printable.paintRectPixels(resolution);

    PrinterDeviceCaps caps;
    caps.horzRes = area.width();
    caps.vertRes = area.height();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = area.left() - paper.left();
    caps.physicalOffsetY = area.top() - paper.top();
    caps.logPixelsX = resolution;
    caps.logPixelsY = resolution;
    return caps;
}

PrinterDeviceCaps ReadPrinterDeviceCaps(const QPrinter& printer)
{
    return ReadPrinterDeviceCaps(printer.pageLayout(), printer.resolution());
}

platform::DeviceCaps PageSurfaceCaps(const PrinterDeviceCaps& printer)
{
    platform::DeviceCaps caps;
    // At 600 dots per inch this is 3000 dots over 127 mm.
    caps.horzRes = printer.logPixelsX * kNominalInches;
    caps.vertRes = printer.logPixelsY * kNominalInches;
    caps.horzSize = kNominalMillimetres;
    caps.vertSize = kNominalMillimetres;
    return caps;
}
