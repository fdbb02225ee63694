#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/MemorySurface.h"
#include "platform/gdi/Surface.h"

// The off-screen picture the chart is drawn into, shared by the view and the
// exporter.

// (Re)creates the picture for a client area of width x height pixels on a
// screen of the given resolution: releases an earlier one (surface, then
// bitmap), makes dcMem an MM_ISOTROPIC memory surface with a width x height
// bitmap selected, and returns the picture's size in logical units.
platform::Size CreateChartPicture(platform::MemorySurface& dcMem, platform::Bitmap& bmpPicture, int width,
                                  int height, const platform::DeviceCaps& screen);

// Releases the picture: the surface first, then the bitmap.
void ReleaseChartPicture(platform::MemorySurface& dcMem, platform::Bitmap& bmpPicture);

// Copies the whole picture onto target with its top-left corner on the
// target's viewport origin, at 0.1 mm per unit on the target (stretched where
// the target's resolution differs). Sets the target to MM_ISOTROPIC first.
void CopyChartPicture(platform::Surface& target, const platform::MemorySurface& dcMem,
                      platform::Size sizePicture);
