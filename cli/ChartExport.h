#pragma once

#include <optional>
#include <string>

#include "platform/DeviceCaps.h"

enum class ChartFormat { Png, Svg, Pdf };

// By the file name's extension, in any letter case; none for any other.
std::optional<ChartFormat> ChartFormatFromPath(const std::string& path);

// The exporter's screen is fixed, so a file never depends on the machine:
// 1920 x 1080 pixels reporting 508 x 286 mm (96 dpi).
inline constexpr platform::DeviceCaps kExportScreen{1920, 1080, 508, 286};

// Draws the chart for a picture of width x height screen pixels and writes it
// whole to path, or nothing at all. Needs a QGuiApplication (fonts).
// Normalises ratio and quality in place, as the chart does.
bool ExportChart(const std::string& path, ChartFormat format, int width, int height, std::string& ratio,
                 std::string& quality, std::string& error);
