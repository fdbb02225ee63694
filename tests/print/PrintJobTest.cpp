/*
 * Runs PrintJob::OnFilePrint from start to finish with the dialogs and the view replaced by fakes,
 * then reads the PDF it wrote and checks pages, title, image and inked area. A test sets the fake
 * dialog's answer, prints, and looks at what the fakes counted and what the settings kept. The
 * counters belong to the fixture, so they add up over several prints in one test. The last test
 * leaves printing aside and checks how CPrinterSettings comes by its printer.
 */
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "PdfPage.h"
#include "PrintFakes.h"
#include "app/print/CPrinterSettings.h"
#include "res/StringTable.h"

namespace {

// A print with the Print dialog, answered by the test, to a PDF file.
class PrintJobTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so dir has to stay declared above it: members are initialised in declaration
    // order.
    QString output = dir.filePath(QStringLiteral("page.pdf"));
    CPrinterSettings settings;
    FakePrintDialogs dialogs;
    FakePrintView view;
    QWidget mainWindow;

    void SetUp() override
    {
        // A valid path is ready even where no file question is expected, so an unwanted question
        // shows up in fileDialogs and not as a failed print.
        dialogs.outputFile = output;
        // Without an owner the view's OnPrint leaves ownerDisabledWhilePrinting false.
        view.owner = &mainWindow;
    }

    // The dialog's answer: print to a file, pages from..to (0: all).
    void AnswerPrintToFile(int from = 0, int to = 0)
    {
        // from and to are captured by value because the lambda runs later, inside Print, when this
        // call's arguments are gone.
        dialogs.answerPrint = [this, from, to](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            return true;
        };
    }

    bool Print(const QString& title = QStringLiteral("Untitled"))
    {
        // Each print gets a fresh CPrintInfo, but settings is shared: a printer kept by one print
        // is there for the next.
        CPrintInfo info;
        info.m_pSettings = &settings;
        info.m_pDialogs = &dialogs;
        info.m_pOwner = &mainWindow;
        return PrintJob::OnFilePrint(view, info, title);
    }
};

TEST_F(PrintJobTest, OnePageWithThePictureAtItsSizeFromThePrintableCorner)
{
    AnswerPrintToFile();
    ASSERT_TRUE(Print(QStringLiteral("chart.rzx")));

    EXPECT_EQ(view.pagesDrawn, 1);
    // Recorded while the page was drawn; together with the next check it shows the window disabled
    // during the job and enabled again afterwards.
    EXPECT_TRUE(view.ownerDisabledWhilePrinting);
    EXPECT_TRUE(mainWindow.isEnabled());
    // The Print dialog chose the file: no second question.
    EXPECT_EQ(dialogs.fileDialogs, 0);
    EXPECT_EQ(PdfPageCount(output), 1);
    EXPECT_EQ(PdfTitle(output), QStringLiteral("chart.rzx"));

    // The screen's pixels, stretched to 264.6 x 132.4 mm, kept lossless.
    const QList<PdfImage> images = PdfImages(output);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].width, 1000);
    EXPECT_EQ(images[0].height, 500);
    EXPECT_NEAR(images[0].widthMm, 264.6, 0.3);
    EXPECT_NEAR(images[0].heightMm, 132.4, 0.3);
    EXPECT_NE(images[0].encoding, QStringLiteral("jpeg"));

    // A file has no unprintable margin: the picture starts at the paper's
    // corner and is cut at its right edge (A4 portrait: 210 mm).
    const QRect ink = PdfInkBox(output);
    EXPECT_LE(ink.left(), 1);
    EXPECT_LE(ink.top(), 1);
    // In tenths of a millimetre the paper is 2100 wide, and QRect::right() is left + width - 1, so
    // ink across the full width ends at 2099; one unit is left for rounding.
    EXPECT_GE(ink.right(), 2098);
    EXPECT_NEAR(ink.height(), 1324, 3);
}

