#pragma once

#include <string>
#include <vector>

#include "chart/ResponseModel.h"

// Sweeps as one CSV: "g," then a column for each curve under its name, one row
// a sample, every number exact (%.17g) and locale-free. One curve is a family
// of one, its column named "h".
std::string FamilyCsv(const std::vector<ResponseSweep>& sweeps, const std::vector<std::string>& names);
