/*
 * Runs direct printing, preview, the Print dialog and page setup with no printer to be had, and
 * checks what is asked of the user and what stays untouched. Info() ties one test's settings and
 * fake dialogs into a print info for each command, so the settings and the dialog counts carry
 * over from command to command within a test. The answerPrint callback plays the user: false
 * cancels, true goes on with the printer as the callback left it.
 */
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PdfPage.h"
#include "PrintFakes.h"
#include "app/print/CPreviewPages.h"
#include "app/print/CPreviewView.h"
#include "app/print/CPrinterSettings.h"
#include "app/print/PageSetupCommand.h"

// Run with CUPS_SERVER pointing nowhere: CUPS offers no printer.
namespace {

class NoPrinterTest : public ::testing::Test {
protected:
    CPrinterSettings settings;
    FakePrintDialogs dialogs;
    FakePrintView view;

    // Holds plain pointers to the fixture's members, so the info must not outlive the test that
    // asked for it.
    CPrintInfo Info()
    {
        CPrintInfo info;
        info.m_pSettings = &settings;
        info.m_pDialogs = &dialogs;
        return info;
    }
};

TEST_F(NoPrinterTest, SettingsStayEmpty)
{
    EXPECT_FALSE(CPrinterSettings::AnyPrinterInstalled());
    EXPECT_EQ(settings.GetPrinterDeviceDefaults(), nullptr);
    EXPECT_FALSE(settings.HasSettings());
}

TEST_F(NoPrinterTest, PageSetupShowsNothing)
{
    int shown = 0;
    PageSetupCommand::Run(settings, nullptr, [&](QPageSetupDialog&) { ++shown; });
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(settings.HasSettings());
}

TEST_F(NoPrinterTest, DirectPrintAndPreviewAskForAPrinterAndEndQuietlyOnCancel)
{
    dialogs.answerPrint = [](QPrinter&) { return false; };

    CPrintInfo direct = Info();
    direct.m_bDirect = true;
    EXPECT_FALSE(PrintJob::OnFilePrint(view, direct, QStringLiteral("Untitled")));
    EXPECT_EQ(dialogs.printDialogs, 1);

    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    CPreviewPages pages;
    CPrintInfo preview = Info();
    EXPECT_EQ(CPreviewView::OnFilePrintPreview(frame, view, std::move(preview), pages, {}), nullptr);
    // The count runs on through the test: one dialog for the direct print, one for the preview,
    // one for the print that asks anyway.
    EXPECT_EQ(dialogs.printDialogs, 2);

    CPrintInfo withDialog = Info();
    EXPECT_FALSE(PrintJob::OnFilePrint(view, withDialog, QStringLiteral("Untitled")));
    EXPECT_EQ(dialogs.printDialogs, 3);

    EXPECT_EQ(view.pagesDrawn, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(settings.HasSettings());
}

// The Print dialog only chooses the printer here: printing without a dialog
// prints pages 1 to 65535 whatever range was typed into it.
TEST_F(NoPrinterTest, DirectPrintKeepsTheWholeRange)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("page.pdf"));
    dialogs.answerPrint = [output](QPrinter& printer) {
        // Output to a PDF file needs no queue, so this printer can print even here.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    CPrintInfo direct = Info();
    direct.m_bDirect = true;
    EXPECT_TRUE(PrintJob::OnFilePrint(view, direct, QStringLiteral("Untitled")));
    EXPECT_EQ(direct.m_nFromPage, CPrintInfo::kMinPage);
    EXPECT_EQ(direct.m_nToPage, CPrintInfo::kMaxPage);
    // One page comes out although the range ends at 65535: the range is a limit, not the number of
    // pages.
    EXPECT_EQ(view.pagesDrawn, 1);
    EXPECT_EQ(PdfPageCount(output), 1);
}

}  // namespace
