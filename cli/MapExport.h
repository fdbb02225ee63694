#pragma once

#include <string>

#include "cli/ChartFormat.h"
#include "model/OperatingMap.h"

// Draws the operating map for a picture of width x height pixels of the
// exporter's screen at dpi (of the 96 dpi one for SVG and PDF), as the chart
// is drawn for -o, and writes it whole to path, or nothing at all; error gets
// a one-line reason. Needs a QGuiApplication (fonts).
bool ExportOperatingMap(const std::string& path, ChartFormat format, int width, int height, int dpi,
                        const OperatingMap& map, std::string& error);
