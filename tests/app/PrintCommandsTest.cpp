#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QStandardPaths>

#include "AppFixture.h"
#include "app/print/CPreviewView.h"
#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"
#include "print/PdfPage.h"
#include "print/PrintFakes.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

// The menu's print commands reach the view's and the application's printing,
// with the CUPS "PDF" queue as the system's default printer.
namespace {

class PrintCommandsTest : public StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // The profile goes to Qt's test folder, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(CPreviewPages::ProfilePath());
        auto dialogs = std::make_unique<FakePrintDialogs>();
        m_dialogs = dialogs.get();
        m_app.SetPrintDialogs(std::move(dialogs));
    }
    void TearDown() override
    {
        StartedApp::TearDown();
        QFile::remove(CPreviewPages::ProfilePath());
        QStandardPaths::setTestModeEnabled(false);
    }

    void Command(int id) { m_app.MainFrame()->Action(id)->trigger(); }

    FakePrintDialogs* m_dialogs = nullptr;
};

TEST_F(PrintCommandsTest, PreviewStandsInForTheViewUntilClosed)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.MainFrame();
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = m_app.View()->PrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(frame->centralWidget(), preview);
    EXPECT_TRUE(m_app.View()->isHidden());
    preview->PreviewWidget()->updatePreview();
    EXPECT_EQ(preview->PreviewWidget()->pageCount(), 1);
    EXPECT_EQ(m_dialogs->printDialogs, 0);

    // A second preview command while one is shown changes nothing.
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_app.View()->PrintPreview(), preview);

    preview->Action(AFX_ID_PREVIEW_CLOSE)->trigger();
    EXPECT_EQ(frame->centralWidget(), m_app.View());
    EXPECT_FALSE(m_app.View()->isHidden());
    EXPECT_EQ(m_app.View()->PrintPreview(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Готов"));

    // And it opens again at once.
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_NE(m_app.View()->PrintPreview(), nullptr);
}

// Exit closes a preview that is still up, and only a switched page count is written.
TEST_F(PrintCommandsTest, ExitClosesThePreviewAndWritesASwitchedPageCount)
{
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "switched" : "not switched");
        CRezonixApp app;
        app.SetPrintDialogs(std::make_unique<FakePrintDialogs>());
        ASSERT_TRUE(app.InitInstance({QStringLiteral("rezonix")}));
        ASSERT_TRUE(QTest::qWaitFor([&app] { return app.View()->m_dcMem.IsCreated(); }, 5000));
        app.MainFrame()->Action(ID_FILE_PRINT_PREVIEW)->trigger();
        CPreviewView* preview = app.View()->PrintPreview();
        ASSERT_NE(preview, nullptr);
        if (switched)
            preview->Action(AFX_ID_PREVIEW_NUMPAGE)->trigger();
        app.ExitInstance();
        EXPECT_EQ(app.MainFrame(), nullptr);

        QSettings profile(CPreviewPages::ProfilePath(), QSettings::IniFormat);
        EXPECT_EQ(profile.contains(QStringLiteral("Settings/PreviewPages")), switched);
        if (switched) {
            EXPECT_EQ(profile.value(QStringLiteral("Settings/PreviewPages")).toInt(), 2);
        }
    }
}

