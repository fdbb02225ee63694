#pragma once

#include <string>

#include "cli/ChartExport.h"
#include "model/OperatingMap.h"

// Charts are drawn by a module of their own, loaded only when one is asked
// for: Qt's GUI libraries take longer to load than everything else
// rezonix-plot does, and --summary and --csv need none of them.

struct ChartRequest {
    std::string path;
    ChartFormat format = ChartFormat::Png;
    int width = 0;   // the picture in screen pixels
    int height = 0;
    int dpi = kExportDpi;  // of the screen the PNG's pixels belong to
    ChartContent content;  // the curves swept for every output; no additions: the window's chart
};

// The module's entry for a chart: draws and writes the chart, or sets error to a
// one-line reason. argc and argv must outlive the call (Qt keeps them).
using ChartModuleEntry = bool (*)(int& argc, char** argv, const ChartRequest& request, std::string& error);

// The operating map of requirements (--map), drawn and written the same way.
struct MapRequest {
    std::string path;
    ChartFormat format = ChartFormat::Png;
    int width = 0;
    int height = 0;
    int dpi = kExportDpi;
    OperatingMap map;
};

using MapModuleEntry = bool (*)(int& argc, char** argv, const MapRequest& request, std::string& error);

inline constexpr const char* kChartModuleEntryName = "RezonixPlotExportChart";
inline constexpr const char* kMapModuleEntryName = "RezonixPlotExportMap";
inline constexpr const char* kChartModuleFileName = "rezonix-plot-chart.so";
