/*
 * Checks a screen's nominal resolution as a plain calculation, then drives a started application
 * to see when the chart's picture is redrawn and when the view's texts change. The window tests
 * share one method: once Start() has waited for the first picture, a marker colour goes into its
 * corner pixel, the window or a command is exercised, and the marker's survival tells whether the
 * picture was drawn again. Where nothing should change, DrawChart() follows as a counter-check
 * that the test can see a change at all.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>

#include "AppFixture.h"
#include "app/view/ScreenDeviceCaps.h"
#include "params/CParametrs.h"
#include "res/ResourceIds.h"

namespace {

// A pixel no drawing of the chart leaves: if it survives, nothing was redrawn.
const QRgb kMarker = qRgb(255, 0, 255);

void MarkPicture(const CRezonixView& view)
{
    // The cast reaches the view's own image through its const accessor; marking a copy would leave
    // nothing for a redraw to wipe out.
    const_cast<QImage&>(view.m_bmpPicture.Image()).setPixel(0, 0, kMarker);
}

bool IsMarked(const CRezonixView& view)
{
    return view.m_bmpPicture.Image().pixel(0, 0) == kMarker;
}

struct ScreenCase {
    int width;
    int height;
    double ratio;
    double dpi;
    platform::DeviceCaps caps;
};

// Millimetres at the logical dpi, pixels in device pixels.
TEST(ScreenDeviceCapsTest, NominalResolution)
{
    // The ratio scales the pixels but not the millimetres: 800 x 600 at 1.25 is 1000 x 750 pixels,
    // while 800 / 96 * 25.4 = 211.67 rounds to 212 mm.
    const ScreenCase cases[] = {
        {1920, 1080, 1.0, 96.0, {1920, 1080, 508, 286}},
        {1920, 1080, 2.0, 96.0, {3840, 2160, 508, 286}},
        {1280, 1024, 1.0, 120.0, {1280, 1024, 271, 217}},
        {800, 600, 1.25, 96.0, {1000, 750, 212, 159}},
    };
    for (const ScreenCase& c : cases) {
        EXPECT_EQ(ScreenDeviceCaps(c.width, c.height, c.ratio, c.dpi, c.dpi), c.caps)
            << c.width << "x" << c.height << " @" << c.ratio << " " << c.dpi << " dpi";
    }
}

using ChartViewTest = StartedApp;

// The picture keeps its size and pixels whatever happens to the window.
TEST_F(ChartViewTest, ResizingNeverRedrawsThePicture)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.MainFrame();
    CRezonixView* view = m_app.View();
    const platform::Size size = view->m_sizePicture;
    MarkPicture(*view);

    frame->showNormal();
    frame->resize(300, 200);
    // Runs the event loop, so that the resize and its repaint are handled before the marker is
    // checked.
    QTest::qWait(50);
    frame->showMaximized();
    QTest::qWait(50);

    EXPECT_EQ(view->m_sizePicture, size);
    EXPECT_TRUE(IsMarked(*view));

    view->DrawChart();
    EXPECT_FALSE(IsMarked(*view)) << "the check above could not see a redraw";
}

// The chart drawn ahead of the first picture touches neither the picture nor
// the texts (which drawing normalises).
TEST_F(ChartViewTest, PreparingTheChartChangesNothingOfTheView)
{
    ASSERT_TRUE(Start());
    CRezonixView* view = m_app.View();
    const platform::Size size = view->m_sizePicture;
    MarkPicture(*view);
    // Trailing zeros make these texts ones that drawing would rewrite, so an unwanted change
    // shows.
    view->m_strRatio = "7.50";
    view->m_strQuality = "0.40";
    view->m_strLabel = "before";

    view->PrepareChart();
    EXPECT_TRUE(IsMarked(*view));
    EXPECT_EQ(view->m_sizePicture, size);
    EXPECT_EQ(view->m_strRatio, "7.50");
    EXPECT_EQ(view->m_strQuality, "0.40");
    EXPECT_EQ(view->m_strLabel, "before");

    view->DrawChart();
    EXPECT_NE(view->m_strRatio + view->m_strQuality + view->m_strLabel, "7.500.40before")
        << "the check above could not see the texts change";
}

// Scroll bars only while the client area is under 100 x 100 pixels.
TEST_F(ChartViewTest, ScrollSizeIsOneHundredPixels)
{
    ASSERT_TRUE(Start());
    CRezonixView* view = m_app.View();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    CMainFrame* frame = m_app.MainFrame();
    frame->showNormal();
    // Frame height less view height is what surrounds the view, so about 60 pixels are left for
    // it; the width stays well over 100, hence no horizontal range.
    frame->resize(400, frame->height() - view->height() + 60);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->viewport()->height() < 100; }));
    const int client = view->viewport()->height();
    // A client height of 60, for example, leaves a range of 40.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 100 - client);
    EXPECT_EQ(view->verticalScrollBar()->pageStep(), 10);
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), 1);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

// OK takes the edited texts and redraws at once; Cancel changes nothing.
TEST_F(ChartViewTest, ParametersCommandRedrawsOnOkOnly)
{
    ASSERT_TRUE(Start());
    CRezonixView* view = m_app.View();
    QAction* parameters = m_app.MainFrame()->Action(ID_PARAMETERS);

    // Cancel goes first, because its checks expect the starting texts, which OK replaces.
    for (const bool ok : {false, true}) {
        MarkPicture(*view);
        // Queued before the trigger, which does not return until the dialog has closed.
        WhenModal([ok](QWidget* modal) {
            auto* dlg = qobject_cast<CParametrs*>(modal);
            ASSERT_NE(dlg, nullptr);
            const QList<QLineEdit*> edits = dlg->findChildren<QLineEdit*>();
            ASSERT_EQ(edits.size(), 2);
            // Typed with a comma and expected back with a point.
            for (QLineEdit* edit : edits)
                edit->setText(QStringLiteral("0,25"));
            QTest::keyClick(dlg, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        parameters->trigger();
        if (ok) {
            EXPECT_EQ(view->m_strRatio, "0.25");
            EXPECT_EQ(view->m_strQuality, "0.25");
            EXPECT_FALSE(IsMarked(*view));
        } else {
            EXPECT_EQ(view->m_strRatio, "5");
            EXPECT_EQ(view->m_strQuality, "0.4");
            EXPECT_TRUE(IsMarked(*view));
        }
        EXPECT_EQ(m_app.MainFrame()->StatusText(), QStringLiteral("Готов"));
    }
}

}  // namespace