TEST_F(PrintCommandsTest, PrintSetupReplacesTheApplicationsSettingsOnlyOnOk)
{
    ASSERT_TRUE(Start());
    m_dialogs->answerPrint = [](QPrinter& printer) {
        printer.setCopyCount(3);
        return false;
    };
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_NE(m_app.PrinterSettings().GetPrinterDeviceDefaults(), nullptr);
    EXPECT_EQ(m_app.PrinterSettings().GetPrinterDeviceDefaults()->copyCount(), 1);

    m_dialogs->answerPrint = [](QPrinter& printer) {
        printer.setCopyCount(3);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    Command(ID_FILE_PRINT_SETUP);
    const QPrinter* current = m_app.PrinterSettings().GetPrinterDeviceDefaults();
    EXPECT_EQ(current->printerName(), QStringLiteral("PDF"));
    EXPECT_EQ(current->copyCount(), 3);
    EXPECT_EQ(current->pageLayout().orientation(), QPageLayout::Landscape);
}

// The dialog opens on the printer's unprintable margins, and what it returns is dropped.
TEST_F(PrintCommandsTest, PageSetupShowsThePrintersMarginsOnACopy)
{
    ASSERT_TRUE(Start());
    const QPrinter* current = m_app.PrinterSettings().GetPrinterDeviceDefaults();
    ASSERT_NE(current, nullptr);
    const PrinterDeviceCaps caps = ReadPrinterDeviceCaps(*current);
    ASSERT_GT(caps.logPixelsX, 0);
    // dots x 2540 / dots per inch, truncated.
    const auto hundredths = [](long long dots, long long dpi) { return static_cast<double>(dots * 2540 / dpi); };
    const double left = hundredths(caps.physicalOffsetX, caps.logPixelsX);
    const double top = hundredths(caps.physicalOffsetY, caps.logPixelsY);
    const double right = hundredths(caps.physicalWidth - caps.physicalOffsetX - caps.horzRes, caps.logPixelsX);
    const double bottom = hundredths(caps.physicalHeight - caps.physicalOffsetY - caps.vertRes, caps.logPixelsY);

    bool shown = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_NE(dialog->printer(), current);
        const QMarginsF mm = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
        const QMarginsF min = dialog->printer()->pageLayout().minimumMargins();
        EXPECT_DOUBLE_EQ(mm.left(), left / 100);
        EXPECT_DOUBLE_EQ(mm.top(), top / 100);
        EXPECT_DOUBLE_EQ(mm.right(), right / 100);
        EXPECT_DOUBLE_EQ(mm.bottom(), bottom / 100);
        EXPECT_EQ(min, mm);
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        dialog->accept();
    });
    Command(ID_FILE_PAGE_SETUP);
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_app.PrinterSettings().GetPrinterDeviceDefaults(), current);
    EXPECT_EQ(current->pageLayout().orientation(), QPageLayout::Portrait);
}

// Print from the menu, to a file: one page with the view's picture at its size in millimetres.
TEST_F(PrintCommandsTest, PrintPutsThePictureOnOnePage)
{
    ASSERT_TRUE(Start());
    const QString output = FilePath(QStringLiteral("chart.pdf"));
    m_dialogs->answerPrint = [output](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    };
    m_dialogs->outputFile = output;
    Command(ID_FILE_PRINT);

    EXPECT_TRUE(m_app.MainFrame()->isEnabled());
    EXPECT_TRUE(m_dialogs->messages.isEmpty());
    ASSERT_EQ(PdfPageCount(output), 1);
    EXPECT_EQ(PdfTitle(output), QStringLiteral("Untitled"));
    const QList<PdfImage> images = PdfImages(output);
    ASSERT_EQ(images.size(), 1);
    const CRezonixView* view = m_app.View();
    EXPECT_EQ(images[0].width, view->m_bmpPicture.GetSize().cx);
    EXPECT_EQ(images[0].height, view->m_bmpPicture.GetSize().cy);
    EXPECT_NE(images[0].encoding, QStringLiteral("jpeg"));
    // cx/10 by cy/10 mm from the corner of a file's page, which has no unprintable margin.
    const QRectF place = PdfImagePlace(output);
    EXPECT_NEAR(place.left(), 0, 0.15);
    EXPECT_NEAR(place.top(), 0, 0.15);
    EXPECT_NEAR(place.width(), view->m_sizePicture.cx / 10.0, 0.15);
    EXPECT_NEAR(place.height(), view->m_sizePicture.cy / 10.0, 0.15);
}

// "pt" on a queue CUPS does not offer: the message, no window, and a failed run.
TEST_F(PrintCommandsTest, CommandLinePrintToAnUnknownQueueCannotStart)
{
    const QString file = FilePath(QStringLiteral("chart.rzx"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(m_app.InitInstance({QStringLiteral("rezonix"), QStringLiteral("-pt"), file,
                                     QStringLiteral("NoSuchQueue"), QStringLiteral("driver"),
                                     QStringLiteral("port")}));
    EXPECT_EQ(m_app.StartStatus(), 1);
    EXPECT_EQ(m_dialogs->messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
    EXPECT_EQ(m_dialogs->printDialogs, 0);
    ASSERT_NE(m_app.MainFrame(), nullptr);
    EXPECT_FALSE(m_app.MainFrame()->isVisible());
}

}  // namespace
