#pragma once

#include <cstdint>

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QVector>

#include "platform/gdi/Surface.h"

class QPaintDevice;

namespace platform {

// A surface that draws through QPainter on any paint device: a window, an
// SVG or PDF generator, a printer. Antialiasing stays off.
class PaintDeviceSurface : public Surface {
public:
    // Paints on device from now until End() or destruction.
    PaintDeviceSurface(QPaintDevice* device, const DeviceCaps& caps);
    // Draws with a painter someone else has begun (a widget's paint event);
    // the painter's state is given back at End() or destruction.
    PaintDeviceSurface(QPainter& painter, const DeviceCaps& caps);
    ~PaintDeviceSurface() override;

    // Finishes painting, so that the device can be written out.
    void End();
    bool IsActive() const;

    // The Qt font that texts in the current font are drawn in, at this scale.
    const QFont& TextFont();

    // Lines held back are drawn first, with the pen or font they were made with.
    Pen* SelectObject(Pen* pen) override;
    Font* SelectObject(Font* font) override;
    using Surface::SelectObject;
    int SetMapMode(int mode) override;
    Point SetViewportOrg(int x, int y) override;
    using Surface::SetViewportOrg;
    Point MoveTo(int x, int y) override;
    using Surface::MoveTo;

    bool LineTo(int x, int y) override;
    using Surface::LineTo;
    bool Polyline(const Point* points, int count) override;
    void FillSolidRect(int x, int y, int width, int height, COLORREF color) override;
    bool PatBlt(int x, int y, int width, int height, std::uint32_t rop) override;
    Size GetTextExtent(const std::string& text) override;
    int DrawText(const std::string& text, const Rect& rect, unsigned format) override;
    bool BitBlt(int x, int y, int width, int height, const Surface& source, int xSrc, int ySrc,
                std::uint32_t rop) override;

protected:
    PaintDeviceSurface() = default;
    void BeginOn(QPaintDevice* device);
    void EndPainting();
    // Draws the lines still held back, so that the device's pixels are complete.
    void FlushLines();

private:
    void PreparePainter();
    void ApplyPen();
    void ApplyFont();
    // The text in Qt's form and its width in pixels, measured once: a label is
    // measured and then drawn, and each measuring shapes it anew.
    int MeasuredWidth(const std::string& text, QString& qtext);

    QPainter m_ownPainter;
    QPainter* m_painter = nullptr;
    QPen m_qpen;
    QFont m_qfont;
    bool m_penDirty = true;
    bool m_fontDirty = true;
    QVector<QPoint> m_pendingLine;
    std::string m_measuredText;
    QString m_measuredQText;
    int m_measuredWidth = -1;  // -1: nothing measured in the current font
};

}  // namespace platform
