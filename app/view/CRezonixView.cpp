#include "app/view/CRezonixView.h"

#include <cmath>

#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>

#include "app/print/CPreviewView.h"
#include "app/print/CPrintInfo.h"
#include "app/print/PageSetupCommand.h"
#include "app/print/PrintDialogs.h"
#include "app/print/PrintJob.h"

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "app/view/ScreenDeviceCaps.h"
#include "params/EditParameters.h"
#include "params/ParameterSaveFailureBox.h"
#include "platform/gdi/PaintDeviceSurface.h"
#include "res/StringTable.h"

namespace {

// The scroll range the view asks for: scroll bars only below 100 x 100 pixels.
constexpr QSize kScrollTotal(100, 100);

// The picture PrepareChart draws on: small enough to cost little.
constexpr int kPreparedWidth = 480;
constexpr int kPreparedHeight = 255;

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
    const ParameterLoadResult loaded = LoadParameterFile(kParameterFileName, ParameterFileKind::RegularOnly);
    m_strQuality = loaded.quality;
    m_strRatio = loaded.ratio;
    m_bParameterFileDamaged = loaded.bDamaged;
    return 0;
}

void CRezonixView::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    ReleaseChartPicture(m_dcMem, m_bmpPicture);
    const ParameterSaveResult saved = SaveParameters();
    if (m_reportSaveFailure)
        m_reportSaveFailure(saved);
    else
        ReportParameterSaveFailure(saved);
}

ParameterSaveResult CRezonixView::SaveParameters()
{
    const ParameterSaveResult saved =
        SaveParameterFile(kParameterFileName, m_strQuality, m_strRatio, m_bParameterFileDamaged);
    // From now on the file is the program's own: a second save (a checkpoint,
    // then the exit) must not copy it over the kept old bytes.
    if (saved.status == ParameterSaveStatus::Saved)
        m_bParameterFileDamaged = false;
    return saved;
}

void CRezonixView::SetSaveFailureReport(std::function<void(const ParameterSaveResult&)> report)
{
    m_reportSaveFailure = std::move(report);
}

bool CRezonixView::HasPicture() const
{
    return m_dcMem.IsCreated() && m_sizePicture.cx > 0 && m_sizePicture.cy > 0;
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

void CRezonixView::PrepareChart() const
{
    platform::MemorySurface dc;
    platform::Bitmap bitmap;
    const platform::Size size = CreateChartPicture(dc, bitmap, kPreparedWidth, kPreparedHeight, ScreenCaps());
    // The view's own texts stay as they are.
    std::string ratio = m_strRatio, quality = m_strQuality, label;
    ::DrawChart(dc, size, ratio, quality, label);
    ReleaseChartPicture(dc, bitmap);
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
    if (!m_dlgParams)
        m_dlgParams = std::make_unique<CParametrs>();
    if (!EditParameters(*m_dlgParams, m_strRatio, m_strQuality))
        return;
    DrawChart();
    viewport()->update();
}

bool CRezonixView::OnPreparePrinting(CPrintInfo& info)
{
    return PrintJob::DoPreparePrinting(info);
}

void CRezonixView::OnBeginPrinting(QPrinter&, CPrintInfo&) {}

void CRezonixView::OnEndPrinting(QPrinter&, CPrintInfo&) {}

// The page starts as the screen's surface does before OnDraw: MM_TEXT, origin (0, 0).
void CRezonixView::OnPrint(QPainter& page, const platform::DeviceCaps& caps, CPrintInfo&)
{
    platform::PaintDeviceSurface dc(page, caps);
    OnDraw(dc);
}

void CRezonixView::SetPrintServices(PrintServices services)
{
    m_print = std::move(services);
}

CPreviewView* CRezonixView::PrintPreview() const
{
    return m_pPreview;
}

void CRezonixView::ClosePrintPreview()
{
    if (!m_pPreview)
        return;
    CPreviewView* preview = m_pPreview;
    preview->Close();
    // Closing only schedules its deletion, and the event loop may be over.
    delete preview;
}

void CRezonixView::OnFilePageSetup()
{
    if (m_print.m_pSettings)
        PageSetupCommand::Run(*m_print.m_pSettings, window());
}

bool CRezonixView::OnFilePrint()
{
    return RunPrintJob(NewPrintInfo());
}

bool CRezonixView::OnFilePrintDirect()
{
    CPrintInfo info = NewPrintInfo();
    info.m_bDirect = true;
    info.m_strPrinterName = m_print.m_strPrinterName;
    return RunPrintJob(std::move(info));
}

void CRezonixView::OnFilePrintPreview()
{
    auto* frame = qobject_cast<QMainWindow*>(window());
    // A second preview would take the first one's place as "the view".
    if (!m_print.m_pSettings || !m_print.m_pPreviewPages || !frame || m_pPreview)
        return;
    m_pPreview = CPreviewView::OnFilePrintPreview(*frame, *this, NewPrintInfo(), *m_print.m_pPreviewPages,
                                                  [this] { OnFilePrint(); });
    if (m_pPreview)
        connect(m_pPreview, &CPreviewView::closed, this, [this] { m_pPreview = nullptr; });
}

CPrintInfo CRezonixView::NewPrintInfo() const
{
    CPrintInfo info;
    info.m_pSettings = m_print.m_pSettings;
    info.m_pDialogs = m_print.m_pDialogs;
    info.m_pOwner = window();
    return info;
}

bool CRezonixView::RunPrintJob(CPrintInfo info)
{
    if (!m_print.m_pSettings)
        return false;
    // Before the first picture there is nothing to put on the page, and a
    // blank one must not be reported as printed.
    if (!HasPicture()) {
        if (info.m_pDialogs)
            info.m_pDialogs->ShowMessage(LoadString(AFX_IDP_FAILED_TO_START_PRINT), info.m_pOwner);
        return false;
    }
    const QString title = m_print.documentTitle ? m_print.documentTitle() : QString();
    return PrintJob::OnFilePrint(*this, info, title);
}

void CRezonixView::paintEvent(QPaintEvent*)
{
    if (!m_dcMem.IsCreated())
        return;
    QPainter painter(viewport());
    // Device pixels on the picture and the window alike: one pixel each. The
    // window takes the picture's resolution, not that of the screen it is on
    // now, so a window moved to another screen shows the same pixels.
    const qreal ratio = PixelRatio();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    platform::PaintDeviceSurface dc(painter, m_dcMem.Caps());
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
