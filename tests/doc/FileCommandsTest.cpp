/*
 * Tests New, Open, Save and Save As on a document and its template, with a plain widget as the
 * window and no application around them. Opening with an empty path means New, while a path means
 * Open; the save functions fetch a name from the scripted dialogs when they need one. The
 * template's callback counts how often the view would be rebuilt. Tests compare that count, the
 * document's title and path, the reports and the files on disk after each command.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "support/TempFolderTest.h"
#include "app/document/Document.h"
#include "app/document/SingleDocTemplate.h"
#include "FakeFileCommandUi.h"

namespace {

// A document that stores nothing, like the program's, but can be told to fail.
class EmptyDocument : public Document {
public:
    int serializeCalls = 0;
    // Left empty, Serialize succeeds. A function that throws makes the store or load fail while
    // the file is already open.
    std::function<void()> failure;

protected:
    void Serialize(DocumentArchive&) override
    {
        // Counted before the failure is thrown, so failed attempts count as well.
        ++serializeCalls;
        if (failure)
            failure();
    }
};

class FileCommands : public TempFolderTest {
protected:
    FileCommands()
    {
        auto ui = std::make_unique<FakeFileCommandUi>();
        m_ui = ui.get();
        m_doc.SetFileUi(std::move(ui));
        m_template.OpenDocumentFile(QString());  // start-up's New
        // The New above already counts as an update, so the counter goes back to zero and tests
        // see only the rebuilds they cause.
        m_initialUpdates = 0;
    }

    // The modified flag is expected to be clear after every command checked here, whether it
    // succeeded, failed or was cancelled.
    void ExpectState(const QString& title, const QString& path, const char* where) const
    {
        EXPECT_EQ(m_doc.GetTitle(), title) << where;
        EXPECT_EQ(m_doc.GetPathName(), path) << where;
        EXPECT_FALSE(m_doc.IsModified()) << where;
    }

    EmptyDocument m_doc;
    FakeFileCommandUi* m_ui = nullptr;
    QWidget m_frame;
    int m_initialUpdates = 0;
    // Declared last because it uses the document, the frame and the counter: they exist before it
    // and are destroyed after it.
    SingleDocTemplate m_template{m_doc, &m_frame, [this] { ++m_initialUpdates; }};
};

TEST_F(FileCommands, SaveOfANewDocumentAsksForANameAndWritesZeroBytesUnderIt)
{
    ExpectState("Untitled", "", "new");
    QStringList titles;
    // Connected after the fixture's New, so the list holds only the title changes caused by the
    // save.
    QObject::connect(&m_doc, &Document::TitleChanged, [&](const QString& title) { titles << title; });
    m_ui->saveAsAnswers = {PathOf("plain")};

    m_doc.OnFileSave();

    EXPECT_EQ(m_ui->saveAsProposals, QStringList{"Untitled"});
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
    EXPECT_EQ(QFileInfo(PathOf("plain")).size(), 0);
    ExpectState("plain", PathOf("plain"), "saved");
    EXPECT_EQ(titles, QStringList{"plain"});
    EXPECT_EQ(m_initialUpdates, 0);  // saving leaves the view alone
    EXPECT_TRUE(m_ui->reports.isEmpty());
}

TEST_F(FileCommands, SaveAsOverAnExistingFileLeavesItEmpty)
{
    const auto path = MakeFile("chart.dat", "previous content");
    m_ui->saveAsAnswers = {path};
    m_doc.OnFileSaveAs();
    EXPECT_EQ(ContentOf(path), QByteArray());
    ExpectState("chart.dat", path, "saved as");
}

TEST_F(FileCommands, CancellingSaveAsWritesNothing)
{
    m_ui->saveAsAnswers = {std::nullopt};
    m_doc.OnFileSaveAs();
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    ExpectState("Untitled", "", "cancelled");
}

TEST_F(FileCommands, OpenReadsNothingAndRebuildsTheView)
{
    // The length covers the 17 bytes of the text plus the literal's closing zero; comparing all 18
    // later shows that opening altered nothing.
    const QByteArray bytes("\x89PNG\r\n\x1a\n whatever", 18);
    const auto path = MakeFile("picture.png", bytes);

    EXPECT_TRUE(m_template.OpenDocumentFile(path));

    EXPECT_EQ(ContentOf(path), bytes);
    ExpectState("picture.png", path, "opened");
    EXPECT_EQ(m_initialUpdates, 1);
    EXPECT_EQ(m_doc.serializeCalls, 1);

    // An empty file opens too, without anything to load.
    const auto empty = MakeFile("empty", {});
    EXPECT_TRUE(m_template.OpenDocumentFile(empty));
    ExpectState("empty", empty, "opened empty");
    // Still one: the empty file skipped Serialize, yet the view was rebuilt for it.
    EXPECT_EQ(m_doc.serializeCalls, 1);
    EXPECT_EQ(m_initialUpdates, 2);
}

TEST_F(FileCommands, OpenOfTheDocumentsOwnFileOnlyActivatesTheWindow)
{
    const auto path = MakeFile("same", "x");
    ASSERT_TRUE(m_template.OpenDocumentFile(path));
    // Minimised first, so that bringing the window back is a visible effect of reopening.
    m_frame.showMinimized();
    const int updates = m_initialUpdates;
    const int loads = m_doc.serializeCalls;

    // Spelled differently on purpose: "/./same" reduces to the path already open, so neither a
    // load nor a rebuild may follow.
    EXPECT_TRUE(m_template.OpenDocumentFile(m_dir.path() + "/./same"));

    EXPECT_EQ(m_initialUpdates, updates);
    EXPECT_EQ(m_doc.serializeCalls, loads);
    EXPECT_FALSE(m_frame.isMinimized());
    ExpectState("same", path, "reopened");

    // Another case is another file.
    const auto upper = MakeFile("SAME", "y");
    EXPECT_TRUE(m_template.OpenDocumentFile(upper));
    ExpectState("SAME", upper, "other case");
    EXPECT_EQ(m_initialUpdates, updates + 1);
}

TEST_F(FileCommands, NewForgetsTheFileAndRebuildsTheView)
{
    ASSERT_TRUE(m_template.OpenDocumentFile(MakeFile("a", "x")));
    EXPECT_TRUE(m_template.OpenDocumentFile(QString()));
    ExpectState("Untitled", "", "new");
    // One update for the Open and one for the New.
    EXPECT_EQ(m_initialUpdates, 2);
}

TEST_F(FileCommands, SaveWritesInPlaceOrAsksWhenTheFileIsGoneOrReadOnly)
{
    const auto path = MakeFile("doc", {});
    ASSERT_TRUE(m_template.OpenDocumentFile(path));
    // The cases share one path and run in order: the second deletes the file, and the third makes
    // it anew with the text "kept" before taking away write permission.
    const struct {
        const char* what;
        std::function<void()> prepare;
        bool bDialog;
    } cases[] = {
        {"writable file", [&] { MakeFile("doc", "grown meanwhile"); }, false},
        {"deleted file", [&] { QFile::remove(path); }, true},
        {"read-only file", [&] { MakeFile("doc", "kept"); ::chmod(QFile::encodeName(path).constData(), 0444); }, true},
    };
    for (const auto& c : cases) {
        c.prepare();
        m_ui->saveAsProposals.clear();
        // A dialog that does appear is cancelled, so the document must keep its title and path
        // even when its file is gone.
        m_ui->saveAsAnswers = {std::nullopt};
        m_doc.OnFileSave();
        // The dialog proposes the full current path, not just the title; an empty list means that
        // no dialog was shown.
        EXPECT_EQ(m_ui->saveAsProposals, c.bDialog ? QStringList{path} : QStringList{}) << c.what;
        ExpectState("doc", path, c.what);
    }
    EXPECT_EQ(ContentOf(path), QByteArray("kept"));  // the cancelled Save As wrote nothing
    EXPECT_TRUE(m_ui->reports.isEmpty());
}

// Every failure names its cause and the full path, and leaves the document
// as it was.
TEST_F(FileCommands, FailuresAreReportedWithTheFullPath)
{
    // A document with a file of its own is open throughout, so a failing command that changed the
    // title or path would be noticed.
    const auto named = MakeFile("named", {});
    ASSERT_TRUE(m_template.OpenDocumentFile(named));
    const auto regular = MakeFile("regular", "r");
    QDir(m_dir.path()).mkdir("folder");
    // The texts group several causes: opening or saving over a folder reads as denied access, and
    // a path that runs through a regular file reads as an invalid path.
    const struct {
        const char* what;
        std::function<bool()> command;
        QString text;
    } cases[] = {
        {"open a missing file", [&] { return m_template.OpenDocumentFile(PathOf("missing")); },
         PathOf("missing") + " was not found."},
        {"open a folder", [&] { return m_template.OpenDocumentFile(PathOf("folder")); },
         "Access to " + PathOf("folder") + " was denied."},
        {"save as over a folder",
         [&] {
             m_ui->saveAsAnswers = {PathOf("folder")};
             // An empty name makes DoSave ask the dialog, which returns the answer set just
             // before.
             return m_doc.DoSave(QString());
         },
         "Access to " + PathOf("folder") + " was denied."},
        {"save as below a file",
         [&] {
             m_ui->saveAsAnswers = {regular + "/x"};
             return m_doc.DoSave(QString());
         },
         regular + "/x contains an invalid path."},
        {"save as where nothing may be created",
         [&] {
             m_ui->saveAsAnswers = {QStringLiteral("/proc/rezonix-document")};
             return m_doc.DoSave(QString());
         },
         "/proc/rezonix-document was not found."},
    };
    for (const auto& c : cases) {
        m_ui->reports.clear();
        EXPECT_FALSE(c.command()) << c.what;
        EXPECT_EQ(m_ui->reports, QStringList{c.text}) << c.what;
        ExpectState("named", named, c.what);
    }
    EXPECT_EQ(m_initialUpdates, 1);  // only the successful Open
    EXPECT_EQ(ContentOf(regular), QByteArray("r"));
}

TEST_F(FileCommands, AFailedSaveAsRemovesOnlyAFileItCreated)
{
    m_doc.failure = [] { throw std::system_error(ENOSPC, std::generic_category()); };
    const auto existing = MakeFile("existing", "old");
    // The two saves below take these answers in order, first the new name and then the existing
    // file.
    m_ui->saveAsAnswers = {PathOf("fresh"), existing};

    EXPECT_FALSE(m_doc.DoSave(QString()));
    // The failed save had created this file itself, so it takes it away again; the one that was
    // there before has to stay.
    EXPECT_FALSE(QFile::exists(PathOf("fresh")));
    EXPECT_FALSE(m_doc.DoSave(QString()));
    EXPECT_TRUE(QFile::exists(existing));

    EXPECT_EQ(m_ui->reports, (QStringList{"Disk full while accessing " + PathOf("fresh") + ".",
                                          "Disk full while accessing " + existing + "."}));
    ExpectState("Untitled", "", "after failed saves");
}

TEST_F(FileCommands, FailuresThatAreNotTheFilesGetTheCommandsText)
{
    m_doc.failure = [] { throw std::runtime_error("not the file"); };
    const auto path = MakeFile("loaded", "x");
    // This Open succeeds although the failure is already set, because Serialize is not called for
    // an empty file. It accounts for the single update expected at the end.
    ASSERT_TRUE(m_template.OpenDocumentFile(MakeFile("first", {})));  // empty: nothing loaded

    m_ui->saveAsAnswers = {PathOf("out")};
    // A failed save keeps the current document, unlike the failed load further down.
    EXPECT_FALSE(m_doc.DoSave(QString()));
    ExpectState("first", PathOf("first"), "failed save");

    // The load failed with the file open: the document is a new one again,
    // and the view is not rebuilt.
    EXPECT_FALSE(m_template.OpenDocumentFile(path));
    ExpectState("Untitled", "", "failed load");
    EXPECT_EQ(m_initialUpdates, 1);

    // The exception carries no error code, so neither text names a path or a cause.
    EXPECT_EQ(m_ui->reports, (QStringList{"Failed to save document.", "Failed to open document."}));
}

}  // namespace
