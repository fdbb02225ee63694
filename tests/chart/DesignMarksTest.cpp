#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartContent.h"
#include "chart/ChartOverlays.h"
#include "chart/CurvePalette.h"
#include "chart/DrawChart.h"
#include "chart/RecordingSurface.h"
#include "model/ExactGain.h"
#include "model/ExactZvsBoundary.h"
#include "model/OperatingPoints.h"
#include "model/ResponseModel.h"

// The design chart's operating points and its exact ZVS boundary, as drawn: where each dot, label,
// dash, hatch stroke and ring lands against the numbers it shows.

using namespace platform;
using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

namespace {

constexpr DeviceCaps kScreen{1920, 1080, 508, 286};
constexpr Size kPicture{2646, 1324};  // 1000 x 500 pixels of that screen
// The picture round the chart's origin, which is 10 mm from its left and 5 mm from its bottom.
constexpr Rect kPictureBox{-100, kPicture.cy - 50, kPicture.cx - 100, -50};
constexpr int kX3 = 1477;  // g = 3, where the plot ends
constexpr int kDotPen = 18;
constexpr int kExactBoundaryPen = 6;
constexpr int kFhaBoundaryPen = 3;
constexpr int kHatchPen = 2;
constexpr int kRingPen = 4;
constexpr int kLeaderPen = 1;
constexpr int kLongestDash = 26;
constexpr COLORREF kBlack = RGB(0, 0, 0);

std::vector<Op> Draw(const ChartContent& content)
{
    RecordingSurface dc(kScreen);
    dc.SetMapMode(MM_ISOTROPIC);
    std::string label;
    DrawChart(dc, kPicture, content, label);
    return dc.ops;
}

std::vector<Op> DrawOverlays(const ChartOverlays& overlays, std::string ratio, std::string quality)
{
    RecordingSurface dc(kScreen);
    dc.SetMapMode(MM_ISOTROPIC);
    std::string label;
    DrawChart(dc, kPicture, ratio, quality, label, overlays);
    return dc.ops;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Inside(Point p, const Rect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

// Lines of one pen on the plot, left of the legend.
std::vector<Op> PlotLines(const std::vector<Op>& ops, int width, std::optional<COLORREF> colour = std::nullopt)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::LineTo && op.penWidth == width && (!colour || op.penColor == *colour)
            && std::max(op.from.x, op.to.x) <= kX3)
            out.push_back(op);
    return out;
}

std::vector<Op> Texts(const std::vector<Op>& ops)
{
    return RecordingSurface::OfKind(ops, Kind::DrawText);
}

std::vector<Op> TextsStartingWith(const std::vector<Op>& ops, const std::string& prefix)
{
    std::vector<Op> out;
    for (const Op& op : Texts(ops))
        if (op.text.compare(0, prefix.size(), prefix) == 0)
            out.push_back(op);
    return out;
}

// Logical units per unit of gain, from the highest value on the amplitude scale: its text is
// centred on its line.
double PerUnit(const std::vector<Op>& ops)
{
    double perUnit = 0;
    for (const Op& op : Texts(ops)) {
        if (op.rect.right != -10)
            continue;
        const double value = std::stod(op.text);
        if (value > 0)
            perUnit = std::max(perUnit, ((op.rect.top + op.rect.bottom) / 2.0) / value);
    }
    return perUnit;
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToLines(Point p, const std::vector<Op>& lines)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const Op& line : lines)
        nearest = std::min(nearest, DistanceToSegment(p, line.from, line.to));
    return nearest;
}

// The g of a position on the frequency scale: 1000 units a decade from 0.1.
double GOfX(double x)
{
    return std::pow(10.0, x / 1000) / 10;
}

