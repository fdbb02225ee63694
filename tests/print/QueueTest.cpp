#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include "PdfPage.h"
#include "PrintFakes.h"
#include "TestQueues.h"
#include "app/print/CPreviewPages.h"
#include "app/print/CPreviewView.h"
#include "app/print/CPrinterSettings.h"
#include "app/print/PageSetupCommand.h"
#include "app/print/PrintSetupCommand.h"
#include "res/StringTable.h"

// Direct prints on real CUPS queues: where the picture lands on a printer with
// unprintable margins, which settings reach the job, and what a queue that
// refuses, stops or disappears does to the command.
namespace {

// Cancels the job from its progress dialog while the page is being drawn.
class CancellingView : public FakePrintView {
public:
    void OnPrint(QPainter& page, const platform::DeviceCaps& caps, CPrintInfo& info) override
    {
        FakePrintView::OnPrint(page, caps, info);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
                progress->cancel();
        }
    }
};

class QueueTest : public ::testing::Test {
protected:
    CPrinterSettings settings;
    FakePrintDialogs dialogs;
    FakePrintView view;
    QString title = UniqueTitle("rzxqueue");

    // The application's printer becomes queue, carrying these CUPS options.
    void UseQueue(const QString& queue, const QStringList& cupsOptions = {})
    {
        std::unique_ptr<QPrinter> printer = CPrinterSettings::CreateNamedPrinter(queue);
        ASSERT_NE(printer, nullptr) << queue.toStdString();
        CPrinterSettings::SetCupsOptions(*printer, cupsOptions);
        settings.Replace(*printer);
        ASSERT_EQ(settings.GetPrinterDeviceDefaults()->printerName(), queue);
    }

    bool PrintDirect(FakePrintView& on)
    {
        CPrintInfo info;
        info.m_pSettings = &settings;
        info.m_pDialogs = &dialogs;
        info.m_bDirect = true;
        return PrintJob::OnFilePrint(on, info, title);
    }
    bool PrintDirect() { return PrintDirect(view); }
};

// The view's picture, 2646 x 1324 units, from the printable corner 4.23 mm in,
// cut at the printable area's right edge, 201.5 mm further on.
TEST_F(QueueTest, PictureStartsAtThePrintableCornerAndIsCutAtItsEdge)
{
    UseQueue(kMarginsQueue);
    ASSERT_TRUE(PrintDirect());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    const QString pdf = WaitForPdf(title);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from " << kMarginsQueue.toStdString();

    constexpr double kMargin = 25.4 / 6;  // 12 pt
    const QRectF place = PdfImagePlace(pdf);
    EXPECT_NEAR(place.left(), kMargin, 0.15);
    EXPECT_NEAR(place.top(), kMargin, 0.15);
    EXPECT_NEAR(place.width(), 264.6, 0.15);
    EXPECT_NEAR(place.height(), 132.4, 0.15);

    // In tenths of a millimetre: only the left 201.5 mm are on paper.
    const QRect ink = PdfInkBox(pdf);
    EXPECT_NEAR(ink.left(), 42, 2);
    EXPECT_NEAR(ink.top(), 42, 2);
    EXPECT_NEAR(ink.width(), 2015, 3);
    EXPECT_NEAR(ink.height(), 1324, 3);
    QFile::remove(pdf);
}

// The options chosen for the application's printer go with its jobs: pages per
// sheet, the job's hold, the paper source; the pages of one job do not stay.
TEST_F(QueueTest, TheSettingsCupsOptionsReachTheJob)
{
    UseQueue(kMarginsQueue, {QStringLiteral("number-up"), QStringLiteral("2"), QStringLiteral("job-hold-until"),
                             QStringLiteral("indefinite"), QStringLiteral("InputSlot"), QStringLiteral("Lower"),
                             QStringLiteral("page-set"), QStringLiteral("even")});
    EXPECT_FALSE(CPrinterSettings::CupsOptions(*settings.GetPrinterDeviceDefaults()).contains("page-set"));
    ASSERT_TRUE(PrintDirect());

    const std::optional<CupsJob> job = FindJob(kMarginsQueue, title);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->state, IPP_JSTATE_HELD);
    EXPECT_EQ(job->attributes.at(QStringLiteral("number-up")), QStringLiteral("2"));
    EXPECT_EQ(job->attributes.at(QStringLiteral("job-hold-until")), QStringLiteral("indefinite"));
    EXPECT_EQ(job->attributes.at(QStringLiteral("InputSlot")), QStringLiteral("Lower"));
    CancelJob(kMarginsQueue, job->id);
}

// Rejecting jobs is a refusal and nothing is drawn; a stopped queue holds the job.
TEST_F(QueueTest, ARejectingQueueCannotStartTheJobAStoppedOneHoldsIt)
{
    ScratchQueue queue("Reject");
    ASSERT_TRUE(queue.Created());
    UseQueue(queue.Name());

    ASSERT_TRUE(RunCupsTool(QStringLiteral("cupsreject"), {queue.Name()}));
    EXPECT_FALSE(PrintDirect());
    EXPECT_EQ(dialogs.messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
    EXPECT_EQ(view.pagesDrawn, 0);
    EXPECT_FALSE(FindJob(queue.Name(), title).has_value());

    dialogs.messages.clear();
    ASSERT_TRUE(RunCupsTool(QStringLiteral("cupsaccept"), {queue.Name()}));
    ASSERT_TRUE(RunCupsTool(QStringLiteral("cupsdisable"), {queue.Name()}));
    EXPECT_TRUE(PrintDirect());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    const std::optional<CupsJob> job = FindJob(queue.Name(), title);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->state, IPP_JSTATE_PENDING);
}

