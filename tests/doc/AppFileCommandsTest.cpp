/*
 * Runs the complete application and triggers its file commands through the main window's actions,
 * then checks the caption, the picture size and the files on disk. The AppFileCommands fixture
 * starts the program in a temporary folder, hands scripted dialog answers to the document, and
 * waits for the first picture before a test body runs. StartWithFile only switches the folder, so
 * that its tests can start the program with arguments of their own. ModalWatch polls for modal
 * windows while events are processed and records what it closes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CMainFrame.h"
#include "app/CRezonixApp.h"
#include "app/CRezonixDoc.h"
#include "app/view/CRezonixView.h"
#include "FakeFileCommandUi.h"
#include "res/ResourceIds.h"

namespace {

// Pumps the event loop until the condition holds or five seconds have passed. The condition is
// evaluated once more at the end, so one that comes true in the last round of events still counts.
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Closes every modal window that turns up, and keeps its text: the file
// commands must never ask anything the test did not answer itself.
class ModalWatch {
public:
    ModalWatch()
    {
        // The lambda captures this without a context object. That works because the sender is a
        // member: the connection ends together with the watch.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* modal = QApplication::activeModalWidget()) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                seen << (box ? box->text() : modal->windowTitle());
                // Sampled before the window is closed and never reset, so one sighting of a
                // visible main window is enough to keep the flag set.
                bFrameVisible = bFrameVisible || AnyFrameVisible();
                modal->close();
            }
        });
        // The timer also fires inside the nested event loop of a blocking dialog. That is what
        // closes the dialog and lets the call that opened it return.
        m_timer.start(10);
    }

    static bool AnyFrameVisible()
    {
        for (auto* widget : QApplication::topLevelWidgets())
            if (qobject_cast<CMainFrame*>(widget) && widget->isVisible())
                return true;
        return false;
    }

    QStringList seen;
    bool bFrameVisible = false;

private:
    QTimer m_timer;
};

// The whole program, started without arguments in a folder of its own (the
// view keeps its parameter file in the current folder), with the file dialogs
// answered by the test.
class AppFileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is kept for TearDown. The switch
        // has to come before InitInstance, so that start-up already runs in the temporary folder.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        ASSERT_TRUE(m_app.InitInstance({"rezonix"}));
        auto ui = std::make_unique<FakeFileCommandUi>();
        // The fake is handed over to the document on the next line; this bare pointer only remains
        // for scripting answers and reading reports.
        m_ui = ui.get();
        m_app.Document()->SetFileUi(std::move(ui));
        ASSERT_TRUE(WaitFor([this] { return View().m_bmpPicture.IsCreated(); }));
    }

    void TearDown() override
    {
        // The program shuts down while the temporary folder is still current, and the old folder
        // is restored before m_dir is destroyed.
        m_app.ExitInstance();
        QDir::setCurrent(m_oldFolder);
    }

    CRezonixView& View() { return *m_app.View(); }
    QString Caption() const { return m_app.MainFrame()->windowTitle(); }
    void Command(int id) { m_app.MainFrame()->Action(id)->trigger(); }

    // Gives the main window a size of its own, unlike the maximised one the
    // picture was made at.
    void ResizeFrame(int width, int height)
    {
        auto* frame = m_app.MainFrame();
        frame->showNormal();
        frame->resize(width, height);
        // The new size may arrive only through events, hence the wait. A failed assertion here
        // leaves this helper only, not the test that called it.
        ASSERT_TRUE(WaitFor([&] { return frame->size() == QSize(width, height); }));
    }

    QSize PictureSize() { return {View().m_bmpPicture.GetSize().cx, View().m_bmpPicture.GetSize().cy}; }
    // The viewport reports logical pixels, so the ratio turns them into device pixels for the
    // comparison with the picture: 300 x 200 at a ratio of 2 gives 600 x 400.
    QSize ClientSize() { return View().viewport()->size() * View().viewport()->devicePixelRatio(); }

    QString MakeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Declared before m_app and therefore destroyed after it, so the folder outlives the program
    // that works in it.
    QTemporaryDir m_dir;
    QString m_oldFolder;
    CRezonixApp m_app;
    FakeFileCommandUi* m_ui = nullptr;
};

TEST_F(AppFileCommands, TheCaptionFollowsTheDocument)
{
    EXPECT_EQ(Caption(), "Vexel - Untitled");
    const auto other = MakeFile("other.dat", "x");
    // The steps run on one document, and each starts from the state the previous one left. The
    // failed and the cancelled Open therefore both expect the caption of other.dat.
    const struct {
        const char* what;
        int command;
        std::optional<QString> answer;
        QString caption;
    } steps[] = {
        {"Save of a new document", ID_FILE_SAVE, m_dir.filePath("first"), "Vexel - first"},
        {"Save in place", ID_FILE_SAVE, std::nullopt, "Vexel - first"},
        {"Open", ID_FILE_OPEN, other, "Vexel - other.dat"},
        {"failed Open", ID_FILE_OPEN, m_dir.filePath("missing"), "Vexel - other.dat"},
        {"cancelled Open", ID_FILE_OPEN, std::nullopt, "Vexel - other.dat"},
        {"Save As", ID_FILE_SAVE_AS, m_dir.filePath("second.txt"), "Vexel - second.txt"},
        {"New", ID_FILE_NEW, std::nullopt, "Vexel - Untitled"},
    };
    for (const auto& step : steps) {
        // Both lists are replaced in every step, so an answer that no dialog took cannot leak into
        // a later command.
        m_ui->openAnswers = {step.answer};
        m_ui->saveAsAnswers = {step.answer};
        Command(step.command);
        EXPECT_EQ(Caption(), step.caption) << step.what;
    }
    // Only the missing file is reported; cancelling a dialog stays silent.
    EXPECT_EQ(m_ui->reports, QStringList{m_dir.filePath("missing") + " was not found."});
    EXPECT_EQ(QFileInfo(m_dir.filePath("first")).size(), 0);
    EXPECT_EQ(QFileInfo(m_dir.filePath("second.txt")).size(), 0);
    EXPECT_EQ(QFileInfo(other).size(), 1);
}

// New and Open rebuild the picture at the window's size of the moment, from
// the texts the view holds now: the parameter file is neither read nor
// written. Save, and Open of the document's own file, leave the picture alone.
TEST_F(AppFileCommands, NewAndOpenRebuildThePictureAtTheCurrentSize)
{
    const auto file = MakeFile("chart", "bytes");
    View().m_strRatio = "7";
    // The file must be absent at this point, or its absence at the end would not show that the
    // commands wrote none.
    ASSERT_FALSE(QFile::exists("parameters.ini"));
    const struct {
        const char* what;
        QSize frame;
        int command;
        std::optional<QString> answer;
        bool bRebuilt;
    } steps[] = {
        {"New", {640, 480}, ID_FILE_NEW, std::nullopt, true},
        {"Save", {600, 420}, ID_FILE_SAVE, m_dir.filePath("saved"), false},
        {"Open", {520, 400}, ID_FILE_OPEN, file, true},
        {"Open of the same file", {700, 500}, ID_FILE_OPEN, file, false},
        {"cancelled Open", {660, 440}, ID_FILE_OPEN, std::nullopt, false},
    };
    for (const auto& step : steps) {
        ResizeFrame(step.frame.width(), step.frame.height());
        // Taken after the resize, so it is the size the command itself starts from. Save at 600 x
        // 420, for instance, must keep the picture that New made for the 640 x 480 frame.
        const QSize before = PictureSize();
        m_ui->openAnswers = {step.answer};
        m_ui->saveAsAnswers = {step.answer};
        Command(step.command);
        EXPECT_EQ(PictureSize(), step.bRebuilt ? ClientSize() : before) << step.what;
        // If the old size happened to equal the client size, the check above would pass with or
        // without a rebuild; this one rules that out.
        EXPECT_NE(PictureSize(), step.bRebuilt ? before : ClientSize()) << step.what << ": sizes must differ";
    }
    EXPECT_EQ(View().m_strRatio, "7");
    EXPECT_FALSE(QFile::exists("parameters.ini"));
    EXPECT_TRUE(m_ui->reports.isEmpty());
}

TEST_F(AppFileCommands, NoCommandEverAsksWhetherToSave)
{
    ModalWatch watch;
    m_ui->saveAsAnswers = {m_dir.filePath("a")};
    m_ui->openAnswers = {MakeFile("b", "b")};
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_NEW);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_NEW);
    Command(ID_APP_EXIT);
    // The window may close only once events are processed, so the test waits for it to disappear
    // before looking at what the watch collected.
    EXPECT_TRUE(WaitFor([this] { return !m_app.MainFrame()->isVisible(); }));
    QApplication::processEvents();
    EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join('|').toStdString();
}

class StartWithFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_oldFolder); }

    QTemporaryDir m_dir;
    QString m_oldFolder;
};

TEST_F(StartWithFile, AFileOnTheCommandLineIsTheDocument)
{
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // which is enough to be opened as the document.
    QFile(m_dir.filePath("SOMEFILE")).open(QIODevice::WriteOnly);
    CRezonixApp app;
    ASSERT_TRUE(app.InitInstance({"rezonix", "SOMEFILE"}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), "Vexel - SOMEFILE");
    EXPECT_EQ(app.Document()->GetPathName(), m_dir.filePath("SOMEFILE"));
    EXPECT_TRUE(WaitFor([&] { return app.View() && app.View()->m_bmpPicture.IsCreated(); }));
}

TEST_F(StartWithFile, AFileThatCannotBeOpenedIsReportedAndEndsTheRun)
{
    // No scripted dialogs are installed here, so the failure comes up as a real message box during
    // InitInstance. The watch has to exist before that call in order to close it.
    ModalWatch watch;
    CRezonixApp app;
    EXPECT_FALSE(app.InitInstance({"rezonix", "missing"}));
    EXPECT_EQ(app.StartStatus(), 1);
    EXPECT_EQ(watch.seen, QStringList{m_dir.filePath("missing") + " was not found."});
    // The failure is reported before any main window shows, and afterwards there is none at all.
    EXPECT_FALSE(watch.bFrameVisible);
    EXPECT_EQ(app.MainFrame(), nullptr);
}

}  // namespace
