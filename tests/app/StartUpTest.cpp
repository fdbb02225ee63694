#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "res/ResourceIds.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using StartUpTest = StartedApp;

TEST_F(StartUpTest, StartsMaximisedWithTheChartFillingTheClientArea)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.MainFrame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->frameGeometry().size(), frame->screen()->availableGeometry().size());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vexel - Untitled"));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Готов"));

    const CRezonixView* view = m_app.View();
    const QSize client = view->viewport()->size() * view->devicePixelRatio();
    EXPECT_EQ(QSize(view->m_bmpPicture.GetSize().cx, view->m_bmpPicture.GetSize().cy), client);
    EXPECT_GT(view->m_sizePicture.cx, 0);
    // The icon follows the first picture.
    EXPECT_TRUE(QTest::qWaitFor([frame] { return !frame->windowIcon().isNull(); }, 5000));
}

struct ParameterFileCase {
    const char* name;
    QByteArray before;  // "<missing>": no file
    std::string ratio;
    std::string quality;
    QByteArray after;
    QByteArray bak = "<missing>";  // "parameters.ini.bak" after the run
};

class StartUpWithFileTest : public StartedApp, public ::testing::WithParamInterface<ParameterFileCase> {};

// A text file of that common name, as another program keeps it.
const QByteArray kForeignIni = "[General]\nlastFolder=/home/user/projects/converter\nrecent=board-a.kicad_pcb\n"
                               "zoom=1.25\n[Window]\ngeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\n";

// The texts are loaded when the view is created and saved when it goes; a
// malformed file never stops the start, and whatever of it was not the
// program's own two strings is kept beside it before it is written over.
TEST_P(StartUpWithFileTest, LoadsAndSavesTheTexts)
{
    const ParameterFileCase& c = GetParam();
    if (c.before != "<missing>")
        WriteAll(FilePath("parameters.ini"), c.before);

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app.View()->m_strRatio, c.ratio);
    EXPECT_EQ(m_app.View()->m_strQuality, c.quality);

    m_app.ExitInstance();
    EXPECT_EQ(ReadAll(FilePath("parameters.ini")).toHex(' '), c.after.toHex(' '));
    const QByteArray bak = QFile::exists(FilePath("parameters.ini.bak")) ? ReadAll(FilePath("parameters.ini.bak"))
                                                                          : QByteArray("<missing>");
    EXPECT_EQ(bak, c.bak);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartUpWithFileTest,
    ::testing::Values(
        ParameterFileCase{"NoFile", "<missing>", "5", "0.4", QByteArray("\x03" "0.4" "\x01" "5", 6)},
        ParameterFileCase{"Saved", QByteArray("\x04" "0.25" "\x01" "7", 7), "7", "0.25",
                          QByteArray("\x04" "0.25" "\x01" "7", 7)},
        ParameterFileCase{"BothEmpty", QByteArray("\x00\x00", 2), "", "", QByteArray("\x00\x00", 2)},
        ParameterFileCase{"SecondPrefixMissing", QByteArray("\x00", 1), "5", "",
                          QByteArray("\x00\x01" "5", 3), QByteArray("\x00", 1)},
        ParameterFileCase{"ContentTooShort", QByteArray("\x0A" "0.123", 6), "5", "0.4",
                          QByteArray("\x03" "0.4" "\x01" "5", 6), QByteArray("\x0A" "0.123", 6)},
        ParameterFileCase{"BytesAfterTheStrings", QByteArray("\x01" "2" "\x01" "3" "tail", 8), "3", "2",
                          QByteArray("\x01" "2" "\x01" "3", 4), QByteArray("\x01" "2" "\x01" "3" "tail", 8)},
        // Its first byte, '[', reads as a length of 91; the second length runs past the end.
        ParameterFileCase{"AnotherProgramsIni", kForeignIni, "5", kForeignIni.mid(1, 91).toStdString(),
                          kForeignIni.left(92) + "\x01" "5", kForeignIni}),
    [](const ::testing::TestParamInfo<ParameterFileCase>& info) { return std::string(info.param.name); });

// A 4 KiB sparse file whose first string claims a gibibyte: not read, the
// defaults, and at exit the claim goes aside as it was, holes and all.
TEST_F(StartUpTest, HugeSparseFileIsNotReadAndIsKeptAside)
{
    WriteAll(FilePath("parameters.ini"), QByteArray("\xFF\xFF\xFF\x00\x00\x00\x40", 7));
    const qint64 claimed = (qint64(1) << 30) + 7;
    ASSERT_TRUE(QFile::resize(FilePath("parameters.ini"), claimed));

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app.View()->m_strQuality, "0.4");
    EXPECT_EQ(m_app.View()->m_strRatio, "5");
    m_app.ExitInstance();

    EXPECT_EQ(ReadAll(FilePath("parameters.ini")), QByteArray("\x03" "0.4" "\x01" "5", 6));
    EXPECT_EQ(QFileInfo(FilePath("parameters.ini.bak")).size(), claimed);
}

