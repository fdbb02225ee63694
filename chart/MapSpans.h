#pragma once

#include <optional>

#include "model/OperatingMap.h"

// What the operating map's scales must hold, before they are rounded.

struct MapSpan {
    double lo;
    double hi;  // above lo
};

// Every Vin the map has; a single one gets room to either side.
MapSpan MapVinSpan(const OperatingMap& map);

// The limits the map draws as lines: a given one unless it lies more than
// twice the data's span away from the data, fmax by default only where the
// data reaches it. The others are named at the plot's edge instead, so that
// the scale is the data's.
struct MapLimitLines {
    std::optional<double> fminHz;
    std::optional<double> fmaxHz;
};
MapLimitLines LimitLinesOf(const OperatingMap& map);

// Every frequency of the map in Hz, the limits drawn as lines included, but
// data no further beyond them than half their span, and a little room past
// either end so that no line lies on the frame.
MapSpan MapFrequencySpan(const OperatingMap& map);

// A value the map can draw: none for none, an infinity or NaN.
std::optional<double> FiniteValue(const std::optional<double>& value);
