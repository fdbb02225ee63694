#include "platform/gdi/PaintDeviceSurface.h"

#include <cstdint>
#include <cstdlib>

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>

#include "platform/text/AnsiText.h"

namespace platform {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The faces the chart asks for, by the metric-compatible faces Linux has.
QString FaceFamily(const std::string& face)
{
    if (face.empty() || face == "Arial")
        return QStringLiteral("Liberation Sans");
    return AnsiToQString(face);
}

// The rectangle spanned by two device corners, whichever way round they are.
QRect DeviceRect(Point a, Point b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return QRect(left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top);
}

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A logical rectangle in device pixels, anchored on its top-left pixel. A
// picture's own logical size stands for all of its pixels: converted back and
// forth it may be a pixel off where one unit is more than one pixel.
QRect PictureDeviceRect(const Surface& surface, const QImage* picture, int x, int y, int width, int height)
{
    QRect rect = ToQRect(surface.DeviceRectOf(x, y, width, height));
    if (picture && surface.DPtoLP({picture->width(), picture->height()}) == Size{std::abs(width), std::abs(height)})
        rect.setSize(picture->size());
    return rect;
}

}  // namespace

PaintDeviceSurface::PaintDeviceSurface(QPaintDevice* device, const DeviceCaps& caps)
    : Surface(caps)
{
    BeginOn(device);
}

PaintDeviceSurface::PaintDeviceSurface(QPainter& painter, const DeviceCaps& caps)
    : Surface(caps)
{
    m_painter = &painter;
    m_painter->save();
    PreparePainter();
}

PaintDeviceSurface::~PaintDeviceSurface()
{
    EndPainting();
}

void PaintDeviceSurface::End()
{
    EndPainting();
}

bool PaintDeviceSurface::IsActive() const
{
    return m_painter && m_painter->isActive();
}

void PaintDeviceSurface::BeginOn(QPaintDevice* device)
{
    EndPainting();
    if (!device || !m_ownPainter.begin(device))
        return;
    m_painter = &m_ownPainter;
    PreparePainter();
}

void PaintDeviceSurface::PreparePainter()
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->setBrush(Qt::NoBrush);
    m_penDirty = true;
    m_fontDirty = true;
}

void PaintDeviceSurface::EndPainting()
{
    if (!m_painter)
        return;
    FlushLines();
    if (m_painter == &m_ownPainter)
        m_ownPainter.end();
    else
        m_painter->restore();
    m_painter = nullptr;
}

// The lines held back were drawn with the pen current until now.
Pen* PaintDeviceSurface::SelectObject(Pen* pen)
{
    FlushLines();
    Pen* previous = Surface::SelectObject(pen);
    if (previous)
        m_penDirty = true;
    return previous;
}

Font* PaintDeviceSurface::SelectObject(Font* font)
{
    FlushLines();
    Font* previous = Surface::SelectObject(font);
    if (previous)
        m_fontDirty = true;
    return previous;
}

int PaintDeviceSurface::SetMapMode(int mode)
{
    FlushLines();
    const int previous = Surface::SetMapMode(mode);
    m_penDirty = true;
    m_fontDirty = true;
    return previous;
}

Point PaintDeviceSurface::SetViewportOrg(int x, int y)
{
    FlushLines();
    return Surface::SetViewportOrg(x, y);
}

Point PaintDeviceSurface::MoveTo(int x, int y)
{
    FlushLines();
    return Surface::MoveTo(x, y);
}

