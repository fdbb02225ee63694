#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiConstants.h"

// The one font every chart text is drawn in: 3.5 mm high, semibold Arial.
inline constexpr int kChartFontHeight = 35;

inline void CreateChartFont(platform::Font& font)
{
    font.CreateFontA(kChartFontHeight, 0, 0, 0, platform::FW_SEMIBOLD, false, false, false,
                     platform::DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}
