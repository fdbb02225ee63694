#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSettings>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "app/print/CPreviewView.h"
#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"
#include "print/PdfPage.h"
#include "print/PrintFakes.h"
#include "print/TestQueues.h"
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
        // The profile goes to a folder of this test's own, never the user's:
        // Qt's test folder is one for every test of this program, and CTest
        // runs them side by side, each removing the profile the other wrote.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        auto dialogs = std::make_unique<FakePrintDialogs>();
        m_dialogs = dialogs.get();
        m_app.SetPrintDialogs(std::move(dialogs));
    }
    void TearDown() override
    {
        StartedApp::TearDown();
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_previousConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    void Command(int id) { m_app.MainFrame()->Action(id)->trigger(); }

    FakePrintDialogs* m_dialogs = nullptr;
    QTemporaryDir m_config;
    bool m_hadConfig = false;
    QByteArray m_previousConfig;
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

    // The view's own commands have no handler while the preview stands in for
    // it; the document's and the application's keep theirs.
    for (const int id : {ID_PARAMETERS, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_FILE_PAGE_SETUP}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(frame->Action(id)->isEnabled());
    }
    for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_SETUP, ID_APP_EXIT}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame->Action(id)->isEnabled());
    }
    // A second preview command while one is shown changes nothing.
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_app.View()->PrintPreview(), preview);

    preview->Action(AFX_ID_PREVIEW_CLOSE)->trigger();
    for (const int id : {ID_PARAMETERS, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_FILE_PAGE_SETUP}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame->Action(id)->isEnabled());
    }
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

