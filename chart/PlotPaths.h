#pragma once

#include <vector>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

// Lines on a plot in logical units, kept inside its frame: clipped polylines,
// dashes along them and strokes across them.

struct PlotPoint {
    double x;
    double y;
};

// Clips a to b to box (y up: top > bottom); false when nothing of it is inside.
bool ClipToBox(PlotPoint& a, PlotPoint& b, const platform::Rect& box);

// The pieces of a polyline inside box, in whole units. A polyline of one
// point inside the box, or a piece that rounds to one, is that point twice:
// a dot to draw.
std::vector<std::vector<platform::Point>> ClipPolyline(const std::vector<PlotPoint>& points, const platform::Rect& box);

void DrawPolyline(platform::Surface& dc, const std::vector<platform::Point>& points);
// In dashes `dash` long and `gap` apart, the pattern running on round corners.
void DrawDashed(platform::Surface& dc, const std::vector<platform::Point>& points, int dash, int gap);

struct PlotStroke {
    platform::Point from;
    platform::Point to;
};
// Strokes across a polyline, `spacing` apart along it and reaching `half` to
// either side, clipped to box; one across the middle of a polyline shorter
// than the spacing, and an upright one through a single point.
std::vector<PlotStroke> StrokesAcross(const std::vector<platform::Point>& points, int spacing, int half,
                                      const platform::Rect& box);
// The same on one side only: from the polyline `length` out to its right, seen along it (a
// hatched edge).
std::vector<PlotStroke> StrokesRightOf(const std::vector<platform::Point>& points, int spacing, int length,
                                       const platform::Rect& box);

// A dot of the current pen's width: a line one device pixel long with its round ends, since a
// line of no length is not drawn. It stays inside box.
void DrawDot(platform::Surface& dc, platform::Point at, const platform::Rect& box);

// Whether a line from a to b passes through rect.
bool SegmentMeetsRect(platform::Point a, platform::Point b, const platform::Rect& rect);
