#pragma once

#include <string>

#include "model/OperatingRange.h"

// The operating range as one JSON document: requirements, tank, corners, headroom, meets, misses.
// Numbers as the shortest text that reads back as the same double, in SI units; null where a value
// does not exist.
std::string RangeJson(const OperatingRange& range);
