#pragma once

#include "chart/ChartOverlays.h"

// The content a chart of the window's texts shows: each curve read from its
// text, as the window reads it, and swept here. Whoever has the curves
// already (rezonix-plot) hands them over instead.
ChartContent ChartContentOf(double k, double Q, const ChartOverlays& overlays);
