#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/ChartOverlays.h"
#include "chart/DrawChart.h"
#include "chart/RecordingSurface.h"
#include "platform/text/NumberFormat.h"

// Where a design chart puts its texts, against the positions of the lines
// they name: nothing runs into anything else, whatever the input.

using namespace platform;
using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

namespace {

constexpr DeviceCaps kScreen{1920, 1080, 508, 286};
constexpr Size kPicture{2646, 1324};  // 1000 x 500 pixels of that screen
constexpr int kX3 = 1477;             // g = 3, where the plot ends
constexpr int kTextHeight = RecordingSurface::kTextHeight;

std::vector<Op> Draw(const ChartOverlays& overlays, std::string ratio = "5", std::string quality = "0.4",
                     Size picture = kPicture)
{
    RecordingSurface dc(kScreen);
    dc.SetMapMode(MM_ISOTROPIC);
    std::string label;
    DrawChart(dc, picture, ratio, quality, label, overlays);
    return dc.ops;
}

// The scale's top: the highest thick line across the plot.
int ScaleTop(const std::vector<Op>& ops)
{
    int top = 0;
    for (const Op& op : ops)
        if (op.kind == Kind::LineTo && op.penWidth == 5 && op.from.y == op.to.y)
            top = std::max(top, op.to.y);
    return top;
}

std::vector<Op> TextsStartingWith(const std::vector<Op>& ops, const std::string& prefix)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::DrawText && op.text.compare(0, prefix.size(), prefix) == 0)
            out.push_back(op);
    return out;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Lines closer than a text is high: each label either has its line through
// it or a leader from the line's end to its middle; none overlaps another or
// sinks below the base line, and none is further from its line than the
// labels stacked between them make it.
TEST(DesignLayout, GainLabelsStayWithTheirLines)
{
    const struct {
        std::vector<double> gains;
        bool leaders;
    } cases[] = {
        {{1.0, 1.5, 2.0}, false},
        {{1.0, 1.05, 1.1, 1.15, 1.2, 1.25, 1.3, 1.35, 1.4, 1.45, 1.5, 1.55, 1.6, 1.65, 1.7, 1.75, 1.8, 1.85, 1.9,
          1.95, 2.0, 2.05, 2.1, 2.15, 2.2},
         true},
        {{0.01, 0.02, 0.03, 2.9}, true},  // down at the base line
    };
    for (const auto& c : cases) {
        ChartOverlays overlays;
        overlays.gains = c.gains;
        const std::vector<Op> ops = Draw(overlays);
        const int units = static_cast<int>(*std::max_element(c.gains.begin(), c.gains.end())) + 1;
        const double perUnit = ScaleTop(ops) / static_cast<double>(units);
        const std::vector<Op> labels = TextsStartingWith(ops, "G = ");
        ASSERT_EQ(labels.size(), c.gains.size());
        bool anyLeader = false;
        for (std::size_t i = 0; i < c.gains.size(); ++i) {
            const std::string name = "G = " + FormatShortest(c.gains[i]);
            const auto label = std::find_if(labels.begin(), labels.end(), [&](const Op& op) { return op.text == name; });
            ASSERT_NE(label, labels.end()) << name;
            const Rect& r = label->rect;
            EXPECT_GE(r.bottom, 0) << name;
            EXPECT_GT(r.left, kX3) << name;
            const int y = static_cast<int>(c.gains[i] * perUnit);
            const bool through = y >= r.bottom && y <= r.top;
            const auto leader = std::find_if(ops.begin(), ops.end(), [&](const Op& op) {
                return op.kind == Kind::LineTo && op.penWidth == 1 && op.from == Point{kX3, y}
                    && op.to.y == (r.top + r.bottom) / 2 && op.to.x < r.left;
            });
            EXPECT_TRUE(through || leader != ops.end()) << name << " at " << y;
            anyLeader = anyLeader || leader != ops.end();
            EXPECT_LE(std::abs((r.top + r.bottom) / 2 - y), static_cast<int>(c.gains.size()) * kTextHeight) << name;
            for (const Op& other : labels)
                EXPECT_TRUE(&other == &*label || !Overlap(r, other.rect)) << name << " and " << other.text;
        }
        EXPECT_EQ(anyLeader, c.leaders) << c.gains.size() << " gains";
    }
}

// Hertz wider than the space between ticks: the labels on the frequency line
// keep apart, in the order of their ticks, none left of the scale.
TEST(DesignLayout, FrequencyLabelsNeverTouch)
{
    for (const double frHz : {85e3, 123.4e3, 1e300}) {
        ChartOverlays overlays;
        overlays.frHz = frHz;
        std::vector<Op> row;
        for (const Op& op : Draw(overlays))
            if (op.kind == Kind::DrawText && op.rect.top == -10)
                row.push_back(op);
        ASSERT_EQ(row.size(), 6u) << frHz;
        // Drawn as Fr, 0.1Fr, 0.5Fr, 2Fr, 3Fr, the word; in order along the axis:
        const std::vector<Op> along{row[1], row[2], row[0], row[3], row[4], row[5]};
        EXPECT_GE(along.front().rect.left, 0) << frHz;
        for (std::size_t i = 1; i < along.size(); ++i)
            EXPECT_GT(along[i].rect.left, along[i - 1].rect.right) << frHz << ": " << along[i].text;
    }
}

