#include "app/print/PrintJob.h"

#include <cups/ipp.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QWidget>

#include "app/print/CPrintInfo.h"
#include "app/print/CPrintView.h"
#include "app/print/CPrinterSettings.h"
#include "app/print/PagePainter.h"
#include "app/print/PrintDialogs.h"
#include "app/print/PrintQueue.h"
#include "res/StringTable.h"

namespace {

// The main window is disabled for the whole job, as a modal dialog would.
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget* owner)
        : m_window(owner ? owner->window() : nullptr)
    {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~DisabledWindow()
    {
        if (m_window)
            m_window->setEnabled(true);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    QWidget* m_window;
};

// The dialog's range, where 0 means "all pages".
void TakePageRange(const QPrinter& printer, CPrintInfo& info)
{
    info.m_nFromPage = CPrintInfo::kMinPage;
    info.m_nToPage = CPrintInfo::kMaxPage;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.m_nFromPage = printer.fromPage();
        info.m_nToPage = std::max(printer.fromPage(), printer.toPage());
    }
}

bool AskForPrinter(CPrintInfo& info, QPrinter& printer)
{
    if (!info.m_pDialogs->ExecPrintDialog(printer, info.m_pOwner))
        return false;
    info.m_pSettings->Replace(printer);
    return true;
}

// The view declares no page count, so the loop goes on only for page 1.
bool ContinuePrinting(const CPrintInfo& info)
{
    return info.m_nCurPage == CPrintInfo::kMinPage;
}

// Whether the printer's queue takes the job now; a file always does.
bool QueueTakesJobs(const QPrinter& printer)
{
    return printer.outputFormat() != QPrinter::NativeFormat ||
           PrintQueue::Ask(printer.printerName()) == PrintQueue::Status::Accepting;
}

// QPrinter::abort() does nothing for CUPS and the job goes out at end() all
// the same: a cancelled job goes out held, to be cancelled at once.
void HoldJob(QPrinter& printer)
{
    static const QString kHold = QStringLiteral("job-hold-until");
    QStringList options = CPrinterSettings::CupsOptions(printer);
    const qsizetype at = options.indexOf(kHold);
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size())
        options[at + 1] = QStringLiteral("indefinite");
    else
        options << kHold << QStringLiteral("indefinite");
    CPrinterSettings::SetCupsOptions(printer, options);
}

// Only the job this print handed over, and only while it is held as we sent
// it: the user's own held jobs of the same title are none of ours.
void DropCancelledJob(const QPrinter& printer, int mark)
{
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        QFile::remove(printer.outputFileName());
        return;
    }
    const PrintQueue::Job job = PrintQueue::FindJob(printer.printerName(), printer.docName(), mark);
    if (job.state == IPP_JSTATE_HELD)
        PrintQueue::CancelJob(printer.printerName(), job.id);
}

// Whether the scheduler took the job this print handed over.
bool JobTaken(const QPrinter& printer, int mark)
{
    return printer.outputFormat() != QPrinter::NativeFormat
        || PrintQueue::FindJob(printer.printerName(), printer.docName(), mark).id > 0;
}

}  // namespace

bool PrintJob::DoPreparePrinting(CPrintInfo& info)
{
    info.m_nFromPage = CPrintInfo::kMinPage;
    info.m_nToPage = CPrintInfo::kMaxPage;
    if (info.m_bPreview || info.m_bDirect) {
        if (!info.m_printer) {
            if (const QPrinter* current = info.m_pSettings->GetPrinterDeviceDefaults()) {
                // Empty when the queue has gone since: the command ends.
                info.m_printer = CPrinterSettings::Copy(*current);
            } else {
                // No printer at all: let the user choose one (or a file). The
                // pages stay 1 to 65535 whatever range was typed there.
                auto chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
                if (!AskForPrinter(info, *chosen))
                    return false;
                info.m_printer = std::move(chosen);
            }
        }
    } else {
        const QPrinter* current = info.m_pSettings->GetPrinterDeviceDefaults();
        info.m_printer = current ? CPrinterSettings::Copy(*current) : nullptr;
        // A queue that has gone leaves the dialog on the default printer.
        if (!info.m_printer)
            info.m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!AskForPrinter(info, *info.m_printer)) {
            info.m_printer.reset();
            return false;
        }
        TakePageRange(*info.m_printer, info);
    }
    return info.m_printer != nullptr;
}

bool PrintJob::OnFilePrint(CPrintView& view, CPrintInfo& info, const QString& documentTitle)
{
    if (info.m_bDirect && info.m_strPrinterName) {
        info.m_printer = CPrinterSettings::CreateNamedPrinter(*info.m_strPrinterName);
        if (!info.m_printer) {
            info.m_pDialogs->ShowMessage(LoadString(AFX_IDP_FAILED_TO_START_PRINT), info.m_pOwner);
            return false;
        }
    }
    if (!view.OnPreparePrinting(info) || !info.m_printer)
        return false;
    QPrinter& printer = *info.m_printer;

    // Qt's Print dialog asks for the file itself.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString file = info.m_pDialogs->AskOutputFile(printer.outputFileName(), info.m_pOwner);
        if (file.isEmpty())
            return false;
        printer.setOutputFileName(file);
    }

    printer.setDocName(documentTitle);
    // The page is drawn from the printable area's corner, whatever margins the settings carry.
    printer.setFullPage(true);
    view.OnBeginPrinting(printer, info);

    bool printed = false;
    {
        DisabledWindow disabled(info.m_pOwner);
        QProgressDialog progress(info.m_pOwner);
        progress.setRange(0, 0);
        progress.setLabelText(documentTitle + QLatin1Char('\n') + printer.printerName());
        progress.setMinimumDuration(0);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.show();
        QApplication::processEvents();

        // A range that starts after page 1 prints nothing, so nothing is sent:
        // Qt cannot start a job without giving it a page.
        info.m_nCurPage = info.m_nFromPage;
        info.m_bContinuePrinting = ContinuePrinting(info);
        if (info.m_bContinuePrinting) {
            QPainter page;
            if (!QueueTakesJobs(printer) || !page.begin(&printer)) {
                progress.close();
                info.m_pDialogs->ShowMessage(LoadString(AFX_IDP_FAILED_TO_START_PRINT), info.m_pOwner);
            } else {
                for (; info.m_nCurPage <= info.m_nToPage; ++info.m_nCurPage) {
                    info.m_bContinuePrinting = ContinuePrinting(info);
                    if (!info.m_bContinuePrinting)
                        break;
                    if (info.m_nCurPage > info.m_nFromPage)
                        printer.newPage();
                    const platform::DeviceCaps caps = PreparePagePainter(page, printer);
                    view.OnPrint(page, caps, info);
                    QApplication::processEvents();
                    if (progress.wasCanceled())
                        break;
                }
                const bool cancelled = progress.wasCanceled();
                const bool queued = printer.outputFormat() == QPrinter::NativeFormat;
                if (cancelled && queued)
                    HoldJob(printer);
                const int mark = queued ? PrintQueue::LastJobId(printer.printerName()) : 0;
                page.end();
                progress.close();
                if (cancelled) {
                    DropCancelledJob(printer, mark);
                } else if (!JobTaken(printer, mark)) {
                    info.m_pDialogs->ShowMessage(LoadString(AFX_IDP_FAILED_TO_START_PRINT), info.m_pOwner);
                } else {
                    printed = true;
                }
            }
        }
    }
    view.OnEndPrinting(printer, info);
    return printed;
}
