#pragma once

#include <string>

#include "cli/TankFor.h"
#include "model/Requirements.h"

// The search's answer for a person to read: how the tank was found and whether an optimum lies on a
// bound of the space, the tank's operating range as for a given tank (or, where none meets the
// requirements, what stops every tank), FHA's design and its exact corners in short, and one line
// comparing the two designs' primary RMS current and naming the FHA design's corners that miss.
std::string SearchTable(const Requirements& requirements, const SearchedDesigns& designs);
