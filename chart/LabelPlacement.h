#pragma once

#include <optional>
#include <vector>

#include "chart/PlotPaths.h"
#include "platform/gdi/Geometry.h"

// Where a label goes beside the mark it names, on a plot crowded with lines
// and other labels. Rectangles are left, top, right, bottom with y up.

struct PlacedLabel {
    platform::Rect rect;
    bool leader;  // moved off its mark: a line should join the two
};

// A place `clearance` off the mark, inside frame and clear of every
// rectangle in taken: the nearest that crosses none of the lines, looked for
// round the mark (right above, right below, left above, left below, beside,
// over, under) and up to two text heights further above or below; else the
// nearest of those that crosses the fewest; else the nearest free place
// further off. None where the frame has no room left.
std::optional<PlacedLabel> PlaceLabel(platform::Point mark, platform::Size text, int clearance,
                                      const platform::Rect& frame, const std::vector<platform::Rect>& taken,
                                      const std::vector<PlotStroke>& lines);

// Whether two rectangles share more than an edge.
bool Overlap(const platform::Rect& a, const platform::Rect& b);
