#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Pen.h"

class QImage;

namespace platform {

// A drawing surface with the arithmetic the chart relies on: mapping modes,
// viewport origin, logical <-> device conversions, the current pen, font and
// position. The drawing itself is left to derived surfaces (a QPainter one,
// or a recording one in tests). Texts are narrow strings in the ANSI code page.
class Surface {
public:
    Surface() = default;
    explicit Surface(const DeviceCaps& caps);
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int GetDeviceCaps(int index) const;
    const DeviceCaps& Caps() const { return m_caps; }

    // MM_TEXT: one logical unit per pixel, y down. MM_ISOTROPIC as it is right
    // after being set: 0.1 mm per unit, y up. Returns the previous mode.
    virtual int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }

    virtual Point SetViewportOrg(int x, int y);
    Point SetViewportOrg(Point origin) { return SetViewportOrg(origin.x, origin.y); }
    Point GetViewportOrg() const { return m_viewportOrg; }

    // Extents only: absolute scale, rounded half away from zero; no origin, no sign.
    virtual Size LPtoDP(Size size) const;
    virtual Size DPtoLP(Size size) const;
    // A logical point to its device pixel, origin and sign included.
    Point LogicalToDevice(Point point) const;
    Point LogicalToDevice(int x, int y) const { return LogicalToDevice(Point{x, y}); }
    // The device pixels a logical rectangle (a corner, a width and a height of
    // either sign) covers, as left, top, right, bottom with top < bottom: the
    // corner nearest the device origin is converted as a point and the size as
    // an extent. One rounding per axis, so a rectangle converted from w device
    // pixels is w pixels again on a device of its scale, wherever it lies.
    Rect DeviceRectOf(int x, int y, int width, int height) const;
    // True when other converts extents to device pixels as this surface does.
    bool HasSameScale(const Surface& other) const;
    // A pen or font height in logical units to device pixels (at least 1).
    int PenWidthToDevice(int logicalWidth) const;
    int HeightToDevice(int logicalHeight) const;

    // Each returns the object it replaced; an object never created changes
    // nothing and gives nullptr.
    virtual Pen* SelectObject(Pen* pen);
    virtual Font* SelectObject(Font* font);
    Pen* GetCurrentPen() const { return m_pen; }
    Font* GetCurrentFont() const { return m_font; }

    virtual Point MoveTo(int x, int y);
    Point MoveTo(Point point) { return MoveTo(point.x, point.y); }
    Point GetCurrentPosition() const { return m_position; }

    // Draws with the current pen from the current position, which moves to (x, y).
    virtual bool LineTo(int x, int y) = 0;
    bool LineTo(Point point) { return LineTo(point.x, point.y); }
    // Lines with the current pen through count points in turn; the current
    // position stays where it was.
    virtual bool Polyline(const Point* points, int count);
    // Fills a rectangle (a corner, a width and a height of either sign) with one colour.
    virtual void FillSolidRect(int x, int y, int width, int height, COLORREF color) = 0;
    // Fills with the surface's brush, which is always white.
    virtual bool PatBlt(int x, int y, int width, int height, std::uint32_t rop) = 0;
    // Width and cell height of text in the current font, in logical units.
    virtual Size GetTextExtent(const std::string& text) = 0;
    // DT_CENTER: centred, top-aligned, opaque black on white, clipped to rect.
    // Returns the text's height in logical units.
    virtual int DrawText(const std::string& text, const Rect& rect, unsigned format) = 0;
    // Copies a rectangle of source's picture; stretched where the scales differ.
    virtual bool BitBlt(int x, int y, int width, int height, const Surface& source, int xSrc, int ySrc,
                        std::uint32_t rop) = 0;

    // The pixels a BitBlt copies from, when this surface holds a picture.
    virtual const QImage* SelectedImage() const { return nullptr; }

protected:
    static Font StockFont();
    // Back to the state of a freshly created surface on a device of these caps.
    void ResetState(const DeviceCaps& caps);
    Size WindowExt() const;
    Size ViewportExt() const;

private:
    DeviceCaps m_caps;
    int m_mapMode = MM_TEXT;
    Point m_viewportOrg;
    Point m_position;
    Pen m_stockPen{PS_SOLID, 0, RGB(0, 0, 0)};
    Font m_stockFont = StockFont();
    Pen* m_pen = &m_stockPen;
    Font* m_font = &m_stockFont;
};

}  // namespace platform
