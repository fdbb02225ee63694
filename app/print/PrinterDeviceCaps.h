#pragma once

#include "platform/gdi/DeviceCaps.h"

class QPageLayout;
class QPrinter;

// What a printer reports of its page, in device dots: the paper, the printable
// area's size and its offset from the paper's top-left corner, and the dots
// per inch.
struct PrinterDeviceCaps {
    int horzRes = 0;          // printable width
    int vertRes = 0;          // printable height
    int physicalWidth = 0;    // paper width
    int physicalHeight = 0;   // paper height
    int physicalOffsetX = 0;  // printable area's left edge
    int physicalOffsetY = 0;  // printable area's top edge
    int logPixelsX = 0;
    int logPixelsY = 0;
    friend bool operator==(const PrinterDeviceCaps&, const PrinterDeviceCaps&) = default;
};

// The printable area is the paper less the device's unprintable (minimum)
// margins, whatever margins the settings carry.
PrinterDeviceCaps ReadPrinterDeviceCaps(const QPageLayout& layout, int resolution);
PrinterDeviceCaps ReadPrinterDeviceCaps(const QPrinter& printer);

// The scale a page surface needs for 0.1 mm per unit at the printer's own
// resolution: a nominal 127 mm over that many dots, exactly.
platform::DeviceCaps PageSurfaceCaps(const PrinterDeviceCaps& printer);
