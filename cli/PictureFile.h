#pragma once

#include <functional>
#include <string>

#include "cli/ChartFormat.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

// Draws a picture for width x height pixels of the exporter's screen at dpi
// (of the 96 dpi one for SVG and PDF) and writes it whole to path as PNG, SVG
// or PDF, or nothing at all; error gets a one-line reason. draw is handed an
// MM_ISOTROPIC surface and the picture's size in its logical units (0.1 mm).
// Needs a QGuiApplication (fonts).
using PictureDrawer = std::function<void(platform::Surface& dc, platform::Size sizePicture)>;
bool WritePictureFile(const std::string& path, ChartFormat format, int width, int height, int dpi,
                      const PictureDrawer& draw, std::string& error);