// A design chart of the requirements: full and light load with their exact curves, the gains at
// three inputs, and every corner where a controller coming down in frequency first meets them.
ChartContent DesignContent(bool zvs)
{
    constexpr double k = 5;
    const double loads[] = {0.45, 0.2};
    const double gains[] = {1.15, 1.04, 0.98};
    const char* const names[] = {"vin_min_full", "vin_min_light", "vin_nom_full",
                                 "vin_nom_light", "vin_max_full", "vin_max_light"};
    ChartContent content;
    content.exact = true;
    content.zvs = zvs;
    content.frHz = 85e3;
    content.gains.assign(std::begin(gains), std::end(gains));
    for (const double Q : loads)
        content.curves.push_back({k, Q, Q == loads[0] ? "full" : "light", SweepResponse(k, Q), SweepExact(k, Q)});
    for (std::size_t j = 0; j < std::size(gains); ++j)
        for (std::size_t i = 0; i < std::size(loads); ++i) {
            const std::optional<ExactPoint> p = ScanDown(k, loads[i], {gains[j]}, false).points.front().point;
            EXPECT_TRUE(p) << names[2 * j + i];
            if (p)
                content.marks.push_back({i, p->g, p->gain, names[2 * j + i]});
        }
    content.exactZvs = ExactZvsBoundariesOf(content);
    return content;
}

// Each operating point: a dot at its g and gain, on its own curve as drawn; its label inside the
// plot, clear of every other text and of every dot, next to its dot or joined to it by a leader.
TEST(DesignMarks, DotsSitOnTheirCurvesAndLabelsKeepClear)
{
    for (const bool zvs : {false, true}) {
        ChartContent content = DesignContent(zvs);
        // Spread ones too, on both curves.
        for (const double g : {0.3, 0.6, 2.0})
            for (std::size_t i = 0; i < content.curves.size(); ++i) {
                const ExactCurve& curve = *content.curves[i].exact;
                const std::size_t j = static_cast<std::size_t>(std::lround((g - kSweepStart) / kSweepStep));
                ASSERT_TRUE(curve.samples[j].point);
                content.marks.push_back({i, curve.samples[j].g, curve.samples[j].point->gain,
                                         "g" + std::to_string(j) + "c" + std::to_string(i)});
            }
        const std::vector<Op> ops = Draw(content);
        const double perUnit = PerUnit(ops);
        ASSERT_GT(perUnit, 0);
        const std::vector<Op> dots = PlotLines(ops, kDotPen);
        const std::vector<Op> texts = Texts(ops);
        const std::vector<Op> leaders = PlotLines(ops, kLeaderPen);
        for (const ChartMark& mark : content.marks) {
            const Point at{FreqToX(mark.g), static_cast<int>(mark.gain * perUnit)};
            const auto dot = std::find_if(dots.begin(), dots.end(), [&](const Op& op) {
                return std::abs(op.from.x - at.x) <= 1 && std::abs(op.from.y - at.y) <= 1;
            });
            ASSERT_NE(dot, dots.end()) << mark.label;
            // On the exact curve of its own colour, drawn 0.8 mm wide.
            const std::vector<Op> curve = PlotLines(ops, 8, kCurvePalette[mark.curve]);
            EXPECT_LE(DistanceToLines(dot->from, curve), 2) << mark.label;
            const std::vector<Op> label = TextsStartingWith(ops, mark.label);
            ASSERT_EQ(label.size(), 1u) << mark.label;
            const Rect& r = label.front().rect;
            if (r.left > kX3) {
                ADD_FAILURE() << mark.label << " went to the legend: " << label.front().text;
                continue;
            }
            EXPECT_TRUE(Inside({r.left, r.bottom}, Rect{0, 1274, kX3, 0}) && Inside({r.right, r.top}, Rect{0, 1274, kX3, 0}))
                << mark.label;
            for (const Op& other : texts)
                EXPECT_TRUE(other.text == label.front().text || !Overlap(r, other.rect))
                    << mark.label << " and " << other.text;
            for (const Op& other : dots)
                EXPECT_FALSE(Overlap(r, {other.from.x - 9, other.from.y + 9, other.from.x + 9, other.from.y - 9}))
                    << mark.label << " covers a dot";
            const bool beside = r.left <= at.x + 25 && r.right >= at.x - 25 && r.bottom <= at.y + 25 && r.top >= at.y - 25;
            const bool joined = std::any_of(leaders.begin(), leaders.end(), [&](const Op& op) {
                return op.from == dot->from && op.to.x >= r.left && op.to.x <= r.right
                    && (op.to.y == r.top || op.to.y == r.bottom);
            });
            EXPECT_TRUE(beside || joined) << mark.label;
        }
        EXPECT_EQ(TextsStartingWith(ops, "operating point").size(), 1u);
    }
}

