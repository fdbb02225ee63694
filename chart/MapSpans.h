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

// Every frequency of the map in Hz, its limits included, but data no further
// beyond the limits than half their span, and a little room past either end
// so that no line lies on the frame.
MapSpan MapFrequencySpan(const OperatingMap& map);

// A value the map can draw: none for none, an infinity or NaN.
std::optional<double> FiniteValue(const std::optional<double>& value);
