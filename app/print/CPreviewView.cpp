/*
 * Swaps a print preview into the main window and back out. OnFilePrintPreview lets the view
 * prepare the job, then puts the preview in the frame's central place and keeps the former widget
 * hidden; Close reverses the swap, emits closed and schedules the deletion. In between,
 * QPrintPreviewWidget asks for its page through paintRequested and the same view draws it. The
 * one- or two-page choice lives in the caller's CPreviewPages, so it outlasts this widget.
 */
#include "app/print/CPreviewView.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/print/CPreviewPages.h"
#include "app/print/CPrintView.h"
#include "app/print/PagePainter.h"
#include "app/print/PrintDialogs.h"
#include "res/StringTable.h"

CPreviewView* CPreviewView::OnFilePrintPreview(QMainWindow& frame, CPrintView& view, CPrintInfo info,
                                               CPreviewPages& pages, std::function<void()> print)
{
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(info))
        return nullptr;
    // Tested before the frame is touched, so a failure leaves nothing to undo.
    if (!info.m_printer || !info.m_printer->isValid() || !frame.centralWidget()) {
        if (info.m_pDialogs)
            info.m_pDialogs->ShowMessage(LoadString(AFX_IDP_COMMAND_FAILURE), &frame);
        return nullptr;
    }
    auto* preview = new CPreviewView(view, std::move(info), pages);
    preview->m_frame = &frame;
    preview->m_print = std::move(print);
    // The view stays the frame's child while hidden, so it dies with the frame.
    preview->m_chartView = frame.takeCentralWidget();
    preview->m_chartView->setParent(&frame);
    preview->m_chartView->hide();
    // The old widget had to be taken out first, since setCentralWidget deletes the one it
    // replaces. From here the frame owns the preview.
    frame.setCentralWidget(preview);
    return preview;
}

CPreviewView::CPreviewView(CPrintView& view, CPrintInfo info, CPreviewPages& pages, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_info(std::move(info))
    , m_pages(pages)
{
    m_info.m_nNumPreviewPages = m_pages.Count();
    // PreparePagePainter shifts the origin by the unprintable offset itself, so the printer's own
    // origin must be the corner of the paper; otherwise the offset would count twice.
    m_info.m_printer->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_info.m_printer.get(), this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &CPreviewView::OnPaintRequested);
    CreateToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    // Must follow CreateToolBar: it looks up the page-count action with operator[], which would
    // give a null pointer for a missing entry.
    ShowNumPages();
}

CPreviewView::~CPreviewView() = default;

void CPreviewView::CreateToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddAction(AFX_ID_PREVIEW_PRINT, [this] {
        // A local copy, so the call below does not depend on a preview that Close has already
        // scheduled for deletion. Closing first means the frame has its view back before printing
        // starts.
        auto print = m_print;
        Close();
        if (print)
            print();
    });
    AddAction(AFX_ID_PREVIEW_NEXT, [this] { m_preview->setCurrentPage(CurrentPage() + 1); });
    AddAction(AFX_ID_PREVIEW_PREV, [this] { m_preview->setCurrentPage(CurrentPage() - 1); });
    AddAction(AFX_ID_PREVIEW_NUMPAGE, [this] { OnNumPage(); });
    AddAction(AFX_ID_PREVIEW_ZOOMIN, [this] { m_preview->zoomIn(); });
    AddAction(AFX_ID_PREVIEW_ZOOMOUT, [this] { m_preview->zoomOut(); });
    QAction* close = AddAction(AFX_ID_PREVIEW_CLOSE, [this] { Close(); });
    close->setStatusTip(CommandPrompt(AFX_IDS_PREVIEW_CLOSE));
}

QAction* CPreviewView::AddAction(int id, std::function<void()> handler)
{
    QAction* action = m_toolBar->addAction(LoadString(id));
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    m_actions[id] = action;
    return action;
}

QAction* CPreviewView::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

int CPreviewView::CurrentPage() const
{
    return m_preview->currentPage();
}

void CPreviewView::OnNumPage()
{
    // A count of 1 becomes 2, and 2 goes back to 1. m_info gets its own copy of the count, so both
    // must change together.
    m_pages.Switch(m_pages.Count() == 1 ? 2 : 1);
    m_info.m_nNumPreviewPages = m_pages.Count();
    ShowNumPages();
}

// The button names what pressing it gives.
void CPreviewView::ShowNumPages()
{
    const bool two = m_pages.Count() == 2;
    m_preview->setViewMode(two ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    m_actions[AFX_ID_PREVIEW_NUMPAGE]->setText(LoadString(two ? AFX_IDS_ONEPAGE : AFX_IDS_TWOPAGE));
}

void CPreviewView::OnPaintRequested(QPrinter* printer)
{
    QPainter page(printer);
    // One request makes one page: there is no loop and no newPage, so the number is set to 1 on
    // each repaint.
    m_info.m_nCurPage = CPrintInfo::kMinPage;
    const platform::DeviceCaps caps = PreparePagePainter(page, *printer);
    m_view.OnPrint(page, caps, m_info);
}

void CPreviewView::Close()
{
    // m_frame is null for a preview built without OnFilePrintPreview or already closed; there is
    // then no view to give back.
    if (m_frame && m_frame->centralWidget() == this) {
        // Taken out rather than replaced, because setCentralWidget would delete this object while
        // its own method runs.
        m_frame->takeCentralWidget();
        m_frame->setCentralWidget(m_chartView);
        m_chartView->show();
        m_chartView->setFocus();
        // The close button's prompt would otherwise stay: the frame is idle again.
        // Posted, so it comes after the button's own leave.
        QCoreApplication::postEvent(m_frame, new QStatusTipEvent(LoadString(AFX_IDS_IDLEMESSAGE)));
    }
    m_frame = nullptr;
    hide();
    emit closed();
    // Deferred because Close can run inside the handler of one of the toolbar's actions, which are
    // destroyed along with the preview.
    deleteLater();
}
