/*
 * Drives the parameter dialog and the save-failure box with real key presses and clicks, and
 * checks what is shown and which texts come back. A modal call blocks until its window closes, so
 * a test first queues the user's actions with WhenShown and then makes the call; the queued
 * function runs inside the modal event loop. Results leave that function through captured
 * variables, which the test checks once the call has returned. The widgets need a QApplication, so
 * main creates one before any test runs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "params/CParametrs.h"
#include "params/EditParameters.h"
#include "params/NormalizeDecimalPoint.h"
#include "params/ParameterSaveFailureBox.h"
#include "platform/text/AnsiText.h"
#include "res/ResourceIds.h"

namespace {

// The lookups go by object name and give null when no child has it. The tests use the result
// directly, so a widget renamed in the dialog must be renamed here too.
QLineEdit* RatioEdit(QWidget* dlg) { return dlg->findChild<QLineEdit*>("ratioEdit"); }
QLineEdit* QualityEdit(QWidget* dlg) { return dlg->findChild<QLineEdit*>("qualityEdit"); }
QPushButton* Button(QWidget* dlg, const char* name) { return dlg->findChild<QPushButton*>(name); }

// Runs what the user does once the modal dialog is up and active; a dialog
// still open afterwards (a failed step) is rejected so the test cannot hang.
void WhenShown(std::function<void(QWidget*)> act)
{
    // A timer of 0 ms fires when an event loop next runs, here the one the modal call starts.
    // WhenShown has returned by then, so act is captured by copy. What act itself holds by
    // reference must live until the modal call ends.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Waiting for the window to be active matters for the keys: before that the dialog may
        // have no focus widget to receive them.
        if (!modal || !QTest::qWaitForWindowActive(modal)) {
            ADD_FAILURE() << "no active modal dialog";
            if (modal)
                modal->close();
            return;
        }
        act(modal);
        // The pointer is compared before it is followed. A dialog that act has closed may already
        // be destroyed; the comparison is then false and isVisible() is not called on it.
        if (modal == QApplication::activeModalWidget() && modal->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            modal->close();
        }
    });
}

// Gives a test a shown main window of known size and one dialog object, which may be run modally
// several times within the test.
class CParametrsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main.resize(800, 600);
        m_main.show();
        m_main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
    }

    QMainWindow m_main;
    CParametrs m_dlg;
};

TEST_F(CParametrsTest, TemplateTextsAndDefaults)
{
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("Параметры"));
    // These are the Cyrillic letters that look like Latin O and K; a caption typed in Latin would
    // look the same and fail.
    EXPECT_EQ(Button(&m_dlg, "okButton")->text(), QStringLiteral("\u041E\u041A"));
    EXPECT_TRUE(Button(&m_dlg, "okButton")->isDefault());
    EXPECT_EQ(Button(&m_dlg, "cancelButton")->text(), QStringLiteral("Отмена"));
    QStringList labels;
    for (QLabel* label : m_dlg.findChildren<QLabel*>()) {
        labels << label->text();
        // A label narrower than its size hint would clip its text in the font in use.
        EXPECT_GE(label->width(), label->sizeHint().width()) << "cut: " << label->text().toStdString();
    }
    // Sorted so that the order in which the labels were created does not matter.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Добротность контура"), QStringLiteral("Отношение Lm/Lr")}));
    EXPECT_EQ(RatioEdit(&m_dlg)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(m_dlg.m_strRatio, "5");
    EXPECT_EQ(m_dlg.m_strQuality, "0.4");
}

TEST_F(CParametrsTest, GeometryFollowsDialogUnitsOfItsFont)
{
    const QFontMetrics metrics(m_dlg.font());
    // The average width of the 52 letters, rounded: an advance of 364 gives 364 / 26 = 14 and (14
    // + 1) / 2 = 7.
    const int baseX = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Scales dialog units to pixels, rounding to the nearest: 145 units at a base of 7 are (1015 +
    // 2) / 4 = 254. Horizontal units are quarters of baseX, vertical ones eighths of baseY.
    auto px = [](int units, int base, int per) { return (units * base + per / 2) / per; };
    EXPECT_EQ(m_dlg.size(), QSize(px(145, baseX, 4), px(65, baseY, 8)));
    EXPECT_EQ(Button(&m_dlg, "cancelButton")->geometry(),
              QRect(px(80, baseX, 4), px(44, baseY, 8), px(50, baseX, 4), px(14, baseY, 8)));
    EXPECT_EQ(QualityEdit(&m_dlg)->geometry(),
              QRect(px(100, baseX, 4), px(24, baseY, 8), px(30, baseX, 4), px(12, baseY, 8)));
}

TEST_F(CParametrsTest, TabOrderStartsAtOkAndSkipsTheLabels)
{
    QStringList visited;
    WhenShown([&visited](QWidget* dlg) {
        // Five steps for four widgets, so that the last one shows the focus coming round to OK.
        for (int i = 0; i < 5; ++i) {
            visited << dlg->focusWidget()->objectName();
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(visited, (QStringList{"okButton", "cancelButton", "ratioEdit", "qualityEdit", "okButton"}));
}

TEST_F(CParametrsTest, ShownCentredOnTheMainWindowWithTheTextsCopiedIn)
{
    // A comma and an empty text show that the dialog displays what it is given, without
    // normalising it or putting a default in.
    std::string ratio = "1,5";
    std::string quality = "";
    QRect shownAt;
    QString shownRatio, shownQuality;
    WhenShown([&](QWidget* dlg) {
        shownAt = dlg->frameGeometry();
        shownRatio = RatioEdit(dlg)->text();
        shownQuality = QualityEdit(dlg)->text();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EditParameters(m_dlg, ratio, quality);
    EXPECT_EQ(shownRatio, "1,5");
    EXPECT_EQ(shownQuality, "");
    // Halving odd sizes can shift the centre by a pixel in each direction, hence 2.
    EXPECT_LE((shownAt.center() - m_main.frameGeometry().center()).manhattanLength(), 2);
}

// Each way out of the dialog after both fields were edited.
TEST_F(CParametrsTest, OnlyOkTakesTheEditedTextsBack)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leave;
        bool taken;
    };
    const Case cases[] = {
        {"OK button", [](QWidget* dlg) { QTest::mouseClick(Button(dlg, "okButton"), Qt::LeftButton); }, true},
        {"Enter in a field", [](QWidget* dlg) { QTest::keyClick(QualityEdit(dlg), Qt::Key_Return); }, true},
        {"Cancel button", [](QWidget* dlg) { QTest::mouseClick(Button(dlg, "cancelButton"), Qt::LeftButton); },
         false},
        {"Esc", [](QWidget* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); }, false},
        {"close box", [](QWidget* dlg) { dlg->close(); }, false},
    };
    for (const Case& c : cases) {
        std::string ratio = "5";
        std::string quality = "0.4";
        WhenShown([&c](QWidget* dlg) {
            // An emptied field and a trailing space must come back as they are: neither a default
            // nor trimming is expected.
            RatioEdit(dlg)->setText(QString());
            QualityEdit(dlg)->selectAll();
            QTest::keyClicks(QualityEdit(dlg), QStringLiteral("0,25 "));
            QualityEdit(dlg)->insert(QStringLiteral("ж"));  // QTest types ASCII only
            c.leave(dlg);
        });
        const bool ok = EditParameters(m_dlg, ratio, quality);
        EXPECT_EQ(ok, c.taken) << c.name;
        EXPECT_EQ(ratio, c.taken ? "" : "5") << c.name;
        // The expected bytes are converted at run time, because those of the Cyrillic letter
        // depend on the code page.
        EXPECT_EQ(quality, c.taken ? platform::QStringToAnsi(QStringLiteral("0,25 ж")) : "0.4") << c.name;
    }
}

TEST_F(CParametrsTest, EnterAtOnceConfirmsUnchangedAndNormalisedTextsShowNextTime)
{
    std::string ratio = "5";
    std::string quality = "0,4";
    // With no focus widget the key goes to the dialog itself, where Return presses the default
    // button.
    WhenShown([](QWidget* dlg) { QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg,
                                                 Qt::Key_Return); });
    ASSERT_TRUE(EditParameters(m_dlg, ratio, quality));
    EXPECT_EQ(quality, "0,4");

    // What the chart does with the view's texts after OK.
    NormalizeDecimalPoint(ratio);
    NormalizeDecimalPoint(quality);
    QString shown;
    WhenShown([&shown](QWidget* dlg) {
        shown = QualityEdit(dlg)->text();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditParameters(m_dlg, ratio, quality));
    EXPECT_EQ(shown, "0.4");
}

TEST_F(CParametrsTest, LongTextsAreNotCut)
{
    // A QLineEdit holds 32767 characters unless its limit is raised, so a text of 70000 would come
    // back cut.
    std::string ratio(70000, '1');
    std::string quality = "0.4";
    WhenShown([](QWidget* dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
    ASSERT_TRUE(EditParameters(m_dlg, ratio, quality));
    EXPECT_EQ(ratio.size(), 70000u);
}

TEST(ParameterSaveFailureBox, ShowsTheFileErrorOnceWithStopIcon)
{
    ParameterSaveResult result;
    result.status = ParameterSaveStatus::Failed;
    result.errnoValue = ENOSPC;
    result.fullPath = "/data/parameters.ini";

    int shown = 0;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed assertion returns from this function alone; WhenShown then finds the window
        // still open and closes it.
        ASSERT_NE(box, nullptr);
        ++shown;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    ReportParameterSaveFailure(result);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, "Vexel");
    EXPECT_EQ(text, "Disk full while accessing /data/parameters.ini.");
    EXPECT_EQ(icon, QMessageBox::Critical);

    for (ParameterSaveStatus quiet : {ParameterSaveStatus::Saved, ParameterSaveStatus::Skipped}) {
        result.status = quiet;
        ReportParameterSaveFailure(result);  // would block if it showed anything
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Headless even when CTest lists the cases, which it does without the test environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built after the platform is set, since the constructor reads that variable, and kept on the
    // stack of main so that it outlives the widgets of the fixtures.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
