#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QImage>

#include "chart/ChartPicture.h"
#include "platform/gdi/MemorySurface.h"
#include "platform/gdi/MulDiv.h"

using namespace platform;

namespace {

constexpr DeviceCaps kScreen{1920, 1080, 508, 286};

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {1000, 5080, 1920, 2646}, {500, 2860, 1080, 1324}, {100, 1920, 5080, 38}, {1274, 1080, 2860, 481},
        {1, 1, 2, 1},             {-1, 1, 2, -1},          {3, 1, 2, 2},          {-3, 1, 2, -2},
        {7, -1, 2, -4},           {-7, -1, 2, 4},          {5, 1, 3, 2},          {-5, 1, 3, -2},
        {INT_MAX, 2, 2, INT_MAX}, {5, 1, 0, -1},           {INT_MAX, 2, 1, -1},   {INT_MIN, 1, 1, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

// The quotient worked out in doubles is the integer division's, on either
// side of every multiple of the divisor, at the scales the chart uses, at the
// largest products two ints make and where doubles stop being exact.
TEST(RoundedQuotient, IsTheIntegerDivisionsQuotient)
{
    std::vector<std::int64_t> divisors{1, 2, 3, 1920, 2860, 5080, 10000, 2147483647, (std::int64_t{1} << 53) - 1,
                                       std::int64_t{1} << 53};
    std::vector<std::int64_t> magnitudes{0, 1, 2, 999, 1000, 1001, std::int64_t{INT_MAX} * INT_MAX,
                                         std::int64_t{1} << 62, (std::int64_t{1} << 53) - 3};
    std::uint64_t state = 88172645463325252u;  // xorshift: the same numbers every run
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        magnitudes.push_back(static_cast<std::int64_t>(state >> (1 + i % 40)));
    }
    for (const std::int64_t d : divisors) {
        for (const std::int64_t m : magnitudes) {
            // Each magnitude, and those on either side of its nearest multiples.
            const std::int64_t base = m / d * d;
            for (const std::int64_t near : {m, base - 1, base, base + 1, base + d / 2 - 1, base + d / 2}) {
                if (near < 0 || near > (std::int64_t{1} << 62))
                    continue;
                ASSERT_EQ(RoundedQuotient(near, d), (near + d / 2) / d) << near << " / " << d;
            }
        }
    }
}

// Small bitmaps come from Qt, large ones from huge pages: both start black,
// take drawing in place and go away with their memory; a size no memory holds
// fails instead of crashing.
TEST(Bitmap, StartsBlackAndIsDrawnOnInPlace)
{
    for (const Size size : {Size{8, 8}, Size{1000, 500}, Size{1920, 1020}}) {
        MemorySurface dc;
        Bitmap bitmap;
        dc.CreateCompatibleDC(kScreen);
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(size.cx, size.cy)) << size.cx;
        const QImage& image = bitmap.Image();
        ASSERT_EQ(image.size(), QSize(size.cx, size.cy));
        const uchar* pixels = image.constBits();
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.cx - 1, size.cy - 1)})
            EXPECT_EQ(image.pixel(corner), qRgb(0, 0, 0)) << size.cx;
        dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, size.cx, size.cy, PATCOPY);
        EXPECT_EQ(bitmap.Image().pixel(size.cx - 1, size.cy - 1), qRgb(255, 255, 255)) << size.cx;
        EXPECT_EQ(bitmap.Image().constBits(), pixels) << "drawn on a copy";
        dc.DeleteDC();
    }
    Bitmap tooLarge;
    EXPECT_FALSE(tooLarge.CreateCompatibleBitmap(INT_MAX, INT_MAX));
    EXPECT_FALSE(tooLarge.IsCreated());
}

