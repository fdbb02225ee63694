/*
 * Tests the main window on its own, without the application object: its menu bar, caption, icon,
 * accelerators and the status text that follows the menus. The expected ids and texts are written
 * out here instead of being read from the resource tables, so an accidental change in a table
 * fails a test. Tests that send keys or open menus first show the window and wait until it is
 * active. Status texts that return through the event loop are waited for, the others are compared
 * at once.
 */
#include <gtest/gtest.h>

#include <span>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "app/CMainFrame.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

namespace {

// One expected menu row, text in UTF-8 with its '&' and '\t' parts.
struct Item {
    int id;  // 0: separator
    const char* text;
};

// Each test gets a new frame, so captions, icons and open menus do not carry over. A QApplication
// must already exist when the fixture is built, as for any widget.
class MainFrameTest : public ::testing::Test {
protected:
    // Counts every entry of the bar, the plain command too: 0 is "Файл", 2 is "?", and 1 gives
    // nullptr because "Параметры" has no menu.
    QMenu* Popup(int index) const { return frame.menuBar()->actions().at(index)->menu(); }

    CMainFrame frame;
};

TEST_F(MainFrameTest, MenuBarIsMenu128)
{
    const QList<QAction*> bar = frame.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Файл"));
    ASSERT_NE(bar[0]->menu(), nullptr);
    // "Параметры" is a command on the bar itself.
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Параметры"));
    EXPECT_EQ(bar[1]->menu(), nullptr);
    // The same QAction object, not merely an equal text, so enabling or triggering by id acts on
    // the entry the user sees.
    EXPECT_EQ(bar[1], frame.Action(ID_PARAMETERS));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("&?"));
    ASSERT_NE(bar[2]->menu(), nullptr);

    const Item file[] = {
        {ID_FILE_NEW, "Созд&ать\tCtrl+N"},
        {ID_FILE_OPEN, "&Открыть...\tCtrl+O"},
        {ID_FILE_SAVE, "&Сохранить\tCtrl+S"},
        {ID_FILE_SAVE_AS, "Сохранить &как..."},
        {0, ""},
        {ID_FILE_PAGE_SETUP, "Параметры страницы"},
        {ID_FILE_PRINT, "&Печать...\tCtrl+P"},
        {ID_FILE_PRINT_PREVIEW, "Пред&варительный просмотр"},
        {ID_FILE_PRINT_SETUP, "Установки принтера"},
        {0, ""},
        {ID_APP_EXIT, "В&ыход"},
    };
    const Item help[] = {{ID_APP_ABOUT, "&О программе..."}};
    // An ASSERT inside leaves only this lambda, so a wrong "Файл" menu does not keep the help menu
    // from being checked.
    const auto check = [](const QMenu* menu, std::span<const Item> expected) {
        const QList<QAction*> actions = menu->actions();
        // Must stop here on a mismatch, since the loop indexes actions by the expected count.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(actions[i]->isSeparator(), expected[i].id == 0);
            if (expected[i].id != 0) {
                // The frame stores the command id in the action's data.
                EXPECT_EQ(actions[i]->data().toInt(), expected[i].id);
                EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].text));
            }
        }
    };
    check(bar[0]->menu(), file);
    check(bar[2]->menu(), help);
}

