#pragma once

#include <string>

#include "cli/PlotOptions.h"

// Two outputs to one place would leave one of them, or a mix of both: the
// chart lost under JSON named .png, a CSV run into a JSON document. Two
// outputs that name one file (by name, or by device and inode through a link
// or another name), or that both write to standard output (--summary and
// --design always do), are a usage error: this says which, empty when none.
// Character devices (/dev/null, a terminal) take any number of writers.
std::string SharedDestinationError(const PlotOptions& options);
