#pragma once

#include <string>

#include "chart/ChartOverlays.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

// Draws the whole chart into a picture of sizePicture logical units (0.1 mm,
// y up) on dc: clears it, draws both scales with their grid and labels, the
// response curve and the peak label. Sets dc's viewport origin so that the
// chart's origin lies 100 units right of the left edge and 50 above the
// bottom. Normalises strRatio and strQuality in place; strLabel keeps the last
// label drawn. Overlays (none for the window) turn it into a design chart.
void DrawChart(platform::Surface& dc, platform::Size sizePicture, std::string& strRatio, std::string& strQuality,
               std::string& strLabel, const ChartOverlays& overlays = {});

// The same chart of content made by the caller (its first curve the chart's
// own): nothing is parsed or swept again. content has a curve at least.
void DrawChart(platform::Surface& dc, platform::Size sizePicture, const ChartContent& content,
               std::string& strLabel);
