#pragma once

#include <optional>
#include <string>

#include "model/OperatingRange.h"

// The operating range for a person to read: the tank and its loads, a row per corner, the headroom,
// and a verdict naming every requirement the tank misses and by how much.
std::string RangeTable(const OperatingRange& range);

// One miss as a line naming its corner by its JSON name: "vin_max_light: fs 155 kHz above fmax
// 150 kHz". The table's verdict and the JSON's misses are these lines.
std::string MissText(const OperatingRange& range, const RangeMiss& miss);

// A corner's ZVS as the tables write it: yes, no, undecided, or "-" without an operating point.
std::string ZvsText(const std::optional<Zvs>& zvs);
