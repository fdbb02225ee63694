#include "chart/CRezonixView.h"

#include <cmath>

#include <QPainter>
#include <QScrollBar>

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "chart/ScreenDeviceCaps.h"
#include "params/EditParameters.h"
#include "params/ParameterFile.h"
#include "params/ParameterSaveFailureBox.h"
#include "platform/PaintDeviceSurface.h"

namespace {

// The scroll range the view asks for: scroll bars only below 100 x 100 pixels.
constexpr QSize kScrollTotal(100, 100);

int DevicePixels(int logicalPixels, qreal ratio)
{
    return static_cast<int>(std::lround(logicalPixels * ratio));
}

}  // namespace

CRezonixView::CRezonixView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Every paint copies the whole picture; nothing is scrolled in place.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    OnCreate();
}

CRezonixView::~CRezonixView()
{
    OnDestroy();
}

// The texts come from the file of the last run, or are the defaults.
int CRezonixView::OnCreate()
{
    const ParameterLoadResult loaded = LoadParameterFile(QString::fromLatin1(kParameterFileName));
    m_strQuality = loaded.quality;
    m_strRatio = loaded.ratio;
    return 0;
}

void CRezonixView::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    ReleaseChartPicture(m_dcMem, m_bmpPicture);
    const ParameterSaveResult saved =
        SaveParameterFile(QString::fromLatin1(kParameterFileName), m_strQuality, m_strRatio);
    ReportParameterSaveFailure(saved);
}

void CRezonixView::OnInitialUpdate()
{
    viewport()->update();
    // In device pixels, so that the picture stays sharp on a scaled screen.
    const qreal ratio = PixelRatio();
    const int w = DevicePixels(viewport()->width(), ratio);
    const int h = DevicePixels(viewport()->height(), ratio);
    m_sizePicture = CreateChartPicture(m_dcMem, m_bmpPicture, w, h, ScreenCaps());
    DrawChart();
    SetScrollSizes(kScrollTotal);
}

void CRezonixView::DrawChart()
{
    ::DrawChart(m_dcMem, m_sizePicture, m_strRatio, m_strQuality, m_strLabel);
}

void CRezonixView::OnDraw(platform::Surface& dc)
{
    CopyChartPicture(dc, m_dcMem, m_sizePicture);
}

platform::DeviceCaps CRezonixView::ScreenCaps() const
{
    return ScreenDeviceCaps(screen());
}

void CRezonixView::OnParameters()
{
    if (!EditParameters(m_dlgParams, m_strRatio, m_strQuality))
        return;
    DrawChart();
    viewport()->update();
}

void CRezonixView::OnFilePageSetup() {}

void CRezonixView::OnFilePrint() {}

void CRezonixView::OnFilePrintDirect() {}

void CRezonixView::OnFilePrintPreview() {}

void CRezonixView::paintEvent(QPaintEvent*)
{
    if (!m_dcMem.IsCreated())
        return;
    QPainter painter(viewport());
    // Device pixels on the picture and the window alike: one pixel each.
    const qreal ratio = PixelRatio();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    platform::PaintDeviceSurface dc(painter, ScreenCaps());
    dc.SetViewportOrg(-DevicePixels(horizontalScrollBar()->value(), ratio),
                      -DevicePixels(verticalScrollBar()->value(), ratio));
    OnDraw(dc);
}

// A new size changes the scroll bars and the visible part, never the picture.
void CRezonixView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CRezonixView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CRezonixView::SetScrollSizes(QSize total)
{
    m_totalSize = total;
    UpdateScrollBars();
}

// A page is a tenth of the total, a line a tenth of a page.
void CRezonixView::UpdateScrollBars()
{
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_totalSize.width() - client.width()));
    horizontalScrollBar()->setPageStep(m_totalSize.width() / 10);
    horizontalScrollBar()->setSingleStep(std::max(1, m_totalSize.width() / 100));
    verticalScrollBar()->setRange(0, std::max(0, m_totalSize.height() - client.height()));
    verticalScrollBar()->setPageStep(m_totalSize.height() / 10);
    verticalScrollBar()->setSingleStep(std::max(1, m_totalSize.height() / 100));
}

qreal CRezonixView::PixelRatio() const
{
    return devicePixelRatioF();
}
