/*
 * Checks the arithmetic from a page layout to device dots, from dots to unprintable margins in
 * hundredths of a millimetre, and from dots per inch to a page surface in tenths of a millimetre.
 * The margin cases are made by hand and need no layout; the layout cases use a fixed A4 page and
 * resolution. No printer is opened, so the results do not depend on the queues of the machine.
 */
#include <QPageLayout>
#include <QPageSize>

#include <gtest/gtest.h>

#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"

namespace {

struct MarginCase {
    const char* name;
    PrinterDeviceCaps caps;
    // Left, top, right, bottom. Right and bottom are what remains of the paper: in "each side its
    // own" the right is 4960 - 4800 - 60 = 100 dots, and 100 * 2540 / 600 = 423.33 becomes 424.
    PageMargins expected;
};

// horzRes, vertRes, physicalWidth, physicalHeight, offsetX, offsetY, dpiX, dpiY
const MarginCase kCases[] = {
    // 423.33 hundredths: 4.23 mm would be inside the unprintable area.
    {"600 dpi, 100 dots all round", {4760, 6816, 4960, 7016, 100, 100, 600, 600}, {424, 424, 424, 424}},
    {"printable from the paper's edge", {4960, 7016, 4960, 7016, 0, 0, 600, 600}, {0, 0, 0, 0}},
    {"each side its own", {4800, 6900, 4960, 7016, 60, 16, 600, 300}, {254, 136, 424, 847}},
    {"a whole number of hundredths stays", {4840, 6956, 4960, 7016, 120, 60, 600, 300}, {508, 508, 0, 0}},
    {"up, toward zero, below zero", {4960, 7017, 4960, 7016, 0, 0, 600, 600}, {0, 0, 0, -4}},
    {"a product beyond an int", {100000, 100000, 2100000, 2100000, 1000000, 1000000, 9600, 9600},
     {264584, 264584, 264584, 264584}},
};

// Rounding is upward, so a remainder of -1 dot, -4.23 hundredths, becomes -4. The largest case
// multiplies 1000000 by 2540, which is more than a 32-bit int holds.
TEST(PageSetupMargins, DotsBecomeHundredthsOfMillimetreRoundedOutward)
{
    for (const MarginCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<PageMargins> margins = UnprintableMargins(c.caps);
        ASSERT_TRUE(margins.has_value());
        EXPECT_EQ(margins->left, c.expected.left);
        EXPECT_EQ(margins->top, c.expected.top);
        EXPECT_EQ(margins->right, c.expected.right);
        EXPECT_EQ(margins->bottom, c.expected.bottom);
    }
}

// Either resolution alone being 0 is enough for no result, as each divides its own axis. The
// default caps are also what ReadPrinterDeviceCaps gives for a resolution of 0, so that failure
// carries through to here.
TEST(PageSetupMargins, UnreadableResolutionGivesNothing)
{
    EXPECT_FALSE(UnprintableMargins({4760, 6816, 4960, 7016, 100, 100, 0, 600}).has_value());
    EXPECT_FALSE(UnprintableMargins({4760, 6816, 4960, 7016, 100, 100, 600, 0}).has_value());
    EXPECT_FALSE(UnprintableMargins(PrinterDeviceCaps{}).has_value());
}

// 12 pt is 100 dots at 600 dpi: the device's minimum margins are the
// unprintable ones, whatever margins the settings carry.
TEST(PrinterDeviceCaps, PrintableAreaIsThePaperLessTheMinimumMargins)
{
    const QMarginsF minimum(12, 12, 12, 12);
    // The set margins of 72 pt would be 600 dots; finding 100 shows that the minimum was used.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(72, 72, 72, 72),
                             QPageLayout::Point, minimum);
    const PrinterDeviceCaps caps = ReadPrinterDeviceCaps(layout, 600);
    EXPECT_EQ(caps.physicalOffsetX, 100);
    EXPECT_EQ(caps.physicalOffsetY, 100);
    EXPECT_EQ(caps.physicalWidth - caps.horzRes, 200);
    EXPECT_EQ(caps.physicalHeight - caps.vertRes, 200);
    EXPECT_EQ(UnprintableMargins(caps), (PageMargins{424, 424, 424, 424}));

    EXPECT_EQ(ReadPrinterDeviceCaps(layout, 0), PrinterDeviceCaps{});
}

TEST(PrinterDeviceCaps, LandscapeTurnsThePaper)
{
    // Only the top has a minimum. It stays at the top of the turned page, so the offset appears in
    // Y and not in X.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Point,
                             QMarginsF(0, 12, 0, 0));
    const PrinterDeviceCaps caps = ReadPrinterDeviceCaps(layout, 600);
    EXPECT_GT(caps.physicalWidth, caps.physicalHeight);
    EXPECT_EQ(caps.physicalOffsetX, 0);
    EXPECT_EQ(caps.physicalOffsetY, 100);
}

TEST(PrinterDeviceCaps, PageSurfaceIsATenthOfAMillimetrePerUnit)
{
    PrinterDeviceCaps printer;
    printer.logPixelsX = 1200;
    printer.logPixelsY = 600;
    const platform::DeviceCaps caps = PageSurfaceCaps(printer);
    // 2540 units (254 mm) are exactly 10 inches.
    EXPECT_EQ(2540LL * caps.horzRes, 10LL * 1200 * 10 * caps.horzSize);
    // Multiplied out to stay in whole numbers: units * vertRes / (10 * vertSize) must be 10 inches
    // of 600 dots, 6000. The two resolutions differ so that swapped axes would show.
    EXPECT_EQ(2540LL * caps.vertRes, 10LL * 600 * 10 * caps.vertSize);
}

}  // namespace