// Started in a folder whose name is not UTF-8, the run still reads and
// saves its file there.
TEST_F(StartUpTest, SavesInAFolderWhoseNameIsNotUtf8)
{
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/\xc0\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::chdir(folder.constData()), 0);
    ASSERT_TRUE(Start());
    m_app.View()->m_strRatio = "7";
    m_app.ExitInstance();
    std::FILE* file = std::fopen((folder + "/parameters.ini").constData(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[16] = {};
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(QByteArray(bytes, static_cast<qsizetype>(n)), QByteArray("\x03" "0.4" "\x01" "7", 6));
}

TEST_F(StartUpTest, AboutBoxIsCentredOnTheMainWindowAndClosesEveryWay)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.MainFrame();

    const std::function<void(QDialog*)> closers[] = {
        [](QDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Return); },
        [](QDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); },
        [](QDialog* dlg) { dlg->findChild<QPushButton*>()->click(); },
        [](QDialog* dlg) { dlg->close(); },
    };
    for (const auto& close : closers) {
        bool seen = false;
        WhenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<CAboutDlg*>(modal);
            ASSERT_NE(dlg, nullptr);
            seen = true;
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("О программе"));
            const auto* ok = dlg->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), QStringLiteral("OK"));
            EXPECT_TRUE(ok->isDefault());
            bool named = false;
            for (const QLabel* label : dlg->findChildren<QLabel*>())
                named = named || label->text() == QStringLiteral("Vexel");
            EXPECT_TRUE(named);
            const QPoint offset = dlg->frameGeometry().center() - frame->frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 2);
            close(dlg);
        });
        frame->Action(ID_APP_ABOUT)->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(StartUpTest, ExitClosesTheWindowAndSaves)
{
    ASSERT_TRUE(Start());
    m_app.MainFrame()->Action(ID_APP_EXIT)->trigger();
    EXPECT_FALSE(m_app.MainFrame()->isVisible());
    m_app.ExitInstance();
    EXPECT_EQ(m_app.MainFrame(), nullptr);
    EXPECT_TRUE(QFile::exists(FilePath("parameters.ini")));
}

// A termination signal or the session's end while the dialog is open: the
// dialog is cancelled and the run closes as Exit closes it.
TEST_F(StartUpTest, EndOfSessionCancelsTheOpenDialogThenClosesAsExitDoes)
{
    ASSERT_TRUE(Start());
    bool seen = false;
    WhenModal([&](QWidget* modal) {
        seen = true;
        for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
            edit->setText(QStringLiteral("9"));
        m_app.OnEndSession();
    });
    m_app.MainFrame()->Action(ID_PARAMETERS)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(m_app.MainFrame()->isVisible());
    EXPECT_EQ(m_app.View()->m_strQuality, "0.4");
    EXPECT_EQ(m_app.View()->m_strRatio, "5");
    m_app.ExitInstance();
    EXPECT_EQ(ReadAll(FilePath("parameters.ini")).toHex(' '), QByteArray("\x03" "0.4" "\x01" "5", 6).toHex(' '));
}

// The session manager's checkpoint saves the texts and the run goes on; the
// end saves them again.
// Started over a file that is not the program's own: the checkpoint keeps its
// bytes aside, and the exit's save does not copy the new file over them.
TEST_F(StartUpTest, ACheckpointSavesAndTheRunGoesOn)
{
    WriteAll(FilePath("parameters.ini"), kForeignIni);
    ASSERT_TRUE(Start());
    m_app.View()->m_strQuality = "0.25";
    m_app.OnCommitData();
    EXPECT_EQ(ReadAll(FilePath("parameters.ini")).toHex(' '), QByteArray("\x04" "0.25" "\x01" "5", 7).toHex(' '));
    EXPECT_TRUE(m_app.MainFrame()->isVisible());

    m_app.View()->m_strRatio = "7";
    m_app.ExitInstance();
    EXPECT_EQ(ReadAll(FilePath("parameters.ini")).toHex(' '), QByteArray("\x04" "0.25" "\x01" "7", 7).toHex(' '));
    EXPECT_EQ(ReadAll(FilePath("parameters.ini.bak")), kForeignIni);
}

// A save that fails at exit (the file may not grow that far) is reported once
// the frame and the view are gone: the box's loop runs over nothing
// half-deleted, and the box is no dead window's child.
TEST_F(StartUpTest, AFailedSaveAtExitIsReportedOnceTheWindowIsGone)
{
    ASSERT_TRUE(Start());
    m_app.View()->m_strQuality = std::string(8192, '7');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    QString shown;
    bool frameGone = false;
    const QWidget* parent = nullptr;
    WhenModal([&](QWidget* modal) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        frameGone = m_app.MainFrame() == nullptr && m_app.View() == nullptr;
        parent = box->parentWidget();
        box->accept();
    });
    m_app.ExitInstance();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(shown.startsWith(QStringLiteral("Disk full while accessing "))) << shown.toStdString();
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct SwitchCase {
    const char* name;
    QStringList args;
    bool starts;
    bool showsUnregistered;
};

class StartUpSwitchTest : public StartedApp, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StartUpSwitchTest, EndsOrStartsAsTheSwitchSays)
{
    const SwitchCase& c = GetParam();
    QString shown;
    if (c.showsUnregistered) {
        WhenModal([&shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Vexel"));
            box->accept();
        });
    }
    EXPECT_EQ(Start(c.args), c.starts);
    EXPECT_EQ(m_app.MainFrame() != nullptr, c.starts);
    if (c.showsUnregistered) {
        EXPECT_EQ(shown, QStringLiteral(
                             "System registry entries have been removed and the INI file (if any) was deleted."));
    }
    if (!c.starts) {
        EXPECT_FALSE(QFile::exists(FilePath("parameters.ini"))) << "ending at once saves nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, StartUpSwitchTest,
    ::testing::Values(SwitchCase{"Register", {"/Register"}, false, false},
                      SwitchCase{"Regserver", {"-regserver"}, false, false},
                      SwitchCase{"Unregister", {"/Unregister"}, false, true},
                      SwitchCase{"UnregisterEmbedded", {"/Embedding", "/Unregserver"}, false, false},
                      SwitchCase{"Embedding", {"/Embedding"}, true, false},
                      SwitchCase{"Automation", {"/Automation"}, true, false},
                      SwitchCase{"Dde", {"/dde"}, true, false},
                      SwitchCase{"Unknown", {"/nosuchswitch"}, true, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
