#pragma once

#include <string>
#include <vector>

// Two outputs to one place would leave one of them, or a mix of both: the
// chart lost under JSON named .png, a CSV run into a JSON document. Two
// outputs that name one file (by name, or by device and inode through a link
// or another name), or that both write to standard output, are a usage
// error. Character devices (/dev/null, a terminal) take any number of writers.

struct OutputPlace {
    std::string option;  // as given: "--csv", "-o"
    std::string path;    // "-" for standard output
};

// Which two outputs share a place, as a usage error; empty when none do.
std::string SharedDestinationError(const std::vector<OutputPlace>& outputs);
