#pragma once

#include <string>
#include <vector>

#include "chart/ResponseModel.h"

// A family's sweeps as one CSV: "g," then a column for each curve under its
// name, one row a sample; each number exactly as one curve's CSV has it.
std::string FamilyCsv(const std::vector<ResponseSweep>& sweeps, const std::vector<std::string>& names);
