/*
 * Keeps the drawing state and turns logical units into device pixels and back. Both extents are
 * derived on demand from the mapping mode and the caps, and the conversions scale by their ratio.
 * Points keep the sign of that ratio and add the viewport origin, while sizes, pen widths and
 * heights use absolute values. Derived surfaces supply the actual drawing, which Polyline reaches
 * through LineTo.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/MulDiv.h"

namespace platform {

namespace {

// value * numerator / denominator, signs kept, rounded half away from zero and
// held inside int.
int ScaleRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t divisor = denominator;
    const std::int64_t magnitude = std::llabs(product);
    const std::int64_t rounded = RoundedQuotient(magnitude, std::llabs(divisor));
    // The sign is put back after the magnitude is rounded, so halves go outwards on both sides: 5
    // / 2 gives 3 and -5 / 2 gives -3.
    const std::int64_t result = ((product < 0) != (divisor < 0)) ? -rounded : rounded;
    if (result > INT_MAX)
        return INT_MAX;
    if (result < INT_MIN)
        return INT_MIN;
    return static_cast<int>(result);
}

}  // namespace

Font Surface::StockFont()
{
    // The platform's system font: a plain face of a readable size on any device.
    Font font;
    font.CreateFontA(-13, 0, 0, 0, FW_NORMAL, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    return font;
}

Surface::Surface(const DeviceCaps& caps)
{
    ResetState(caps);
}

void Surface::ResetState(const DeviceCaps& caps)
{
    m_caps = caps;
    m_mapMode = MM_TEXT;
    m_viewportOrg = {};
    m_position = {};
    // Selected objects are borrowed: the pointers return to the surface's own stock pair and the
    // caller's objects are left alone.
    m_pen = &m_stockPen;
    m_font = &m_stockFont;
}

int Surface::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES:
        return m_caps.horzRes;
    case VERTRES:
        return m_caps.vertRes;
    case HORZSIZE:
        return m_caps.horzSize;
    case VERTSIZE:
        return m_caps.vertSize;
    default:
        return 0;
    }
}

int Surface::SetMapMode(int mode)
{
    const int previous = m_mapMode;
    if (mode == MM_TEXT || mode == MM_ISOTROPIC)
        m_mapMode = mode;
    return previous;
}

Size Surface::WindowExt() const
{
    // The caps give millimetres, at ten units each: a device 300 mm wide spans 3000 units.
    if (m_mapMode == MM_ISOTROPIC)
        return {10 * m_caps.horzSize, 10 * m_caps.vertSize};
    return {1, 1};
}

Size Surface::ViewportExt() const
{
    // The negative height turns y upwards; the size conversions drop the sign again with abs.
    if (m_mapMode == MM_ISOTROPIC)
        return {m_caps.horzRes, -m_caps.vertRes};
    return {1, 1};
}

Point Surface::SetViewportOrg(int x, int y)
{
    const Point previous = m_viewportOrg;
    m_viewportOrg = {x, y};
    return previous;
}

Size Surface::LPtoDP(Size size) const
{
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    return {MulDiv(size.cx, std::abs(viewport.cx), std::abs(window.cx)),
            MulDiv(size.cy, std::abs(viewport.cy), std::abs(window.cy))};
}

Size Surface::DPtoLP(Size size) const
{
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    return {MulDiv(size.cx, std::abs(window.cx), std::abs(viewport.cx)),
            MulDiv(size.cy, std::abs(window.cy), std::abs(viewport.cy))};
}

bool Surface::Polyline(const Point* points, int count)
{
    if (count < 2)
        return false;
    // Drawing moves the current position, so it is saved here and put back even when a segment
    // fails.
    const Point position = m_position;
    bool drawn = true;
    MoveTo(points[0]);
    // LineTo stands before the &&, so later segments are still drawn after one fails.
    for (int i = 1; i < count; ++i)
        drawn = LineTo(points[i]) && drawn;
    MoveTo(position);
    return drawn;
}

Point Surface::LogicalToDevice(Point point) const
{
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    // The origin is in pixels and is added unscaled: with 1000 pixels over 2500 units and an
    // origin of 20, x = 100 lands on 40 + 20 = 60.
    return {m_viewportOrg.x + ScaleRounded(point.x, viewport.cx, window.cx),
            m_viewportOrg.y + ScaleRounded(point.y, viewport.cy, window.cy)};
}

Rect Surface::DeviceRectOf(int x, int y, int width, int height) const
{
    const Point a = LogicalToDevice(x, y);
    const Point b = LogicalToDevice(x + width, y + height);
    // At 0.4 pixel per unit a width of 3 is 1 pixel this way; subtracting the converted corners
    // would give 2 at x = 1 but 1 at x = 2.
    const Size extent = LPtoDP({std::abs(width), std::abs(height)});
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, left + extent.cx, top + extent.cy};
}

bool Surface::HasSameScale(const Surface& other) const
{
    const auto same = [](int viewport1, int window1, int viewport2, int window2) {
        // Cross-multiplied in 64 bits, the two ratios compare exactly, without division or
        // rounding.
        return static_cast<std::int64_t>(std::abs(viewport1)) * std::abs(window2)
            == static_cast<std::int64_t>(std::abs(viewport2)) * std::abs(window1);
    };
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    const Size otherWindow = other.WindowExt();
    const Size otherViewport = other.ViewportExt();
    return window.cx != 0 && window.cy != 0 && otherWindow.cx != 0 && otherWindow.cy != 0
        && same(viewport.cx, window.cx, otherViewport.cx, otherWindow.cx)
        && same(viewport.cy, window.cy, otherViewport.cy, otherWindow.cy);
}

int Surface::PenWidthToDevice(int logicalWidth) const
{
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    // Widths follow the horizontal scale. A pen of width 0, like the stock one, still comes out 1
    // pixel wide.
    const int width = ScaleRounded(std::abs(logicalWidth), std::abs(viewport.cx), std::abs(window.cx));
    return width < 1 ? 1 : width;
}

int Surface::HeightToDevice(int logicalHeight) const
{
    const Size window = WindowExt();
    const Size viewport = ViewportExt();
    const int height = ScaleRounded(std::abs(logicalHeight), std::abs(viewport.cy), std::abs(window.cy));
    return height < 1 ? 1 : height;
}

Pen* Surface::SelectObject(Pen* pen)
{
    if (!pen || !pen->IsCreated())
        return nullptr;
    Pen* previous = m_pen;
    // The surface keeps the caller's pointer, so the pen must outlive its selection.
    m_pen = pen;
    return previous;
}

Font* Surface::SelectObject(Font* font)
{
    if (!font || !font->IsCreated())
        return nullptr;
    Font* previous = m_font;
    m_font = font;
    return previous;
}

Point Surface::MoveTo(int x, int y)
{
    const Point previous = m_position;
    m_position = {x, y};
    return previous;
}

}  // namespace platform