// CUPS turns the finished job down (a number-up it does not have): Qt ignores
// that answer, the print job does not.
TEST_F(QueueTest, AJobTheSchedulerRefusesIsReported)
{
    ScratchQueue queue("Refuse");
    ASSERT_TRUE(queue.Created());
    UseQueue(queue.Name(), {QStringLiteral("number-up"), QStringLiteral("7")});
    EXPECT_FALSE(PrintDirect());
    EXPECT_EQ(view.pagesDrawn, 1);
    EXPECT_EQ(dialogs.messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
    EXPECT_FALSE(FindJob(queue.Name(), title).has_value());
}

// The application's queue removed since: printing without a dialog, preview
// and page setup end at once, without a message; Print asks for another.
TEST_F(QueueTest, AStoredQueueRemovedSinceEndsTheCommand)
{
    ScratchQueue queue("Gone");
    ASSERT_TRUE(queue.Created());
    UseQueue(queue.Name());
    ASSERT_TRUE(RunCupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue.Name()}));

    EXPECT_FALSE(PrintDirect());

    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    CPreviewPages pages;
    CPrintInfo preview;
    preview.m_pSettings = &settings;
    preview.m_pDialogs = &dialogs;
    EXPECT_EQ(CPreviewView::OnFilePrintPreview(frame, view, std::move(preview), pages, {}), nullptr);

    int shown = 0;
    PageSetupCommand::Run(settings, nullptr, [&](QPageSetupDialog&) { ++shown; });
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(view.pagesDrawn, 0);
    EXPECT_EQ(dialogs.printDialogs, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Print with its dialog offers the printers there are.
    QString offered;
    dialogs.answerPrint = [&offered](QPrinter& printer) {
        offered = printer.printerName();
        return false;
    };
    CPrintInfo withDialog;
    withDialog.m_pSettings = &settings;
    withDialog.m_pDialogs = &dialogs;
    EXPECT_FALSE(PrintJob::OnFilePrint(view, withDialog, title));
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_NE(offered, queue.Name());

    // And so does Print Setup.
    offered.clear();
    EXPECT_FALSE(PrintSetupCommand::Run(settings, dialogs, nullptr));
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_NE(offered, queue.Name());
}

// Cancel in the progress dialog: Qt cannot abort a job, so it goes out held
// and is cancelled; a file is removed. Either way nothing is printed.
TEST_F(QueueTest, CancelInTheProgressDialogPrintsNothing)
{
    CancellingView cancelling;
    UseQueue(kMarginsQueue);
    EXPECT_FALSE(PrintDirect(cancelling));
    EXPECT_EQ(cancelling.pagesDrawn, 1);
    const std::optional<CupsJob> job = FindJob(kMarginsQueue, title);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->state, IPP_JSTATE_CANCELED);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    dialogs.answerPrint = [file](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    CPrintInfo info;
    info.m_pSettings = &settings;
    info.m_pDialogs = &dialogs;
    EXPECT_FALSE(PrintJob::OnFilePrint(cancelling, info, title));
    EXPECT_EQ(cancelling.pagesDrawn, 2);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A cancelled print cancels the job it handed over and no other: the user's
// own held job under the same title stays, also when the scheduler refused ours.
TEST_F(QueueTest, CancelTouchesOnlyTheJobThisPrintHandedOver)
{
    ScratchQueue queue("Ours");
    ASSERT_TRUE(queue.Created());
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("held.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("held on purpose\n");
    text.close();
    ASSERT_TRUE(RunCupsTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue.Name(), QStringLiteral("-H"),
                                                   QStringLiteral("indefinite"), QStringLiteral("-t"), title,
                                                   text.fileName()}));
    const std::optional<CupsJob> users = FindJob(queue.Name(), title);
    ASSERT_TRUE(users.has_value());
    ASSERT_EQ(users->state, IPP_JSTATE_HELD);

    CancellingView cancelling;
    UseQueue(queue.Name(), {QStringLiteral("number-up"), QStringLiteral("7")});
    EXPECT_FALSE(PrintDirect(cancelling));
    EXPECT_EQ(FindJob(queue.Name(), title)->id, users->id) << "the refused job was taken after all";
    EXPECT_EQ(JobState(queue.Name(), users->id), IPP_JSTATE_HELD);

    UseQueue(queue.Name());
    EXPECT_FALSE(PrintDirect(cancelling));
    const std::optional<CupsJob> ours = FindJob(queue.Name(), title);
    ASSERT_TRUE(ours.has_value());
    EXPECT_NE(ours->id, users->id);
    EXPECT_EQ(ours->state, IPP_JSTATE_CANCELED);
    EXPECT_EQ(JobState(queue.Name(), users->id), IPP_JSTATE_HELD);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