TEST(Surface, IsotropicMappingOfTheScreen)
{
    MemorySurface dc;
    Bitmap bitmap;
    const Size picture = CreateChartPicture(dc, bitmap, 1000, 500, kScreen);
    EXPECT_EQ(picture, (Size{2646, 1324}));
    EXPECT_EQ(bitmap.GetSize(), (Size{1000, 500}));
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 286);

    const Size origin = dc.LPtoDP({100, picture.cy - 50});
    EXPECT_EQ(origin, (Size{38, 481}));
    dc.SetViewportOrg(origin.cx, origin.cy);
    // y grows upwards and the picture covers the bitmap corner to corner.
    EXPECT_EQ(dc.LogicalToDevice(0, 0), (Point{38, 481}));
    EXPECT_EQ(dc.LogicalToDevice(-100, picture.cy - 50), (Point{0, 0}));
    EXPECT_EQ(dc.LogicalToDevice(picture.cx - 100, -50), (Point{1000, 500}));
    EXPECT_EQ(dc.LogicalToDevice(-1, -1), (Point{38, 481})) << "-0.38 px rounds to 0";
    EXPECT_EQ(dc.LogicalToDevice(-2, -2), (Point{37, 482}));
    // Sizes carry no sign and no origin.
    EXPECT_EQ(dc.DPtoLP({-1000, 500}), (Size{-2646, 1324}));

    // Pens: width times scale, rounded, never under a pixel; text height likewise.
    EXPECT_EQ(dc.PenWidthToDevice(1), 1);
    EXPECT_EQ(dc.PenWidthToDevice(3), 1);
    EXPECT_EQ(dc.PenWidthToDevice(5), 2);
    EXPECT_EQ(dc.HeightToDevice(35), 13);

    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.LPtoDP({1000, 500}), (Size{1000, 500}));
    EXPECT_EQ(dc.LogicalToDevice(10, 10), (Point{48, 491})) << "the origin stays, the scale goes";
}

TEST(Surface, SelectObjectGivesBackWhatItReplaced)
{
    MemorySurface dc;
    dc.CreateCompatibleDC(kScreen);
    Pen* stockPen = dc.GetCurrentPen();
    Pen thick(PS_SOLID, 5, RGB(0, 0, 0));
    Pen thin(PS_SOLID, 1, RGB(0, 0, 0));
    EXPECT_EQ(dc.SelectObject(&thick), stockPen);
    EXPECT_EQ(dc.SelectObject(&thin), &thick);
    EXPECT_EQ(dc.SelectObject(stockPen), &thin);

    Pen never;
    EXPECT_EQ(dc.SelectObject(&never), nullptr) << "an empty object changes nothing";
    EXPECT_EQ(dc.GetCurrentPen(), stockPen);
    Font emptyFont;
    Font* stockFont = dc.GetCurrentFont();
    EXPECT_EQ(dc.SelectObject(&emptyFont), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), stockFont);
}

TEST(Surface, PictureLifetime)
{
    MemorySurface dc;
    Bitmap bitmap;
    CreateChartPicture(dc, bitmap, 40, 30, kScreen);
    EXPECT_FALSE(bitmap.DeleteObject()) << "a selected bitmap is not deleted";
    EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);

    // Created again: the earlier picture is released first, and one of each remains.
    CreateChartPicture(dc, bitmap, 20, 10, kScreen);
    EXPECT_EQ(bitmap.GetSize(), (Size{20, 10}));
    ReleaseChartPicture(dc, bitmap);
    EXPECT_FALSE(dc.IsCreated());
    EXPECT_FALSE(bitmap.IsCreated());

    // A bitmap destroyed while selected leaves the surface drawing on its own.
    MemorySurface other;
    other.CreateCompatibleDC(kScreen);
    {
        Bitmap shortLived;
        shortLived.CreateCompatibleBitmap(8, 8);
        other.SelectObject(&shortLived);
    }
    EXPECT_NE(other.GetCurrentBitmap(), nullptr);
    EXPECT_TRUE(other.PatBlt(0, 0, 8, 8, PATCOPY));
}