void PaintDeviceSurface::ApplyPen()
{
    if (!m_penDirty)
        return;
    m_penDirty = false;
    const Pen& pen = *GetCurrentPen();
    const int width = PenWidthToDevice(pen.Width());
    QPen qpen(ToQColor(pen.Color()), width, Qt::SolidLine);
    // One-pixel lines leave out their last pixel; wider ones have round ends.
    if (width == 1) {
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setJoinStyle(Qt::MiterJoin);
    } else {
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    m_qpen = qpen;
}

void PaintDeviceSurface::ApplyFont()
{
    if (!m_fontDirty)
        return;
    m_fontDirty = false;
    m_measuredWidth = -1;
    const LogFont& logFont = GetCurrentFont()->Attributes();
    QFont font(FaceFamily(logFont.faceName));
    font.setWeight(static_cast<QFont::Weight>(logFont.weight > 0 ? std::clamp(logFont.weight, 1, 1000) : 400));
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    // Said outright: left to the defaults, hinting goes off whenever the
    // screen is scaled, and the same chart would get other glyphs.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    if (logFont.height > 0) {
        // A positive height asks for the cell: the largest size whose ascent
        // plus descent still fits.
        const int cell = HeightToDevice(logFont.height);
        int pixelSize = cell;
        for (; pixelSize > 1; --pixelSize) {
            font.setPixelSize(pixelSize);
            const QFontMetrics metrics(font, device);
            if (metrics.ascent() + metrics.descent() <= cell)
                break;
        }
        font.setPixelSize(pixelSize);
    } else {
        font.setPixelSize(HeightToDevice(logFont.height == 0 ? 13 : -logFont.height));
    }
    m_qfont = font;
}

const QFont& PaintDeviceSurface::TextFont()
{
    ApplyFont();
    return m_qfont;
}

bool PaintDeviceSurface::LineTo(int x, int y)
{
    const Point from = LogicalToDevice(GetCurrentPosition());
    const Point to = LogicalToDevice(x, y);
    Surface::MoveTo(x, y);
    if (!m_painter)
        return false;
    // Consecutive lines go out as one polyline: the curve is thousands of them.
    if (m_pendingLine.isEmpty())
        m_pendingLine.append(QPoint(from.x, from.y));
    m_pendingLine.append(QPoint(to.x, to.y));
    return true;
}

bool PaintDeviceSurface::Polyline(const Point* points, int count)
{
    FlushLines();
    if (!m_painter || count < 2)
        return false;
    // The thousands of samples of a curve cover some hundreds of pixels. A
    // point on the pixel of the one before it adds nothing, and neither does
    // one inside a straight run of single-pixel steps: the run's ends alone
    // give the same pixels.
    QPoint runStep;  // of the run the last point ends; null: none
    for (int i = 0; i < count; ++i) {
        const Point device = LogicalToDevice(points[i]);
        const QPoint point(device.x, device.y);
        if (m_pendingLine.isEmpty()) {
            m_pendingLine.append(point);
            continue;
        }
        const QPoint step = point - m_pendingLine.constLast();
        if (step.isNull())
            continue;
        if (step == runStep) {
            m_pendingLine.last() = point;
            continue;
        }
        m_pendingLine.append(point);
        runStep = std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1 ? step : QPoint();
    }
    // All on one pixel: no line, as none of zero length is drawn.
    if (m_pendingLine.size() < 2)
        m_pendingLine.clear();
    FlushLines();
    return true;
}

void PaintDeviceSurface::FlushLines()
{
    if (m_pendingLine.isEmpty())
        return;
    if (m_painter) {
        ApplyPen();
        m_painter->setPen(m_qpen);
        m_painter->drawPolyline(m_pendingLine.constData(), static_cast<int>(m_pendingLine.size()));
    }
    m_pendingLine.clear();
}

void PaintDeviceSurface::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    FlushLines();
    if (m_painter)
        m_painter->fillRect(ToQRect(DeviceRectOf(x, y, width, height)), ToQColor(color));
}

bool PaintDeviceSurface::PatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    FlushLines();
    if (!m_painter || rop != PATCOPY)
        return false;
    m_painter->fillRect(PictureDeviceRect(*this, SelectedImage(), x, y, width, height), kWhite);
    return true;
}

