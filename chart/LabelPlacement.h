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

// Of the places round the mark, `clearance` off it, the one inside frame and
// clear of every rectangle in taken that crosses the fewest lines (the
// nearest of those in order: right above, right below, left above, ...);
// failing all, the nearest free place straight above or below those. None
// where the frame has no room left.
std::optional<PlacedLabel> PlaceLabel(platform::Point mark, platform::Size text, int clearance,
                                      const platform::Rect& frame, const std::vector<platform::Rect>& taken,
                                      const std::vector<PlotStroke>& lines);

// Whether two rectangles share more than an edge.
bool Overlap(const platform::Rect& a, const platform::Rect& b);