// Lines held back for one polyline go out in the pen they were drawn with.
TEST(Surface, ChangingThePenDrawsHeldBackLinesInTheirOwnPen)
{
    MemorySurface dc;
    Bitmap bitmap;
    dc.CreateCompatibleDC(kScreen);
    bitmap.CreateCompatibleBitmap(40, 40);
    dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 40, 40, PATCOPY);
    Pen thick(PS_SOLID, 5, RGB(0, 0, 0));
    Pen thin(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&thick);
    dc.MoveTo(5, 10);
    dc.LineTo(35, 10);
    dc.SelectObject(&thin);
    dc.MoveTo(5, 30);
    dc.LineTo(35, 30);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixel(20, 8), qRgb(0, 0, 0)) << "five pixels wide";
    EXPECT_EQ(image.pixel(20, 12), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 31), qRgb(255, 255, 255)) << "one pixel wide";
}

// A polyline leaves out points on the pixel before them and inside straight
// runs of single-pixel steps: the pixels must stay those of its lines, one
// by one, for thin and wide pens. The current position stays where it was.
TEST(Surface, PolylineDrawsThePixelsOfItsLines)
{
    std::vector<std::vector<Point>> shapes;
    std::vector<Point> curve;  // a resonance-like curve, several samples a pixel
    for (int i = 0; i <= 3000; ++i) {
        const double g = 0.1 + i * 0.001;
        curve.push_back({static_cast<int>(1000 * std::log10(10 * g)),
                         static_cast<int>(800 / std::sqrt(std::pow(1 - g * g, 2) + 0.04 * g * g))});
    }
    shapes.push_back(curve);
    std::vector<Point> steps;  // runs of every single-pixel step, and turns between them
    Point at{0, 0};
    for (const Point step : {Point{3, 0}, Point{3, 3}, Point{0, 3}, Point{-3, 3}, Point{3, 0}, Point{3, -3}, Point{0, -3}})
        for (int i = 0; i < 12; ++i) {
            at = {at.x + step.x, at.y + step.y};
            steps.push_back(at);
        }
    shapes.push_back(steps);
    shapes.push_back({{0, 0}, {700, 300}});

    const DeviceCaps screens[] = {kScreen, {5760, 3240, 508, 286}};
    for (const DeviceCaps& screen : screens) {
        for (const auto& points : shapes) {
            QImage pictures[2];
            for (int way = 0; way < 2; ++way) {
                MemorySurface dc;
                Bitmap bitmap;
                dc.CreateCompatibleDC(screen);
                dc.SetMapMode(MM_ISOTROPIC);
                bitmap.CreateCompatibleBitmap(800, 800);
                dc.SelectObject(&bitmap);
                dc.SetViewportOrg(40, 760);
                dc.PatBlt(-200, -200, 4000, 4000, PATCOPY);
                Pen pen(PS_SOLID, 3, RGB(0, 0, 255));
                dc.SelectObject(&pen);
                if (way == 0) {
                    dc.MoveTo(points.front());
                    for (const Point& point : points)
                        dc.LineTo(point);
                    dc.MoveTo(0, 0);
                } else {
                    dc.MoveTo(7, 9);
                    EXPECT_TRUE(dc.Polyline(points.data(), static_cast<int>(points.size())));
                    EXPECT_EQ(dc.GetCurrentPosition(), (Point{7, 9}));
                }
                pictures[way] = bitmap.Image().copy();
                dc.DeleteDC();
            }
            EXPECT_EQ(pictures[0], pictures[1]) << points.size() << " points, " << screen.horzRes << " pixels wide";
        }
    }
}

