#pragma once

#include <string>
#include <vector>

#include "model/ExactGain.h"
#include "model/ResponseModel.h"

// Sweeps as one CSV: "g," then a column for each curve under its name, one row
// a sample, every number exact (%.17g) and locale-free. One curve is a family
// of one, its column named "h".
// With exact curves (one for each sweep, on its grid), each curve's column is followed by its exact
// gain, its states and I at switching ("exact", "states", "i_switch", after the curve's name and a
// space in a family), empty where no orbit was found.
std::string FamilyCsv(const std::vector<ResponseSweep>& sweeps, const std::vector<std::string>& names,
                      const std::vector<ExactCurve>& exact = {});
