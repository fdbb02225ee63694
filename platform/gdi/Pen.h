#pragma once

#include "platform/gdi/GdiConstants.h"

namespace platform {

// A solid pen; its width is in the logical units of whichever surface it is
// selected into, so the same pen is thicker on a finer device.
class Pen {
public:
    Pen() = default;
    Pen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    bool CreatePen(int style, int width, COLORREF color);
    bool DeleteObject();
    bool IsCreated() const { return m_created; }

    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    bool m_created = false;
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = RGB(0, 0, 0);
};

}  // namespace platform