TEST_F(PrintJobTest, OnlyPageOneWhateverTheRange)
{
    struct RangeCase {
        int from, to;
        bool printed;
    };
    // The view has one page: 1-5 is cut down to it, while 2-3 and 7-7 leave nothing to print.
    for (const RangeCase& c : {RangeCase{1, 5, true}, RangeCase{1, 1, true}, RangeCase{2, 3, false},
                               RangeCase{7, 7, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
        // The file and the count of the case before would otherwise pass for this one's, as when
        // 2-3 follows 1-1.
        QFile::remove(output);
        view.pagesDrawn = 0;
        AnswerPrintToFile(c.from, c.to);
        EXPECT_EQ(Print(), c.printed);
        EXPECT_EQ(view.pagesDrawn, c.printed ? 1 : 0);
        // A range after page 1 sends no job at all.
        EXPECT_EQ(QFileInfo::exists(output), c.printed);
        if (c.printed) {
            EXPECT_EQ(PdfPageCount(output), 1);
        }
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_F(PrintJobTest, CancelEndsWithoutPrintingOrMessage)
{
    // The copy count is changed before cancelling so that the last check can tell whether the
    // cancelled printer was stored.
    dialogs.answerPrint = [](QPrinter& printer) {
        printer.setCopyCount(3);
        return false;
    };
    EXPECT_FALSE(Print());
    EXPECT_EQ(dialogs.fileDialogs, 0);

    // A print to file whose dialog left no file asks for one; cancelled.
    dialogs.answerPrint = [](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return true;
    };
    // SetUp put a path here; an empty answer is how the fake cancels the file question.
    dialogs.outputFile.clear();
    EXPECT_FALSE(Print());
    EXPECT_EQ(dialogs.fileDialogs, 1);

    EXPECT_EQ(view.pagesDrawn, 0);
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(settings.GetPrinterDeviceDefaults()->copyCount(), 1);
}

TEST_F(PrintJobTest, ChosenPrinterBecomesTheApplicationsButNotAPrintToFile)
{
    dialogs.answerPrint = [](QPrinter& printer) {
        printer.setCopyCount(2);
        return false;  // nothing printed, nothing kept
    };
    Print();
    EXPECT_EQ(settings.GetPrinterDeviceDefaults()->copyCount(), 1);

    AnswerPrintToFile();
    ASSERT_TRUE(Print());
    const QPrinter* current = settings.GetPrinterDeviceDefaults();
    // The answer set PdfFormat and a file name on the dialog's printer; neither may show up in the
    // stored one, or later prints would go to that file.
    EXPECT_EQ(current->outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(current->printerName(), QStringLiteral("PDF"));
    EXPECT_TRUE(current->outputFileName().isEmpty());
}

TEST_F(PrintJobTest, UnknownNamedPrinterCannotStartTheJob)
{
    CPrintInfo info;
    info.m_pSettings = &settings;
    info.m_pDialogs = &dialogs;
    // A direct print takes the printer by name and skips the Print dialog, so the fake's default
    // answer is never asked for.
    info.m_bDirect = true;
    info.m_strPrinterName = QStringLiteral("NoSuchQueue");
    EXPECT_FALSE(PrintJob::OnFilePrint(view, info, QStringLiteral("Untitled")));
    EXPECT_EQ(dialogs.messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
    EXPECT_EQ(dialogs.printDialogs, 0);
    EXPECT_EQ(view.pagesDrawn, 0);
}

TEST(PrinterSettings, EmptyUntilNeededThenTheDefaultQueue)
{
    CPrinterSettings settings;
    EXPECT_FALSE(settings.HasSettings());
    const QPrinter* printer = settings.GetPrinterDeviceDefaults();
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(settings.HasSettings());
    EXPECT_EQ(printer->printerName(), QStringLiteral("PDF"));
    // The same pointer again: the printer is made on first use and then kept, not rebuilt for each
    // call.
    EXPECT_EQ(settings.GetPrinterDeviceDefaults(), printer);

    EXPECT_NE(CPrinterSettings::CreateNamedPrinter(QStringLiteral("PDF")), nullptr);
    EXPECT_EQ(CPrinterSettings::CreateNamedPrinter(QStringLiteral("NoSuchQueue")), nullptr);
    EXPECT_EQ(CPrinterSettings::CreateNamedPrinter(QString()), nullptr);
}

}  // namespace