// More curves than the scale's height holds: the legend ends above the base
// line with a line that counts the rest, and keeps the shade's key.
TEST(DesignLayout, LongLegendCountsWhatItLeavesOff)
{
    ChartOverlays overlays;
    overlays.family = ChartFamily::Quality;
    for (int i = 2; i <= 40; ++i)
        overlays.moreTexts.push_back(FormatShortest(i * 0.05));
    overlays.zvs = true;
    overlays.gains = {1.2};
    const std::vector<Op> ops = Draw(overlays, "5", "0.05");
    const std::vector<Op> curves = TextsStartingWith(ops, "Q = ");
    const std::vector<Op> zvs = TextsStartingWith(ops, "ZVS boundary");
    const std::vector<Op> shade = TextsStartingWith(ops, "no ZVS");
    ASSERT_EQ(zvs.size(), 1u);
    ASSERT_EQ(shade.size(), 1u);
    ASSERT_LT(curves.size(), 40u);
    EXPECT_EQ(curves.front().text.substr(0, 10), "Q = 0.05: ");

    std::vector<Op> legend = curves;
    const std::string more = " and " + std::to_string(40 - curves.size()) + " more";
    std::vector<Op> counts;
    for (const Op& op : ops)
        if (op.kind == Kind::DrawText && op.text.size() > more.size()
            && op.text.compare(op.text.size() - more.size(), more.size(), more) == 0)
            counts.push_back(op);
    ASSERT_EQ(counts.size(), 1u) << more;
    legend.insert(legend.end(), {counts.front(), zvs.front(), shade.front()});
    for (std::size_t i = 1; i < legend.size(); ++i)
        EXPECT_LT(legend[i].rect.top, legend[i - 1].rect.bottom) << legend[i].text << ": in this order, apart";
    EXPECT_GE(legend.back().rect.bottom, 0) << "above the frequency labels";
}

// A peak too narrow for the sampled curve: the scale follows the curve as
// drawn and the legend says where the peak is.
TEST(DesignLayout, PeakAboveTheScaleIsSaidToBe)
{
    ChartOverlays overlays;
    overlays.family = ChartFamily::Quality;
    overlays.moreTexts = {"0.5"};
    // Wide enough for the recording's wide letters to keep each legend text on one line.
    const std::vector<Op> ops = Draw(overlays, "1e-6", "0.2", Size{kPicture.cx + 200, kPicture.cy});
    EXPECT_LE(ScaleTop(ops), 2 * 612);
    const std::vector<Op> legend = TextsStartingWith(ops, "Q = ");
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].text, "Q = 0.2: peak 5e+06 at 1.000Fr, above the scale");
    EXPECT_EQ(legend[1].text, "Q = 0.5: peak 2e+06 at 1.000Fr, above the scale");
}

}  // namespace

namespace {

// Every legend text stays inside the picture: a row too long for the room
// right of the plot goes on in further lines, each inside, in order.
TEST(DesignLayout, LegendStaysInsideThePicture)
{
    constexpr int kPictureRight = kPicture.cx - 100;  // the origin is 10 mm from the left edge
    const struct {
        const char* ratio;
        const char* quality;
        bool exact;
        std::vector<std::string> moreQualities;
    } cases[] = {
        {"0.2", "0.001", true, {}},  // peaks far above the scale, said at length
        {"1e-6", "0.2", false, {"0.5"}},
        {"5", "0.4", true, {"0.6", "0.8"}},
    };
    for (const auto& c : cases) {
        ChartOverlays overlays;
        overlays.exact = c.exact;
        overlays.family = c.moreQualities.empty() ? ChartFamily::None : ChartFamily::Quality;
        overlays.moreTexts = c.moreQualities;
        const std::vector<Op> ops = Draw(overlays, c.ratio, c.quality);
        const std::vector<Op> legend = TextsStartingWith(ops, "");
        int lines = 0;
        for (const Op& op : legend) {
            if (op.rect.left <= kX3 || op.rect.top < 0)
                continue;  // the scales' labels
            ++lines;
            EXPECT_LE(op.rect.right, kPictureRight) << c.ratio << ", " << c.quality << ": " << op.text;
        }
        EXPECT_GT(lines, 0) << c.ratio << ", " << c.quality;
    }
    // The long one, whole across its lines, in order.
    ChartOverlays overlays;
    overlays.exact = true;
    std::string said;
    for (const Op& op : TextsStartingWith(Draw(overlays, "0.2", "0.001"), ""))
        if (op.rect.left > kX3 && op.rect.top >= 0)
            said += (said.empty() ? "" : " ") + op.text;
    EXPECT_EQ(said.substr(0, 60), "Lm/Lr = 0.2, Q = 0.001, FHA: peak 5.48e+03 at 0.913Fr, above");
}

}  // namespace
