#pragma once

#include <cstdint>

// The drawing constants the chart and the view pass, under their usual names
// and with their usual values.
namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

enum MapMode : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_ISOTROPIC = 7,
};

enum PenStyle : int {
    PS_SOLID = 0,
};

enum FontWeight : int {
    FW_DONTCARE = 0,
    FW_NORMAL = 400,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
};

enum CharSet : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
};

enum RasterOperation : std::uint32_t {
    SRCCOPY = 0x00CC0020,
    PATCOPY = 0x00F00021,
};

enum DrawTextFormat : unsigned {
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
};

}  // namespace platform
