#pragma once

#include "platform/gdi/GdiConstants.h"

// Blue first, the window's colour for the chart's own curve; then the
// Okabe–Ito colours, which stay apart in print and for colour-blind readers.
inline constexpr platform::COLORREF kCurvePalette[] = {
    platform::RGB(0, 0, 255),     platform::RGB(213, 94, 0),   platform::RGB(0, 158, 115),
    platform::RGB(230, 159, 0),   platform::RGB(204, 121, 167), platform::RGB(86, 180, 233),
    platform::RGB(240, 228, 66),  platform::RGB(0, 114, 178),
};