// A point off the frequency scale or above the gains it shows is named in the legend with where it
// is, and has no dot; the legend stays inside the picture.
TEST(DesignMarks, PointsOffTheScaleAreListedInTheLegend)
{
    ChartContent content = DesignContent(true);
    content.marks = {{0, 3.4, 0.9, "vin_max_light"}, {0, 0.05, 1.2, "vin_min_full"}, {1, 0.5, 250, "vin_min_light"}};
    const std::vector<Op> ops = Draw(content);
    EXPECT_TRUE(PlotLines(ops, kDotPen).empty());
    EXPECT_TRUE(TextsStartingWith(ops, "operating point").empty());
    const struct {
        const char* name;
        const char* text;
    } listed[] = {
        {"vin_max_light", "vin_max_light: 289 kHz, gain 0.9, off the scale"},
        {"vin_min_full", "vin_min_full: 4.25 kHz, gain 1.2, off the scale"},
        {"vin_min_light", "vin_min_light: 42.5 kHz, gain 250, off the scale"},
    };
    for (const auto& l : listed) {
        std::string said;
        for (const Op& op : Texts(ops))
            if (op.rect.left > kX3 && (!said.empty() || op.text.rfind(l.name, 0) == 0) && said.size() < 60)
                said += (said.empty() ? "" : " ") + op.text;
        EXPECT_EQ(said.substr(0, std::string(l.text).size()), l.text);
    }
    for (const Op& op : Texts(ops))
        EXPECT_TRUE(Inside({op.rect.left, op.rect.bottom}, kPictureBox) && Inside({op.rect.right, op.rect.top}, kPictureBox))
            << op.text;
}

