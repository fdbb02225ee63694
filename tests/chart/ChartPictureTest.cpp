#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <QFontMetrics>
#include <QImage>
#include <QSize>

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "model/ResponseModel.h"
#include "platform/gdi/MemorySurface.h"

using namespace platform;

namespace {

// A colour the chart never uses: a pixel still holding it was never drawn.
const QRgb kMarker = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

void Fill(const Bitmap& bitmap, QRgb colour)
{
    const_cast<QImage&>(bitmap.Image()).fill(colour);
}

bool HasPixel(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::find(line, line + image.width(), colour) != line + image.width())
            return true;
    }
    return false;
}

// Whether image holds picture with its top-left corner on at.
bool HoldsAt(const QImage& image, QPoint at, const QImage& picture)
{
    if (!image.rect().contains(QRect(at, picture.size())))
        return false;
    const auto bytes = static_cast<std::size_t>(picture.width()) * sizeof(QRgb);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(at.y() + y)) + at.x();
        if (std::memcmp(line, picture.constScanLine(y), bytes) != 0)
            return false;
    }
    return true;
}

struct Screen {
    const char* name;
    DeviceCaps caps;  // as the window's screen reports it: 1920 x 1080 logical pixels
};

const Screen kScreens[] = {
    {"96 dpi x1", {1920, 1080, 508, 286}},
    {"96 dpi x1.25", {2400, 1350, 508, 286}},
    {"96 dpi x1.5", {2880, 1620, 508, 286}},
    {"96 dpi x2", {3840, 2160, 508, 286}},
    {"120 dpi x1", {1920, 1080, 406, 229}},
};

// Client areas in device pixels where converting each corner on its own went
// a pixel wrong on one screen or another, and some that never did.
const QSize kClients[] = {{1, 1}, {3, 2}, {99, 101}, {1001, 333}, {1500, 1000}, {2000, 1000}, {1920, 1003}};

// The window's copy is the picture, pixel for pixel, whatever the screen's
// scale, and drawing the chart leaves no pixel of the picture untouched.
TEST(ChartPicture, WindowCopyIsThePictureOnEveryScreen)
{
    for (const Screen& screen : kScreens) {
        for (const QSize client : kClients) {
            SCOPED_TRACE(std::string(screen.name) + ", client " + std::to_string(client.width()) + "x"
                         + std::to_string(client.height()));
            MemorySurface dcMem;
            Bitmap bmpPicture;
            const Size size = CreateChartPicture(dcMem, bmpPicture, client.width(), client.height(), screen.caps);
            Fill(bmpPicture, kMarker);
            std::string ratio = "5", quality = "0.4", label;
            DrawChart(dcMem, size, ratio, quality, label);
            const QImage& picture = bmpPicture.Image();
            ASSERT_EQ(picture.size(), client);
            EXPECT_FALSE(HasPixel(picture, kMarker)) << "a pixel of the picture was never cleared";

            // The window is scrolled a little, as a small one can be.
            MemorySurface window;
            Bitmap windowPixels;
            window.CreateCompatibleDC(screen.caps);
            windowPixels.CreateCompatibleBitmap(client.width() + 4, client.height() + 4);
            window.SelectObject(&windowPixels);
            Fill(windowPixels, kMarker);
            window.SetViewportOrg(2, 1);
            CopyChartPicture(window, dcMem, size);
            const QImage& shown = windowPixels.Image();
            EXPECT_TRUE(HoldsAt(shown, QPoint(2, 1), picture));
            EXPECT_EQ(shown.pixel(2 + client.width(), 1 + client.height() - 1), kMarker) << "nothing right of it";
            EXPECT_EQ(shown.pixel(2 + client.width() - 1, 1 + client.height()), kMarker) << "nothing below it";
        }
    }
}

// The label font as the chart asks for it: cell height 35, weight 600, Arial.
void CreateLabelFont(Font& font)
{
    font.CreateFontA(35, 0, 0, 0, FW_SEMIBOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

// Height and weight reach the Qt font: the largest size whose cell fits 3.5 mm.
TEST(ChartPicture, LabelFontIsSemiboldWithACellOf35Units)
{
    for (const Screen& screen : {kScreens[0], kScreens[3]}) {
        SCOPED_TRACE(screen.name);
        MemorySurface dc;
        Bitmap bitmap;
        CreateChartPicture(dc, bitmap, 100, 100, screen.caps);
        Font font;
        CreateLabelFont(font);
        dc.SelectObject(&font);
        const QFont& qfont = dc.TextFont();
        EXPECT_EQ(qfont.weight(), QFont::DemiBold);
        EXPECT_EQ(qfont.family(), QStringLiteral("Liberation Sans"));
        const int cell = dc.HeightToDevice(35);
        const QFontMetrics metrics(qfont, &bitmap.Image());
        EXPECT_LE(metrics.ascent() + metrics.descent(), cell);
        QFont larger = qfont;
        larger.setPixelSize(qfont.pixelSize() + 1);
        const QFontMetrics largerMetrics(larger, &bitmap.Image());
        EXPECT_GT(largerMetrics.ascent() + largerMetrics.descent(), cell);
        EXPECT_EQ(dc.GetTextExtent("Fr").cy, dc.DPtoLP({0, metrics.ascent() + metrics.descent()}).cy);
    }
}

// The peak label hides the grid lines behind it and shows its text.
TEST(ChartPicture, PeakLabelIsOpaqueOverTheGrid)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size size = CreateChartPicture(dcMem, bmpPicture, 1000, 500, kScreens[0].caps);
    std::string ratio = "5", quality = "0.4", label;
    DrawChart(dcMem, size, ratio, quality, label);
    ASSERT_EQ(label, " Fmin = 0.494Fr ");

    const ResponseSweep sweep = SweepResponse(5, 0.4);
    constexpr int step = 305;
    Font font;
    CreateLabelFont(font);
    dcMem.SelectObject(&font);
    const Size text = dcMem.GetTextExtent(label);
    const int left = FreqToX(sweep.dPeakFreq) - text.cx / 2;
    const int bottom = static_cast<int>(sweep.dPeakResponse * step * 2) + 3;
    const Point topLeft = dcMem.LogicalToDevice(left, bottom + text.cy);
    const Point bottomRight = dcMem.LogicalToDevice(left + text.cx, bottom);
    const QImage picture = bmpPicture.Image();

    // The thin grid line at 1.4 units runs through the label.
    const int gridY = 14 * step / 5;
    ASSERT_GT(gridY, bottom);
    ASSERT_LT(gridY, bottom + text.cy);
    const int row = dcMem.LogicalToDevice(0, gridY).y;
    EXPECT_EQ(picture.pixel(topLeft.x - 2, row), kBlack) << "the grid line left of the label";
    EXPECT_EQ(picture.pixel(bottomRight.x + 2, row), kBlack) << "the grid line right of the label";
    int whiteOnRow = 0;
    for (int x = topLeft.x; x < bottomRight.x; ++x)
        whiteOnRow += picture.pixel(x, row) == kWhite;
    EXPECT_GT(whiteOnRow, (bottomRight.x - topLeft.x) / 2) << "the box covers the line";

    int black = 0;
    for (int y = topLeft.y; y < bottomRight.y; ++y)
        for (int x = topLeft.x; x < bottomRight.x; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            EXPECT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
            black += pixel == kBlack;
        }
    EXPECT_GT(black, 100) << "the text is drawn";
}

}  // namespace