TEST_F(MainFrameTest, CaptionIsTheTitleUntilADocumentArrives)
{
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexel"));
    // Only the document name is passed in; the frame puts "Vexel - " before it.
    frame.OnUpdateFrameTitle(QStringLiteral("Untitled"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexel - Untitled"));
}

// Qt reads "[*]" in a title as the place of the modified mark; a document's
// name shows as it is.
TEST_F(MainFrameTest, CaptionShowsADocumentNameLiterally)
{
    // Creates the native window without showing it; until then windowHandle() is null.
    frame.winId();
    for (const QString& name : {QStringLiteral("report[*].txt"), QStringLiteral("[*][*]"), QStringLiteral("a[*")}) {
        frame.OnUpdateFrameTitle(name);
        // Asks the native window, since Qt resolves "[*]" on the way there, while windowTitle()
        // returns the text as it was set. For "report[*].txt" the user has to see "Vexel -
        // report[*].txt".
        EXPECT_EQ(frame.windowHandle()->title(), QStringLiteral("Vexel - ") + name);
    }
}

TEST_F(MainFrameTest, WindowIconComesInEverySizeOfIcon128)
{
    frame.SetApplicationIcon();
    const QList<QSize> sizes = frame.windowIcon().availableSizes();
    for (const int side : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // QIcon scales down but never up, so this size needs an image of at least 16 x 16.
    EXPECT_EQ(frame.windowIcon().pixmap(16).size(), QSize(16, 16));
}

// Every key of accelerators 128 gives its command while the window is active;
// the edit and pane keys give commands nobody handles.
TEST_F(MainFrameTest, AcceleratorsGiveTheirCommands)
{
    struct Key {
        QKeyCombination key;
        int id;
    };
    const Key keys[] = {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},      {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},     {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},     {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},     {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY}, {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
        {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE}, {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
    frame.show();
    frame.activateWindow();
    // Qt delivers shortcuts only to the active window; without this wait the clicks below could go
    // nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    for (const Key& key : keys) {
        SCOPED_TRACE(QKeySequence(key.key).toString().toStdString());
        QAction* action = frame.Action(key.id);
        ASSERT_NE(action, nullptr);
        // A new spy for each key, so the count starts at zero even when two keys share a command,
        // as Ctrl+Z and Alt+Backspace do.
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(&frame, key.key.key(), key.key.keyboardModifiers());
        // Zero would also reveal a key bound to two actions: Qt reports such a shortcut as
        // ambiguous and triggers neither.
        EXPECT_EQ(triggered.size(), 1);
    }
    // Commands without a key stay without one.
    for (const int id : {ID_FILE_SAVE_AS, ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                         ID_APP_EXIT, ID_PARAMETERS, ID_APP_ABOUT, ID_FILE_PRINT_DIRECT})
        EXPECT_TRUE(frame.Action(id)->shortcuts().isEmpty()) << id;
}

// Highlighting an item shows its prompt, closing the menu shows the idle text.
TEST_F(MainFrameTest, StatusPaneFollowsTheMenus)
{
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_EQ(frame.StatusText(), QStringLiteral("Готов"));

    QMenuBar* bar = frame.menuBar();
    QMenu* file = Popup(0);
    // Making a bar entry active is what opens its menu; the test needs no mouse for that.
    bar->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    EXPECT_EQ(frame.StatusText(), QString()) << "a popup's title has no prompt";

    // Each prompt is the part of the command's string before the line feed; the short name after
    // it must not show up.
    const struct {
        int id;
        const char* prompt;
    } prompts[] = {
        {ID_FILE_NEW, "Создать новый документ"},
        {ID_FILE_OPEN, "Открыть существующий документ"},
        {ID_FILE_SAVE, "Сохранить текущий документ"},
        {ID_FILE_SAVE_AS, "Сохранить текущий документ под новым именем"},
        {ID_FILE_PAGE_SETUP, "Настроить параметры страницы при печати"},
        {ID_FILE_PRINT, "Напечатать текущий документ"},
        {ID_FILE_PRINT_PREVIEW, "Просмотр содержимого перед печатью"},
        {ID_FILE_PRINT_SETUP, "Выбрать принтер и его параметры"},
        {ID_APP_EXIT, "Выход из программы"},
    };
    for (const auto& row : prompts) {
        // Highlights the item without triggering it, so no command runs.
        file->setActiveAction(frame.Action(row.id));
        EXPECT_EQ(frame.StatusText(), QString::fromUtf8(row.prompt)) << row.id;
    }

    // The mouse on a separator highlights nothing and leaves the pane empty.
    QAction* separator = file->actions().at(4);
    // Index 4 follows the four file commands, New to Save As; the check catches a menu whose order
    // has changed.
    ASSERT_TRUE(separator->isSeparator());
    QTest::mouseMove(file, file->actionGeometry(separator).center());
    EXPECT_EQ(file->activeAction(), nullptr);
    EXPECT_EQ(frame.StatusText(), QString());

    file->hide();
    // The idle text comes back a little after the menu closes, so it is waited for, not compared
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame.StatusText() == QStringLiteral("Готов"); }, 1000));

    // Highlighted on the bar itself, with no menu to open.
    bar->setActiveAction(frame.Action(ID_PARAMETERS));
    EXPECT_EQ(frame.StatusText(), QString()) << "\"Параметры\" has no string";

    QMenu* help = Popup(2);
    bar->setActiveAction(help->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([help] { return help->isVisible(); }));
    help->setActiveAction(frame.Action(ID_APP_ABOUT));
    EXPECT_EQ(frame.StatusText(), QStringLiteral("Показать информацию о программе, ее версии и авторах"));
    help->hide();
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame.StatusText() == QStringLiteral("Готов"); }, 1000));
}

// Alt alone puts the menu bar under the keyboard with "Файл" highlighted;
// Esc leaves it without a menu ever opening, and the idle text comes back.
TEST_F(MainFrameTest, StatusPaneIsIdleAgainAfterAltThenEsc)
{
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Pressing and releasing Alt with no other key between is what hands the keyboard to the menu
    // bar.
    QTest::keyClick(&frame, Qt::Key_Alt);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame.menuBar()->activeAction() != nullptr; }, 1000));
    EXPECT_EQ(frame.StatusText(), QString());
    // Esc goes to the widget that now holds the focus, not to the frame, which would not pass it
    // on to the menu bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(frame.menuBar()->activeAction(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame.StatusText() == QStringLiteral("Готов"); }, 1000));
}

}  // namespace
