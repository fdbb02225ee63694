#pragma once

#include <string>

#include "chart/ResponseModel.h"

// The texts rezonix-plot writes; numbers are exact (%.17g) and locale-free.
std::string SweepCsv(const ResponseSweep& sweep);
std::string SweepSummary(double k, double Q, const ResponseSweep& sweep);

// Writes the whole of contents under path or nothing at all; "-" is standard
// output. On failure returns false and sets error to a one-line reason.
bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error);
