#pragma once

#include <QPoint>

#include "model/ResponseModel.h"
#include "platform/gdi/MulDiv.h"

// Units of 0.1 mm from one gain line to the next, half a unit of gain apart,
// on a picture cy units high whose scale is `units` of gain high.
constexpr int ChartStep(int cy, int units)
{
    return ((cy - 100) / 2 / units) / 5 * 5;
}

// The exporter's default picture: 1000 x 500 pixels of the 96 dpi screen,
// 2646 x 1324 units, with the chart's origin on pixel (38, 481).
struct DefaultPictureScale {
    int step;

    static DefaultPictureScale ForUnits(int units) { return {ChartStep(1324, units)}; }

    // The pixel column of x units from the origin.
    static int Column(int x) { return 38 + platform::MulDiv(x, 1920, 5080); }

    // The pixel of a gain at the frequency ratio g.
    QPoint Pixel(double g, double gain) const
    {
        const int y = static_cast<int>(gain * step * 2);
        return {Column(FreqToX(g)), 481 - platform::MulDiv(y, 1080, 2860)};
    }
};