int PaintDeviceSurface::MeasuredWidth(const std::string& text, QString& qtext)
{
    ApplyFont();
    if (m_measuredWidth < 0 || text != m_measuredText) {
        m_measuredQText = AnsiToQString(text);
        m_measuredWidth = QFontMetrics(m_qfont, m_painter ? m_painter->device() : nullptr)
                              .horizontalAdvance(m_measuredQText);
        m_measuredText = text;
    }
    qtext = m_measuredQText;
    return m_measuredWidth;
}

Size PaintDeviceSurface::GetTextExtent(const std::string& text)
{
    QString qtext;
    const int width = MeasuredWidth(text, qtext);
    const QFontMetrics metrics(m_qfont, m_painter ? m_painter->device() : nullptr);
    return DPtoLP({width, metrics.ascent() + metrics.descent()});
}

int PaintDeviceSurface::DrawText(const std::string& text, const Rect& rect, unsigned format)
{
    FlushLines();
    if (!m_painter)
        return 0;
    QString qtext;
    const int textWidth = MeasuredWidth(text, qtext);
    const QFontMetrics metrics(m_qfont, m_painter->device());
    const int cell = metrics.ascent() + metrics.descent();
    const QRect clip = DeviceRect(LogicalToDevice(rect.left, rect.top), LogicalToDevice(rect.right, rect.bottom));
    const int left = (format & DT_CENTER) ? clip.left() + (clip.width() - textWidth) / 2 : clip.left();
    const QRect box(left, clip.top(), textWidth, cell);

    // Opaque: the text's own box is white under black glyphs, and nothing
    // leaves the rectangle.
    m_painter->save();
    m_painter->setClipRect(clip);
    m_painter->fillRect(box.intersected(clip), kWhite);
    m_painter->setFont(m_qfont);
    m_painter->setPen(kBlack);
    m_painter->drawText(QPoint(left, clip.top() + metrics.ascent()), qtext);
    m_painter->restore();
    return DPtoLP({0, cell}).cy;
}

bool PaintDeviceSurface::BitBlt(int x, int y, int width, int height, const Surface& source, int xSrc, int ySrc,
                                std::uint32_t rop)
{
    FlushLines();
    const QImage* image = source.SelectedImage();
    if (!m_painter || !image || rop != SRCCOPY || width == 0 || height == 0)
        return false;
    const bool mirrored = (source.GetMapMode() == MM_TEXT) != (GetMapMode() == MM_TEXT);
    if (HasSameScale(source) && !mirrored) {
        // The same pixels on both sides: copied one for one, never resampled.
        const QRect from = PictureDeviceRect(source, image, xSrc, ySrc, width, height);
        const QRect to = ToQRect(DeviceRectOf(x, y, width, height));
        if (from.isEmpty())
            return false;
        m_painter->drawImage(to.topLeft(), *image, from);
        return true;
    }
    const Point s0 = source.LogicalToDevice(xSrc, ySrc);
    const Point s1 = source.LogicalToDevice(xSrc + width, ySrc + height);
    const Point d0 = LogicalToDevice(x, y);
    const Point d1 = LogicalToDevice(x + width, y + height);
    const QRect from = DeviceRect(s0, s1);
    const QRect to = DeviceRect(d0, d1);
    if (from.isEmpty() || to.isEmpty())
        return false;
    // Corner goes to corresponding corner: a rectangle turned round on one
    // side only is mirrored.
    const bool mirrorX = (s1.x < s0.x) != (d1.x < d0.x);
    const bool mirrorY = (s1.y < s0.y) != (d1.y < d0.y);
    if (mirrorX || mirrorY) {
        const QImage part = image->copy(from).mirrored(mirrorX, mirrorY);
        m_painter->drawImage(to, part);
    } else if (from.size() == to.size()) {
        m_painter->drawImage(to.topLeft(), *image, from);
    } else {
        m_painter->drawImage(to, *image, from);
    }
    return true;
}

}  // namespace platform