// The exact boundary beside FHA's: FHA's a thin unbroken line, the exact one heavy dashes along its
// own points, hatched on its side without ZVS, and each exact curve ringed where its own current
// changes sign; each named in the legend. A family over the ratio has one of each for every ratio.
TEST(DesignMarks, ExactBoundaryIsDrawnApartFromFhas)
{
    const struct {
        std::vector<std::string> moreRatios;
    } cases[] = {{{}}, {{"3"}}};
    for (const auto& c : cases) {
        ChartOverlays overlays;
        overlays.exact = true;
        overlays.zvs = true;
        overlays.family = c.moreRatios.empty() ? ChartFamily::None : ChartFamily::Ratio;
        overlays.moreTexts = c.moreRatios;
        const std::vector<Op> ops = DrawOverlays(overlays, "5", "0.4");
        const double perUnit = PerUnit(ops);
        int top = 0;  // the highest thick line across
        for (const Op& op : ops)
            if (op.kind == Kind::LineTo && op.penWidth == 5 && op.from.y == op.to.y)
                top = std::max(top, op.to.y);
        const Rect plot{0, top, kX3, 0};

        const std::vector<Op> fha = PlotLines(ops, kFhaBoundaryPen, kBlack);
        ASSERT_GT(fha.size(), 10u);
        std::size_t fhaBreaks = 0;
        for (std::size_t i = 1; i < fha.size(); ++i)
            fhaBreaks += fha[i].from != fha[i - 1].to ? 1 : 0;
        EXPECT_LE(fhaBreaks, c.moreRatios.size()) << "one unbroken line for each ratio";

        const std::vector<Op> dashes = PlotLines(ops, kExactBoundaryPen, kBlack);
        const std::vector<Op> hatch = PlotLines(ops, kHatchPen, kBlack);
        ASSERT_GT(dashes.size(), 20u);
        ASSERT_GT(hatch.size(), 20u);
        std::size_t breaks = 0;
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            breaks += i > 0 && dashes[i].from != dashes[i - 1].to ? 1 : 0;
            EXPECT_LE(std::hypot(dashes[i].to.x - dashes[i].from.x, dashes[i].to.y - dashes[i].from.y), kLongestDash);
            EXPECT_TRUE(Inside(dashes[i].from, plot) && Inside(dashes[i].to, plot));
        }
        EXPECT_GT(breaks, dashes.size() / 3) << "dashes, not a line";

        // Along the boundary's own points, for each ratio; hatched towards lower gains.
        std::vector<double> ratios{5};
        for (const std::string& r : c.moreRatios)
            ratios.push_back(std::stod(r));
        std::vector<std::vector<Point>> lines;
        for (const double k : ratios) {
            std::vector<Point>& line = lines.emplace_back();
            for (const ExactZvsPoint& p : ExactZvsBoundaryOf(k).points)
                line.push_back({FreqToX(p.g), static_cast<int>(p.gain * perUnit)});
        }
        const auto nearest = [&](Point p) {
            double best = std::numeric_limits<double>::infinity();
            for (const std::vector<Point>& line : lines)
                for (std::size_t i = 1; i < line.size(); ++i)
                    best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
            return best;
        };
        std::vector<std::size_t> dashesOn(lines.size(), 0);
        for (const Op& dash : dashes) {
            EXPECT_LE(nearest(dash.from), 2);
            EXPECT_LE(nearest(dash.to), 2);
            for (std::size_t l = 0; l < lines.size(); ++l) {
                double d = std::numeric_limits<double>::infinity();
                for (std::size_t i = 1; i < lines[l].size(); ++i)
                    d = std::min(d, DistanceToSegment(dash.from, lines[l][i - 1], lines[l][i]));
                dashesOn[l] += d <= 2 ? 1 : 0;
            }
        }
        for (std::size_t l = 0; l < lines.size(); ++l)
            EXPECT_GT(dashesOn[l], 10u) << "k=" << ratios[l];
        for (const Op& stroke : hatch) {
            EXPECT_LE(nearest(stroke.from), 2);
            // The line above the stroke's far end: on the boundary's low-gain side.
            bool below = false;
            for (const std::vector<Point>& line : lines)
                for (std::size_t i = 1; i < line.size(); ++i)
                    if (line[i - 1].x <= stroke.to.x && stroke.to.x <= line[i].x && line[i].x > line[i - 1].x) {
                        const double y = line[i - 1].y
                            + (line[i].y - line[i - 1].y) * double(stroke.to.x - line[i - 1].x) / (line[i].x - line[i - 1].x);
                        below = below || stroke.to.y < y;
                    }
            EXPECT_TRUE(below) << stroke.to.x << ", " << stroke.to.y;
        }

        // A ring of sixteen sides round the point where each exact curve's current changes sign.
        const std::vector<Op> rings = PlotLines(ops, kRingPen, kBlack);
        ASSERT_EQ(rings.size(), 16 * ratios.size());
        for (std::size_t r = 0; r < ratios.size(); ++r) {
            double x = 0, y = 0;
            for (std::size_t i = 16 * r; i < 16 * (r + 1); ++i) {
                x += rings[i].to.x / 16.0;
                y += rings[i].to.y / 16.0;
            }
            EXPECT_EQ(rings[16 * r + 15].to, rings[16 * r].from) << "closed";
            // Three units either side: under half a percent of g.
            bool found = false;
            for (const double k : ratios) {
                const std::optional<ExactPoint> below = ExactGainAt(GOfX(x - 3), k, 0.4);
                const std::optional<ExactPoint> above = ExactGainAt(GOfX(x + 3), k, 0.4);
                if (below && above && below->iSwitch > 0 && above->iSwitch < 0) {
                    found = true;
                    EXPECT_NEAR(y, above->gain * perUnit, 4) << "k=" << k;
                }
            }
            EXPECT_TRUE(found) << "ring at " << x << ", " << y;
        }

        for (const char* name : {"ZVS boundary, FHA", "no ZVS, FHA", "ZVS boundary, exact", "exact curve enters ZVS"})
            EXPECT_EQ(TextsStartingWith(ops, name).size(), 1u) << name;
        for (const Op& op : ops) {
            if (op.kind == Kind::LineTo) {
                EXPECT_TRUE(Inside(op.from, kPictureBox) && Inside(op.to, kPictureBox));
            }
        }
    }
}

}  // namespace

