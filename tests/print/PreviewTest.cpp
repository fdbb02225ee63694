/*
 * Drives the print preview inside a main window that is never shown, and checks how the choice of
 * one or two pages is kept and written to a profile. Open() puts a preview in the place of the
 * chart view; its actions are then triggered as a user would, and closing must bring the chart
 * view back. The page count lives in a CPreviewPages outside the preview, so it outlasts each one.
 * The profile tests use that class alone, with paths in a temporary folder.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintFakes.h"
#include "app/print/CPreviewPages.h"
#include "app/print/CPreviewView.h"
#include "app/print/CPrinterSettings.h"
#include "res/StringTable.h"

namespace {

class PreviewTest : public ::testing::Test {
protected:
    CPrinterSettings settings;
    FakePrintDialogs dialogs;
    FakePrintView view;
    CPreviewPages pages;
    QMainWindow frame;
    // Belongs to the frame once SetUp has made it the central widget, so nothing here deletes it.
    QWidget* chartView = new QWidget;
    int printed = 0;

    void SetUp() override { frame.setCentralWidget(chartView); }
    // A closed preview deletes itself later.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Gives null when no preview could be opened. The callback only counts, so a test sees that
    // printing was asked for without anything being printed.
    CPreviewView* Open()
    {
        CPrintInfo info;
        info.m_pSettings = &settings;
        info.m_pDialogs = &dialogs;
        info.m_pOwner = &frame;
        CPreviewView* preview =
            CPreviewView::OnFilePrintPreview(frame, view, std::move(info), pages, [this] { ++printed; });
        // The frame stays hidden, so the pages are asked for here; the page count and the drawn
        // pages are read after this.
        if (preview)
            preview->PreviewWidget()->updatePreview();
        return preview;
    }
};

TEST_F(PreviewTest, ShowsOnePageInPlaceOfTheViewUntilClosed)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(frame.centralWidget(), preview);
    EXPECT_EQ(preview->PreviewWidget()->pageCount(), 1);
    EXPECT_GE(view.pagesDrawn, 1);
    EXPECT_EQ(dialogs.printDialogs, 0);

    preview->Action(AFX_ID_PREVIEW_NEXT)->trigger();
    // The document has one page, so neither next nor previous may leave page 1.
    EXPECT_EQ(preview->CurrentPage(), 1);
    preview->Action(AFX_ID_PREVIEW_PREV)->trigger();
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(preview->Action(AFX_ID_PREVIEW_CLOSE)->statusTip(), CommandPrompt(AFX_IDS_PREVIEW_CLOSE));

    preview->Action(AFX_ID_PREVIEW_CLOSE)->trigger();
    EXPECT_EQ(frame.centralWidget(), chartView);
    EXPECT_FALSE(chartView->isHidden());
    EXPECT_EQ(printed, 0);
}

TEST_F(PreviewTest, PrintButtonClosesThePreviewThenPrints)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    preview->Action(AFX_ID_PREVIEW_PRINT)->trigger();
    EXPECT_EQ(frame.centralWidget(), chartView);
    // Already 1 when trigger returns: the callback is called directly, not posted for later.
    EXPECT_EQ(printed, 1);
}

TEST_F(PreviewTest, OneOrTwoPagesIsRememberedForTheRun)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    QAction* numPage = preview->Action(AFX_ID_PREVIEW_NUMPAGE);
    // The button names the view it would switch to, not the one on show.
    EXPECT_EQ(numPage->text(), LoadString(AFX_IDS_TWOPAGE));
    EXPECT_EQ(preview->PreviewWidget()->viewMode(), QPrintPreviewWidget::SinglePageView);

    numPage->trigger();
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_TRUE(pages.WasSwitched());
    EXPECT_EQ(numPage->text(), LoadString(AFX_IDS_ONEPAGE));
    EXPECT_EQ(preview->PreviewWidget()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    preview->Close();

    // The next preview of the run starts with two.
    CPreviewView* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PreviewWidget()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    // Room for two pages does not make a second one: the document still has one.
    EXPECT_EQ(again->PreviewWidget()->pageCount(), 1);
    again->Close();
}

TEST_F(PreviewTest, NoFrameViewToReplaceIsACommandFailure)
{
    // Taking the widget hands it to the caller, so it is deleted here. From then on chartView
    // dangles and must not be used in this test.
    delete frame.takeCentralWidget();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(dialogs.messages, QStringList{LoadString(AFX_IDP_COMMAND_FAILURE)});
}

TEST(PreviewPagesProfile, WrittenAtExitOnlyIfSwitched)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QList<int> switches;
        // An invalid value means that no file may be written at all.
        QVariant written;
    };
    const Case cases[] = {
        {"never switched", {}, QVariant()},
        {"switched to two", {2}, 2},
        {"switched there and back", {2, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own that does not exist yet, so writing has to make it,
        // and no case sees another's file.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("/rezonix.INI"));
        CPreviewPages pages;
        // The last switch is the one written. Going to two and back to one still writes 1, because
        // having switched counts, not whether the number differs in the end.
        for (int n : c.switches)
            pages.Switch(n);
        pages.WriteAtExit(path);
        EXPECT_EQ(QFile::exists(path), c.written.isValid());
        if (c.written.isValid()) {
            QSettings profile(path, QSettings::IniFormat);
            EXPECT_EQ(profile.value(QStringLiteral("Settings/PreviewPages")), c.written);
        }
    }
}

// Neither written nor waited on: a file where the folder should be, a folder
// or a FIFO under the profile's name.
TEST(PreviewPagesProfile, AProfileThatIsNoRegularFileIsLeftAlone)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CPreviewPages pages;
    // Without a switch nothing would be written anyway, and the checks below would pass without
    // testing anything.
    pages.Switch(2);
    pages.WriteAtExit(blocker.fileName() + QStringLiteral("/rezonix.INI"));
    EXPECT_FALSE(QFile::exists(blocker.fileName() + QStringLiteral("/rezonix.INI")));

    const QString folder = dir.filePath(QStringLiteral("folder/rezonix.INI"));
    ASSERT_TRUE(QDir().mkpath(folder));
    pages.WriteAtExit(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("rezonix.INI")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Should the write wait for a writer after all, one comes: the test ends
    // and finds what the write did to the FIFO.
    std::atomic<bool> returned{false};
    std::thread rescue([&] {
        // Waits at most 100 * 50 ms, 5 seconds, and stops early once the write has returned.
        for (int i = 0; i < 100 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!returned) {
            // O_NONBLOCK keeps the rescuer from hanging too: with no reader the open fails at
            // once. With a reader waiting it succeeds, and the close then gives that reader its
            // end of file.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    pages.WriteAtExit(QFile::decodeName(fifo));
    returned = true;
    // Joined before the next ASSERT, which may leave the test: destroying a thread that is still
    // joinable ends the program, and the thread uses fifo and returned by reference.
    rescue.join();
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
}

TEST(PreviewPagesProfile, NamedAfterTheExecutable)
{
    // The test program is test_print; the slash makes this the whole file name, not just its
    // ending.
    EXPECT_TRUE(CPreviewPages::ProfilePath().endsWith(QStringLiteral("/test_print.INI")));
}

}  // namespace