// Before its first picture the view has nothing to print: the job does not
// start, with the message, and no blank page goes out as printed.
TEST_F(PrintCommandsTest, PrintBeforeTheFirstPictureCannotStart)
{
    CRezonixView view;
    CPrinterSettings settings;
    PrintServices print;
    print.m_pSettings = &settings;
    print.m_pDialogs = m_dialogs;
    print.documentTitle = [] { return QStringLiteral("Untitled"); };
    view.SetPrintServices(std::move(print));
    ASSERT_FALSE(view.HasPicture());
    for (const auto& command : {&CRezonixView::OnFilePrint, &CRezonixView::OnFilePrintDirect}) {
        m_dialogs->messages.clear();
        EXPECT_FALSE((view.*command)());
        EXPECT_EQ(m_dialogs->messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
        EXPECT_EQ(m_dialogs->printDialogs, 0);
    }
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

// "pt" with a file and no printer is a queue that cannot be found, never the default one.
TEST_F(PrintCommandsTest, CommandLinePrintToWithoutAQueueNameFails)
{
    const QString file = FilePath(QStringLiteral("chart.rzx"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(m_app.InitInstance({QStringLiteral("rezonix"), QStringLiteral("-pt"), file}));
    EXPECT_EQ(m_app.StartStatus(), 1);
    EXPECT_EQ(m_dialogs->messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
}

// "p" on a default queue that rejects jobs: the message, a failed run, no job.
TEST_F(PrintCommandsTest, CommandLinePrintOnARejectingQueueFails)
{
    ScratchQueue queue("CmdReject");
    ASSERT_TRUE(queue.Created());
    ASSERT_TRUE(RunCupsTool(QStringLiteral("cupsreject"), {queue.Name()}));
    // CUPS takes the user's default queue from PRINTER.
    qputenv("PRINTER", queue.Name().toLocal8Bit());
    const QString title = UniqueTitle("rzxcmd");
    const QString file = FilePath(title);
    QFile(file).open(QIODevice::WriteOnly);
    const bool started = m_app.InitInstance({QStringLiteral("rezonix"), QStringLiteral("-p"), file});
    qunsetenv("PRINTER");
    EXPECT_FALSE(started);
    EXPECT_EQ(m_app.StartStatus(), 1);
    EXPECT_EQ(m_dialogs->messages, QStringList{LoadString(AFX_IDP_FAILED_TO_START_PRINT)});
    EXPECT_FALSE(FindJob(queue.Name(), title).has_value());
    EXPECT_TRUE(WaitForPdf(title, 0).isEmpty());
}

// Qt's own dialogs, driven as a user would: find the dialog, set a field, accept.
class RealPrintDialogsTest : public StartedApp {
protected:
    void Command(int id) { m_app.MainFrame()->Action(id)->trigger(); }

    static QPushButton* OkButton(QDialog* dialog)
    {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    }
    static QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

// Print Setup reads as setup, and what is chosen behind its Properties button
// (pages per sheet, the job's hold, the paper source) reaches the next job.
TEST_F(RealPrintDialogsTest, PrintSetupChoicesReachTheNextJob)
{
    const QString title = UniqueTitle("rzxsetup");
    const QString file = FilePath(title);
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Start({file}));

    bool answered = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Setup"));
        ASSERT_NE(OkButton(dialog), nullptr);
        EXPECT_EQ(OkButton(dialog)->text(), QStringLiteral("OK"));
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        EXPECT_FALSE(Items(printers).contains(QStringLiteral("Print to File (PDF)")));
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("gbPrintRange"))->isVisibleTo(dialog));
        printers->setCurrentIndex(printers->findText(kMarginsQueue));

        WhenModal([&](QWidget* properties) {
            auto* perSheet = properties->findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo"));
            auto* hold = properties->findChild<QComboBox*>(QStringLiteral("jobHoldComboBox"));
            ASSERT_NE(perSheet, nullptr);
            ASSERT_NE(hold, nullptr);
            perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2 (2x1)")));
            hold->setCurrentIndex(hold->findText(QStringLiteral("Hold Indefinitely")));
            // The PPD's paper source, among the queue's own options.
            for (QComboBox* combo : properties->findChildren<QComboBox*>()) {
                if (combo->findText(QStringLiteral("Lower Tray")) >= 0)
                    combo->setCurrentIndex(combo->findText(QStringLiteral("Lower Tray")));
            }
            OkButton(static_cast<QDialog*>(properties))->click();
            QTimer::singleShot(0, [&answered, dialog] {
                answered = true;
                OkButton(dialog)->click();
            });
        });
        dialog->findChild<QPushButton*>(QStringLiteral("properties"))->click();
    });
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(answered);
    EXPECT_EQ(m_app.PrinterSettings().GetPrinterDeviceDefaults()->printerName(), kMarginsQueue);

    ASSERT_TRUE(m_app.View()->OnFilePrintDirect());
    const std::optional<CupsJob> job = FindJob(kMarginsQueue, title);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->attributes.at(QStringLiteral("number-up")), QStringLiteral("2"));
    EXPECT_EQ(job->attributes.at(QStringLiteral("job-hold-until")), QStringLiteral("indefinite"));
    EXPECT_EQ(job->attributes.at(QStringLiteral("InputSlot")), QStringLiteral("Lower"));
    CancelJob(kMarginsQueue, job->id);
}

// Print to a file that exists: Qt's dialog takes the file and asks about
// overwriting it, and that is the only question.
TEST_F(RealPrintDialogsTest, PrintToFileAsksOnce)
{
    ASSERT_TRUE(Start());
    const QString output = FilePath(QStringLiteral("chart.pdf"));
    QFile(output).open(QIODevice::WriteOnly);

    // Every dialog that comes up is answered: the Print dialog with the file,
    // Qt's overwrite question with Yes, anything else is counted and cancelled.
    QStringList questions;
    QList<QWidget*> seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen.contains(modal))
            return;
        seen << modal;
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            questions << QStringLiteral("print");
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(output);
            // Queued: the next question comes up inside the click, and this
            // timer is not delivered again until its handler has returned.
            QMetaObject::invokeMethod(OkButton(dialog), &QPushButton::click, Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << QStringLiteral("overwrite");
            QMetaObject::invokeMethod(box->button(QMessageBox::Yes), &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            questions << QStringLiteral("file");
            QMetaObject::invokeMethod(files, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    watcher.start(20);
    Command(ID_FILE_PRINT);
    QTest::qWait(200);
    EXPECT_EQ(questions, (QStringList{QStringLiteral("print"), QStringLiteral("overwrite")}));
    EXPECT_EQ(PdfPageCount(output), 1);
}

}  // namespace
