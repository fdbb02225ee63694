#pragma once

#include <string>

#include "cli/ChartModule.h"

// Finds the chart module beside the program (a build tree) or where it is
// installed, and loads it. Null, with error set, when it cannot.
ChartModuleEntry LoadChartModule(std::string& error);
// The same module's entry for the operating map.
MapModuleEntry LoadMapModule(std::string& error);