namespace {

// A capped scale shows the operating region: the light load's high peak no longer sets it. Every
// corner keeps its dot inside the plot, every curve stays inside it, clipped at its top, and a
// peak above it is said so in the legend. Without the cap the same content has the taller scale.
TEST(DesignMarks, CappedScaleKeepsTheCornersAndClipsTheCurves)
{
    ChartContent content = DesignContent(true);
    // The light load as sharp as a real one: its peak several times the full load's.
    content.curves[1] = {5, 0.05, "light", SweepResponse(5, 0.05), SweepExact(5, 0.05)};
    for (ChartMark& mark : content.marks) {
        if (mark.curve != 1)
            continue;
        const std::optional<ExactPoint> p = ScanDown(5, 0.05, {mark.gain}, false).points.front().point;
        ASSERT_TRUE(p) << mark.label;
        mark = {1, p->g, p->gain, mark.label};
    }
    const double uncappedPerUnit = PerUnit(Draw(content));
    content.scaleTop = 1.6;
    const std::vector<Op> ops = Draw(content);
    const double perUnit = PerUnit(ops);
    ASSERT_GT(perUnit, 0);
    EXPECT_GT(perUnit, 2 * uncappedPerUnit) << "the cap widens the region";
    // The top thick line is 2: the first whole value above the cap.
    double top = 0;
    for (const Op& op : Texts(ops))
        if (op.rect.right == -10)
            top = std::max(top, std::stod(op.text));
    EXPECT_EQ(top, 2);
    const int H = static_cast<int>(std::lround(top * perUnit));
    const Rect plot{0, H, kX3, 0};
    const std::vector<Op> dots = PlotLines(ops, kDotPen);
    for (const ChartMark& mark : content.marks) {
        const Point at{FreqToX(mark.g), static_cast<int>(mark.gain * perUnit)};
        const bool drawn = std::any_of(dots.begin(), dots.end(), [&](const Op& op) {
            return std::abs(op.from.x - at.x) <= 1 && std::abs(op.from.y - at.y) <= 1 && Inside(op.from, plot);
        });
        EXPECT_TRUE(drawn) << mark.label;
    }
    for (const COLORREF colour : {kCurvePalette[0], kCurvePalette[1]})
        for (const int width : {3, 8}) {
            const std::vector<Op> lines = PlotLines(ops, width, colour);
            EXPECT_FALSE(lines.empty()) << width;
            for (const Op& op : lines)
                EXPECT_TRUE(op.from.y <= H && op.to.y <= H) << width << ": " << op.from.y << " to " << op.to.y;
        }
    std::string legend;
    for (const Op& op : Texts(ops))
        if (op.rect.left > kX3)
            legend += op.text + " ";
    EXPECT_NE(legend.find("light, exact: peak"), std::string::npos);
    EXPECT_NE(legend.find("above the scale"), std::string::npos) << legend;
}

}  // namespace
