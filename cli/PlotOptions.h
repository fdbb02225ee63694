#pragma once

#include <optional>
#include <string>
#include <vector>

#include "params/ParameterDefaults.h"

struct PlotOptions {
    std::string ratio = kDefaultRatio;
    std::string quality = kDefaultQuality;
    std::optional<std::string> csvPath;  // "-" is standard output
    bool summary = false;
    bool help = false;
};

struct PlotOptionsResult {
    PlotOptions options;
    std::string error;  // empty when the command line was understood
};

PlotOptionsResult ParsePlotOptions(const std::vector<std::string>& args);

std::string PlotUsage();
