#include "app/CRezonixApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLayout>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CRezonixDoc.h"
#include "app/MaximisedStart.h"
#include "app/WindowBuffer.h"
#include "app/document/QtFileCommandUi.h"
#include "app/print/CPreviewView.h"
#include "app/print/PrintServices.h"
#include "app/print/PrintSetupCommand.h"
#include "app/view/CRezonixView.h"
#include "params/ParameterSaveFailureBox.h"
#include "platform/process/MessageBox.h"
#include "res/StringTable.h"

// QT_LOGGING_RULES="rezonix.start.debug=true" tells how the first picture came
// about and where it lies in the window, in device pixels.
Q_LOGGING_CATEGORY(lcStart, "rezonix.start", QtWarningMsg)

namespace {

// Restoring the maximised window gives this share of the work area, centred.
constexpr int kRestoredSharePercent = 75;

// The commands the chart view answers. While the print preview stands in for
// the view they have no handler, so they are disabled.
constexpr int kViewCommands[] = {ID_FILE_PAGE_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW,
                                 ID_PARAMETERS};

// The view's picture is made anew (New, Open); a preview in its place shows it too.
void InitialUpdate(CRezonixView* view)
{
    if (!view)
        return;
    view->OnInitialUpdate();
    if (CPreviewView* preview = view->PrintPreview())
        preview->PreviewWidget()->updatePreview();
}

void CenterWindow(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize size = area.size() * kRestoredSharePercent / 100;
    window->resize(size);
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace

CRezonixApp::CRezonixApp(QObject* parent) : QObject(parent) {}

CRezonixApp::~CRezonixApp()
{
    ExitInstance();
}

bool CRezonixApp::InitInstance(const QStringList& args)
{
    // OLE, common controls and control containment have no counterpart here.
    m_cmdInfo = CommandLineInfo::Parse(args.mid(1));
    return ProcessShellCommand();
}

void CRezonixApp::ExitInstance()
{
    if (m_bExited)
        return;
    m_bExited = true;
    if (m_pView)
        m_pView->ClosePrintPreview();
    m_pDocTemplate.reset();
    delete m_pMainWnd;
    delete m_pDocument;
    // The box's event loop runs over nothing half-deleted.
    ReportParameterSaveFailure(m_exitSave);
    m_previewPages.WriteAtExit();
}

bool CRezonixApp::ProcessShellCommand()
{
    switch (m_cmdInfo.m_nShellCommand) {
    case CommandLineInfo::AppRegister:
        // Nothing is registered on this platform.
        return false;
    case CommandLineInfo::AppUnregister:
        if (!m_cmdInfo.m_bRunEmbedded) {
            QMessageBox box(QMessageBox::Warning, LoadString(AFX_IDS_APP_TITLE), LoadString(AFX_IDP_UNREG_DONE),
                            QMessageBox::Ok);
            platform::ExecMessageBox(box);
        }
        return false;
    case CommandLineInfo::FileDDE:
        // No shell command ever arrives by DDE here: an ordinary start.
    case CommandLineInfo::FileNew:
    case CommandLineInfo::FileOpen:
        if (!CreateFirstDocument())
            return false;
        ShowMainWindow();
        return true;
    case CommandLineInfo::FilePrint:
    case CommandLineInfo::FilePrintTo:
        // The run ends once the file has printed; the main window is never shown.
        if (CreateFirstDocument())
            PrintFromCommandLine();
        return false;
    }
    return false;
}

// The document, then the frame with its view, hidden; the first picture once
// the frame has its maximised size.
bool CRezonixApp::CreateFirstDocument()
{
    m_pDocument = new CRezonixDoc(this);
    m_pMainWnd = new CMainFrame;
    m_pView = new CRezonixView;
    // The view saves as it goes, inside the frame's destruction: the report waits.
    m_pView->SetSaveFailureReport([this](const ParameterSaveResult& saved) { m_exitSave = saved; });
    m_pMainWnd->SetView(m_pView);
    GivePrintServices();
    m_pDocument->SetFileUi(std::make_unique<QtFileCommandUi>(m_pMainWnd));
    m_pDocTemplate =
        std::make_unique<SingleDocTemplate>(*m_pDocument, m_pMainWnd, [view = m_pView] { InitialUpdate(view); });
    ConnectCommands();

    connect(m_pDocument, &CRezonixDoc::TitleChanged, m_pMainWnd, &CMainFrame::OnUpdateFrameTitle);
    // The first picture waits for the maximised frame, below.
    if (!m_pDocTemplate->OpenDocumentFile(m_cmdInfo.m_strFileName, false)) {
        // Already reported; the window was never shown.
        ExitInstance();
        m_nStartStatus = 1;
        return false;
    }
    return true;
}

void CRezonixApp::SetPrintDialogs(std::unique_ptr<PrintDialogs> dialogs)
{
    m_pPrintDialogs = std::move(dialogs);
    GivePrintServices();
}

void CRezonixApp::GivePrintServices()
{
    if (!m_pView)
        return;
    PrintServices print;
    print.m_pSettings = &m_printerSettings;
    print.m_pPreviewPages = &m_previewPages;
    print.m_pDialogs = m_pPrintDialogs.get();
    print.documentTitle = [doc = m_pDocument] { return doc ? doc->GetTitle() : QString(); };
    if (m_cmdInfo.m_nShellCommand == CommandLineInfo::FilePrintTo)
        print.m_strPrinterName = m_cmdInfo.m_strPrinterName;
    m_pView->SetPrintServices(std::move(print));
}

void CRezonixApp::ShowMainWindow()
{
    CenterWindow(m_pMainWnd);
    auto* start = new MaximisedStart(m_pMainWnd, [frame = m_pMainWnd, view = m_pView](MaximisedStart::How how) {
        if (!view)
            return;
        // The window's first paint follows: its buffer is made whole while the
        // picture is drawn.
        {
            const WindowBufferPrefault buffer(frame);
            // A preview opened before the picture shows it now.
            InitialUpdate(view);
        }
        // After the picture's paint, which is already queued.
        QTimer::singleShot(0, frame.data(), &CMainFrame::SetApplicationIcon);
        const qreal ratio = view->devicePixelRatioF();
        const QPoint at = view->viewport()->mapTo(view->window(), QPoint(0, 0));
        qCDebug(lcStart).nospace() << "first picture "
                                   << MaximisedStart::Name(how) << " "
                                   << view->m_bmpPicture.GetSize().cx << "x" << view->m_bmpPicture.GetSize().cy
                                   << " at " << qRound(at.x() * ratio) << "," << qRound(at.y() * ratio)
                                   << " ratio " << ratio;
    });
    start->Show();
    // While the window manager places the window, unless that is already done.
    QTimer::singleShot(0, m_pView.data(), [view = m_pView] {
        if (!view->HasPicture())
            view->PrepareChart();
    });
}

// "p" and "pt": the hidden frame takes the size it would have maximised, so
// that the picture does too, and the view prints it without a dialog.
void CRezonixApp::PrintFromCommandLine()
{
    m_pMainWnd->resize(m_pMainWnd->screen()->availableGeometry().size());
    if (QLayout* layout = m_pMainWnd->layout())
        layout->activate();
    // A hidden widget holds its resize events back, and the view places its
    // viewport on one.
    QResizeEvent resized(m_pView->size(), m_pView->size());
    QCoreApplication::sendEvent(m_pView, &resized);
    m_pView->OnInitialUpdate();
    if (!m_pView->OnFilePrintDirect())
        m_nStartStatus = 1;
}

// Who answers which command: the view first, then the document, then the application.
void CRezonixApp::ConnectCommands()
{
    const auto route = [this](int id, auto* receiver, auto slot) {
        connect(m_pMainWnd->Action(id), &QAction::triggered, receiver, slot);
    };
    route(ID_FILE_PAGE_SETUP, m_pView.data(), &CRezonixView::OnFilePageSetup);
    route(ID_FILE_PRINT, m_pView.data(), &CRezonixView::OnFilePrint);
    route(ID_FILE_PRINT_DIRECT, m_pView.data(), &CRezonixView::OnFilePrintDirect);
    route(ID_FILE_PRINT_PREVIEW, m_pView.data(), &CRezonixView::OnFilePrintPreview);
    route(ID_PARAMETERS, m_pView.data(), &CRezonixView::OnParameters);
    // After the view's own handler: the preview it opened takes its place.
    route(ID_FILE_PRINT_PREVIEW, this, &CRezonixApp::OnPrintPreviewCommand);

    route(ID_FILE_SAVE, m_pDocument.data(), &CRezonixDoc::OnFileSave);
    route(ID_FILE_SAVE_AS, m_pDocument.data(), &CRezonixDoc::OnFileSaveAs);

    route(ID_FILE_NEW, this, &CRezonixApp::OnFileNew);
    route(ID_FILE_OPEN, this, &CRezonixApp::OnFileOpen);
    route(ID_FILE_PRINT_SETUP, this, &CRezonixApp::OnFilePrintSetup);
    route(ID_APP_EXIT, this, &CRezonixApp::OnAppExit);
    route(ID_APP_ABOUT, this, &CRezonixApp::OnAppAbout);
    // The edit and pane keys reach no handler.
}

void CRezonixApp::OnPrintPreviewCommand()
{
    CPreviewView* preview = m_pView ? m_pView->PrintPreview() : nullptr;
    if (!preview)
        return;
    EnableViewCommands(false);
    connect(preview, &CPreviewView::closed, this, [this] { EnableViewCommands(true); });
}

void CRezonixApp::EnableViewCommands(bool enable)
{
    if (!m_pMainWnd)
        return;
    for (const int id : kViewCommands)
        m_pMainWnd->Action(id)->setEnabled(enable);
}

void CRezonixApp::OnAppAbout()
{
    CAboutDlg aboutDlg(m_pMainWnd);
    aboutDlg.DoModal();
}

void CRezonixApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CRezonixApp::OnEndSession()
{
    // Innermost first; each one's exec() returns as Cancel once we are back in
    // its loop. One that will not go away ends the search.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    OnAppExit();
}

void CRezonixApp::OnCommitData()
{
    // Nobody may be asked here; a failure is reported by the save at the end.
    if (m_pView)
        m_pView->SaveParameters();
}

void CRezonixApp::OnFileNew()
{
    m_pDocTemplate->OpenDocumentFile(QString());
}

void CRezonixApp::OnFileOpen()
{
    if (const auto chosen = m_pDocument->FileUi().ChooseFileToOpen())
        m_pDocTemplate->OpenDocumentFile(*chosen);
}

void CRezonixApp::OnFilePrintSetup()
{
    PrintSetupCommand::Run(m_printerSettings, *m_pPrintDialogs, m_pMainWnd);
}