// DT_CENTER: the text's white box centred in the rectangle, top-aligned, its
// glyphs black, and nothing outside the rectangle touched.
TEST(Surface, DrawTextIsOpaqueCentredAndClipped)
{
    MemorySurface dc;
    Bitmap bitmap;
    dc.CreateCompatibleDC(kScreen);
    bitmap.CreateCompatibleBitmap(200, 60);  // black
    dc.SelectObject(&bitmap);
    Font font;
    font.CreateFontA(35, 0, 0, 0, FW_SEMIBOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    const Size text = dc.GetTextExtent("Fr");
    ASSERT_GT(text.cx, 10);

    const auto whiteBox = [&bitmap] {
        QRect box;
        int black = 0;
        const QImage& image = bitmap.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                black += image.pixel(x, y) == qRgb(0, 0, 0);
        return std::pair(box, black);
    };

    // MM_TEXT: one unit a pixel, y down. A rectangle 40 wider than the text.
    dc.DrawText("Fr", {20, 10, 20 + text.cx + 40, 10 + text.cy + 5}, DT_CENTER);
    const auto [centred, glyphs] = whiteBox();
    EXPECT_EQ(centred, QRect(40, 10, text.cx, text.cy));
    EXPECT_GT(glyphs, 20) << "the glyphs are drawn in black";

    // A rectangle half the text's width: the box is cut at both of its sides.
    dc.PatBlt(0, 0, 200, 60, PATCOPY);
    const_cast<QImage&>(bitmap.Image()).fill(qRgb(0, 0, 0));
    dc.DrawText("Fr", {100, 10, 100 + text.cx / 2, 10 + text.cy / 2}, DT_CENTER);
    EXPECT_EQ(whiteBox().first, QRect(100, 10, text.cx / 2, text.cy / 2) & whiteBox().first);
    EXPECT_EQ(whiteBox().first.left(), 100);
    EXPECT_EQ(whiteBox().first.right(), 100 + text.cx / 2 - 1);
}

TEST(Surface, CopyingThePictureIsPixelForPixelOnTheSameScreenAndStretchedElsewhere)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size picture = CreateChartPicture(dcMem, bmpPicture, 200, 100, kScreen);
    dcMem.SetViewportOrg(dcMem.LPtoDP({100, picture.cy - 50}).cx, dcMem.LPtoDP({100, picture.cy - 50}).cy);
    // Top-left white, the rest black: shows that corners go to corners.
    dcMem.PatBlt(-100, picture.cy - 50 - picture.cy / 2, picture.cx / 2, picture.cy / 2, PATCOPY);
    const QImage source = bmpPicture.Image().copy();
    ASSERT_EQ(source.pixel(0, 0), qRgb(255, 255, 255));
    ASSERT_EQ(source.pixel(95, 45), qRgb(255, 255, 255));
    ASSERT_EQ(source.pixel(105, 55), qRgb(0, 0, 0));

    MemorySurface window;
    Bitmap windowPixels;
    window.CreateCompatibleDC(kScreen);
    windowPixels.CreateCompatibleBitmap(300, 200);
    window.SelectObject(&windowPixels);
    window.SetViewportOrg(10, 20);  // as a scrolled window would have it
    CopyChartPicture(window, dcMem, picture);
    EXPECT_EQ(windowPixels.Image().copy(10, 20, 200, 100), source);

    // A device of twice the resolution: the same millimetres, twice the pixels.
    MemorySurface printer;
    Bitmap page;
    printer.CreateCompatibleDC({3840, 2160, 508, 286});
    page.CreateCompatibleBitmap(500, 300);
    printer.SelectObject(&page);
    CopyChartPicture(printer, dcMem, picture);
    const QImage stretched = page.Image();
    EXPECT_EQ(stretched.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(stretched.pixel(190, 90), qRgb(255, 255, 255));
    EXPECT_EQ(stretched.pixel(210, 110), qRgb(0, 0, 0));
    EXPECT_EQ(stretched.pixel(399, 199), qRgb(0, 0, 0));
    EXPECT_EQ(stretched.pixel(401, 201), qRgb(0, 0, 0)) << "untouched beyond the picture";
}

}  // namespace
