#pragma once

#include <string>

#include "model/ResponseModel.h"

// The summary rezonix-plot prints; numbers are exact (%.17g) and locale-free.
std::string SweepSummary(double k, double Q, const ResponseSweep& sweep);

// Writes one output: "-" to standard output, any other path whole through
// platform::WriteFileWhole or not at all. On failure returns false and sets
// error to a one-line reason.
bool WriteOutput(const std::string& path, const std::string& contents, std::string& error);
