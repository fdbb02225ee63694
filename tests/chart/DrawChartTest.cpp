/*
 * Runs DrawChart on a surface that records operations instead of painting, then compares the
 * recorded order, pens and coordinates with fixed numbers or with the chart's own scale functions.
 * Every test goes through Draw, which prepares the surface, checks that pen, font and position are
 * restored, and hands back the operations and texts. Lines and Texts pick out one sort of
 * operation and keep its order, so the tests can index into the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QString>

#include "chart/DrawChart.h"
#include "chart/RecordingSurface.h"
#include "model/ResponseModel.h"
#include "platform/text/AnsiText.h"
#include "support/ChartScale.h"

using namespace platform;
using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

namespace {

// Screen size in pixels, then in millimetres. Together they fix the tenth-of-a-millimetre units of
// the tests: 1000 pixels across are 1000 * 5080 / 1920 = 2646, and 500 down are 500 * 2860 / 1080
// = 1324.
constexpr DeviceCaps kScreen{1920, 1080, 508, 286};
// Lines tells the groups of lines apart by pen width alone, so the three widths must stay distinct
// and equal to those DrawChart uses.
constexpr int kThick = 5;
constexpr int kThin = 1;
constexpr int kCurve = 3;
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Holds the texts because DrawChart writes to them: ratio and quality come back normalised, and
// label holds the peak's text after a run that draws one.
struct ChartRun {
    std::vector<Op> ops;
    std::string ratio, quality, label;
};

ChartRun Draw(Size picture, std::string ratio = "5", std::string quality = "0.4")
{
    RecordingSurface dc(kScreen);
    dc.SetMapMode(MM_ISOTROPIC);
    // Drops the recorded setup, so that index 0 is the first thing DrawChart itself does.
    dc.ops.clear();
    Pen* originalPen = dc.GetCurrentPen();
    Font* originalFont = dc.GetCurrentFont();
    ChartRun run{{}, ratio, quality, {}};
    DrawChart(dc, picture, run.ratio, run.quality, run.label);
    // Nothing of the run stays selected, and the position is back at the origin.
    EXPECT_EQ(dc.GetCurrentPen(), originalPen);
    EXPECT_EQ(dc.GetCurrentFont(), originalFont);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));
    run.ops = dc.ops;
    return run;
}

std::vector<Op> Lines(const std::vector<Op>& ops, int penWidth)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::LineTo && op.penWidth == penWidth)
            out.push_back(op);
    return out;
}

std::vector<Op> Texts(const std::vector<Op>& ops)
{
    return RecordingSurface::OfKind(ops, Kind::DrawText);
}

int Width(const std::string& text)
{
    return static_cast<int>(text.size()) * RecordingSurface::kCharWidth;
}

// The 1000 x 500 pixel picture of the fixed screen: step 305, H 1220.
constexpr Size kPicture{2646, 1324};
constexpr int kStep = ChartStep(kPicture.cy, 2);
static_assert(kStep == 305);
constexpr int kH = 1220;

TEST(DrawChart, StartsWithOriginAndAWhitePicture)
{
    const ChartRun run = Draw(kPicture);
    ASSERT_GE(run.ops.size(), 3u);
    EXPECT_EQ(run.ops[0].kind, Kind::SelectFont);
    EXPECT_EQ(run.ops[0].text, "Arial");
    EXPECT_EQ(run.ops[1].kind, Kind::SetViewportOrg);
    // The origin is 100 units in from the left and 50 up from the bottom: 100 * 1920 / 5080 rounds
    // to 38 pixels, and (1324 - 50) * 1080 / 2860 to 481 from the top.
    EXPECT_EQ(run.ops[1].from, (Point{38, 481}));
    EXPECT_EQ(run.ops[2].kind, Kind::PatBlt);
    // Here the rectangle holds a corner and a size, not two corners, so the fill covers the whole
    // picture.
    EXPECT_EQ(run.ops[2].rect, (Rect{-100, -50, 2646, 1324}));
}

TEST(DrawChart, LinesComeInOrderWithTheirPens)
{
    const ChartRun run = Draw(kPicture);
    const int n = 2;

    const auto thick = Lines(run.ops, kThick);
    ASSERT_EQ(thick.size(), 1u + (2 * n + 1));
    EXPECT_EQ(thick[0].from, (Point{1000, 0}));
    EXPECT_EQ(thick[0].to, (Point{1000, kH}));
    for (int i = 0; i <= 2 * n; ++i) {
        EXPECT_EQ(thick[1 + i].from, (Point{0, i * kStep})) << i;
        EXPECT_EQ(thick[1 + i].to, (Point{1477, i * kStep})) << i;
    }

    const auto thin = Lines(run.ops, kThin);
    ASSERT_EQ(thin.size(), (10u * n + 1) + 10 + 3);
    for (int m = 0; m <= 10 * n; ++m)
        EXPECT_EQ(thin[m].from, (Point{0, m * kStep / 5})) << m;
    // x is 1000 * (log10(g) + 1), so g = 0.2 lies at 301 and g = 3 at 1477. The first ten lines
    // run from 0.1 to 1 and the last three from 1 to 3, which is why 1000 comes twice.
    const int verticals[] = {0, 301, 477, 602, 698, 778, 845, 903, 954, 1000, 1000, 1301, 1477};
    for (int j = 0; j < 13; ++j) {
        EXPECT_EQ(thin[10 * n + 1 + j].from, (Point{verticals[j], 0})) << j;
        EXPECT_EQ(thin[10 * n + 1 + j].to, (Point{verticals[j], kH})) << j;
    }

    // The curve: one move, then a line to every sample, the first of zero length.
    const auto curve = Lines(run.ops, kCurve);
    ASSERT_EQ(curve.size(), 2901u);
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        ASSERT_EQ(curve[i].penColor, kBlue);
        // One unit of response is two steps high, so h = 1 lands on 610. The cast drops the
        // fraction, and the expected value has to be computed the same way to match exactly.
        ASSERT_EQ(curve[i].to, (Point{FreqToX(sweep.samples[i].g), static_cast<int>(sweep.samples[i].h * kStep * 2)}))
            << i;
    }
    EXPECT_EQ(curve.front().from, curve.front().to);
    EXPECT_EQ(curve.back().to.x, 1477);

    // Every line of a kind is drawn after every line of the kind before it.
    std::vector<int> order;
    // Records a width only when it changes, so going back to an earlier pen would add a fourth
    // entry.
    for (const Op& op : run.ops)
        if (op.kind == Kind::LineTo && (order.empty() || order.back() != op.penWidth))
            order.push_back(op.penWidth);
    EXPECT_EQ(order, (std::vector<int>{kThick, kThin, kCurve}));

    EXPECT_EQ(run.ops.back().kind, Kind::SelectPen) << "ends by selecting back the pen";
    EXPECT_EQ(run.ops[run.ops.size() - 2].kind, Kind::SelectFont) << "after the font";
    EXPECT_EQ(run.ops[run.ops.size() - 3].kind, Kind::MoveTo);
}

TEST(DrawChart, StepAndHeightTruncate)
{
    const ChartRun run = Draw({3000, 2646});
    const auto thick = Lines(run.ops, kThick);
    ASSERT_EQ(thick.size(), 6u);
    EXPECT_EQ(thick[0].to, (Point{1000, 2540}));
    EXPECT_EQ(thick[2].from.y, 635);
    EXPECT_EQ(thick[3].from.y, 1270) << "one amplitude unit";
}

TEST(DrawChart, EachLabelIsItsMeasuredSizeAndPlacedByTheScale)
{
    const ChartRun run = Draw(kPicture);
    // Width counts bytes, so the expected text has to be in the encoding drawn: in UTF-8 these
    // seven letters would take 14 bytes.
    const std::string frequency = QStringToAnsi(QString::fromUtf8("Частота"));
    const int h = RecordingSurface::kTextHeight;
    const auto centred = [&](const std::string& text, int x) {
        // Adding the full width to the left edge keeps an odd width whole despite the integer
        // division.
        return Rect{x - Width(text) / 2, -10, x - Width(text) / 2 + Width(text), -10 - h};
    };
    std::vector<std::pair<std::string, Rect>> expected = {
        {"Fr", centred("Fr", 1000)},
        {"0.1Fr", {0, -10, Width("0.1Fr"), -10 - h}},
        {"0.5Fr", centred("0.5Fr", 698)},
        {"2Fr", centred("2Fr", 1301)},
        {"3Fr", centred("3Fr", 1477)},
        {frequency, {1527, -10, 1527 + Width(frequency), -10 - h}},
    };
    for (int i = 0; i <= 4; ++i) {
        const std::string text = std::to_string(i / 2) + (i % 2 ? ".5" : ".0");
        const int y = i * kStep;
        expected.push_back({text, {-Width(text) - 10, y + h / 2, -10, y + h / 2 - h}});
    }
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    const std::string peak = " Fmin = 0.494Fr ";
    const int xp = FreqToX(sweep.dPeakFreq);
    const int yp = static_cast<int>(sweep.dPeakResponse * kStep * 2);
    expected.push_back({peak, {xp - Width(peak) / 2, yp + 3 + h, xp - Width(peak) / 2 + Width(peak), yp + 3}});

    const auto texts = Texts(run.ops);
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].first) << i;
        EXPECT_EQ(texts[i].rect, expected[i].second) << expected[i].first;
        EXPECT_EQ(texts[i].rect.right - texts[i].rect.left, Width(texts[i].text)) << expected[i].first;
        EXPECT_EQ(texts[i].rect.top - texts[i].rect.bottom, h) << expected[i].first;
    }
    EXPECT_EQ(run.label, peak) << "the last label stays behind";
}

TEST(DrawChart, NormalisesTheTextsInPlaceAndRepeatsExactly)
{
    const ChartRun first = Draw(kPicture, "5,0", "0,4");
    EXPECT_EQ(first.ratio, "5.0");
    EXPECT_EQ(first.quality, "0.4");
    const ChartRun second = Draw(kPicture, first.ratio, first.quality);
    EXPECT_TRUE(first.ops == second.ops);
    EXPECT_TRUE(first.ops == Draw(kPicture).ops) << "a decimal comma draws what a point draws";
}

// Near a pole the response is huge or infinite; every point must still be a
// sane int far outside the picture, and the run complete.
TEST(DrawChart, ExtremeResponsesStayFarOutsideThePicture)
{
    const struct {
        const char* ratio;
        const char* quality;
        bool peakLabel;
    } cases[] = {
        {"3", "0", true},    // about 5.6e14 near g = 0.5
        {"99", "0", true},   // +infinity at g = 0.1
        {"0", "0.4", false}, // no peak: 0 or NaN everywhere
        {"", "", false},
        {"-1", "0", false},  // rises to the end
    };
    for (const auto& c : cases) {
        const ChartRun run = Draw(kPicture, c.ratio, c.quality);
        const auto curve = Lines(run.ops, kCurve);
        ASSERT_EQ(curve.size(), 2901u) << c.ratio;
        // 8 * 1324 = 10592. Converting an infinite or NaN double to int is undefined in C++, so
        // the bound has to hold for those samples too.
        const int limit = 8 * kPicture.cy;
        for (const Op& line : curve)
            ASSERT_LE(std::abs(line.to.y), limit) << c.ratio;
        const auto texts = Texts(run.ops);
        const bool hasPeakLabel = texts.back().text.find("Fmin") != std::string::npos;
        EXPECT_EQ(hasPeakLabel, c.peakLabel) << c.ratio;
        // The number of units depends on the response, so the count of thick lines is worked out
        // for each case; an empty text reads as 0.
        const int units = SweepResponse(std::atof(c.ratio), std::atof(c.quality)).nUnits;
        EXPECT_EQ(Lines(run.ops, kThick).size(), 1u + 2 * units + 1) << c.ratio;
    }
}

TEST(DrawChart, SmallPicturesDrawOnAZeroOrNegativeStep)
{
    // A step of zero flattens the chart and a negative one turns it below the axis, yet the number
    // of lines must not change.
    for (const int cy : {100, 110, 20, 0}) {
        const ChartRun run = Draw({500, cy});
        const int step = ChartStep(cy, 2);
        const auto thick = Lines(run.ops, kThick);
        ASSERT_EQ(thick.size(), 6u) << cy;
        EXPECT_EQ(thick[0].to.y, 4 * step) << cy;
        EXPECT_EQ(Lines(run.ops, kCurve).size(), 2901u) << cy;
    }
}

}  // namespace
