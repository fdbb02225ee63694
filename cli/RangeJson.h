#pragma once

#include <string>

#include "cli/TankFor.h"
#include "model/OperatingRange.h"
#include "model/Requirements.h"

// The operating range as one JSON document: requirements, tank, corners, headroom, meets, misses.
// Numbers as the shortest text that reads back as the same double, in SI units; null where a value
// does not exist.
std::string RangeJson(const OperatingRange& range);

// The search's answer in the same keys: the tank it found (found_by "search", with the current it
// minimised and whether the optimum lies on a bound of k or Q) and that tank's range, or where none
// meets them tank null, meets false and the obstacles as misses; then FHA's design the same way,
// its corners, meets and misses the exact range's of FHA's tank.
std::string SearchJson(const Requirements& requirements, const SearchedDesigns& designs);
