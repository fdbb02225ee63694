#pragma once

#include <string>

#include "chart/ChartOverlays.h"
#include "cli/ChartFormat.h"
#include "platform/gdi/DeviceCaps.h"

// The exporter's screen is fixed, so a file never depends on the machine:
// 508 x 286 mm with 1920 x 1080 pixels at 96 dpi, scaled for other dpi
// (192 dpi is what a screen at twice the scale reports).
inline constexpr int kExportDpi = 96;
platform::DeviceCaps ExportScreen(int dpi);

// Draws the chart of content for a picture of width x height pixels of that
// screen (of the 96 dpi one for SVG and PDF) and writes it whole to path, or
// nothing at all. Needs a QGuiApplication (fonts).
bool ExportChart(const std::string& path, ChartFormat format, int width, int height, int dpi,
                 const ChartContent& content, std::string& error);
