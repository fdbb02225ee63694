#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "chart/CurvePalette.h"
#include "chart/DrawOperatingMap.h"
#include "chart/RecordingSurface.h"
#include "model/OperatingMap.h"

using namespace platform;
using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

namespace {

constexpr DeviceCaps kScreen{1920, 1080, 508, 286};
// The exporter's default picture, 1000 x 500 pixels of the fixed screen.
constexpr Size kPicture{2646, 1324};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kExactWidth = 6;
constexpr int kFhaWidth = 2;
constexpr int kHatchWidth = 2;
constexpr int kLimitWidth = 4;
constexpr int kDotWidth = 18;
constexpr int kSwatchLength = 60;  // a legend sample, right of the plot

struct MapRun {
    std::vector<Op> ops;
    std::vector<Op> texts;
    OperatingMapFrame frame;
};

MapRun Draw(const OperatingMap& map, Size picture = kPicture)
{
    RecordingSurface dc(kScreen);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.ops.clear();
    Pen* originalPen = dc.GetCurrentPen();
    Font* originalFont = dc.GetCurrentFont();
    MapRun run;
    run.frame = DrawOperatingMap(dc, picture, map);
    // Nothing of the run stays selected, and the position is back at the origin.
    EXPECT_EQ(dc.GetCurrentPen(), originalPen);
    EXPECT_EQ(dc.GetCurrentFont(), originalFont);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));
    run.ops = dc.ops;
    run.texts = dc.Of(Kind::DrawText);
    return run;
}

MapPoint At(double vin, std::optional<double> fsKHz, std::optional<double> fhaKHz, Zvs zvs = Zvs::Yes)
{
    const auto hz = [](std::optional<double> kHz) { return kHz ? std::optional<double>(*kHz * 1e3) : std::nullopt; };
    return {vin, hz(fsKHz), hz(fhaKHz), zvs};
}

// Two loads over 360–420 V, 80–150 kHz. The full load loses ZVS at 370 V
// alone; the light one has no exact point at 390 V, is undecided at 400 V,
// loses ZVS from 410 V and ends above fmax.
OperatingMap SmallMap()
{
    // No lines or corners yet; fmin, fmax and fr; Vin min, nom and max.
    OperatingMap map{{}, {}, 80e3, 150e3, 100e3, 360, 400, 420};
    MapLine full{1, {}};
    MapLine light{0.1, {}, true};
    for (int i = 0; i <= 6; ++i) {
        const double vin = 360 + 10 * i;
        full.points.push_back(At(vin, 90 + 5 * i, 87 + 5 * i, i == 1 ? Zvs::No : Zvs::Yes));
        const Zvs zvs = i >= 5 ? Zvs::No : i == 4 ? Zvs::Undecided : Zvs::Yes;
        light.points.push_back(At(vin, i == 3 ? std::nullopt : std::optional<double>(100 + 10 * i), 97 + 10 * i, zvs));
    }
    map.lines = {full, light};
    map.corners = {{"vin_min_full", 360, 90e3},  {"vin_min_light", 360, 100e3}, {"vin_nom_full", 400, 110e3},
                   {"vin_nom_light", 400, 140e3}, {"vin_max_full", 420, 120e3}, {"vin_max_light", 420, 160e3}};
    return map;
}

bool Inside(Point p, const Rect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::vector<Op> Lines(const std::vector<Op>& ops, int width, COLORREF colour)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::LineTo && op.penWidth == width && op.penColor == colour)
            out.push_back(op);
    return out;
}

// Lines of a pen inside the plot: the legend's samples of it lie right of it.
std::vector<Op> PlotLines(const MapRun& run, int width, COLORREF colour)
{
    std::vector<Op> out;
    for (const Op& op : Lines(run.ops, width, colour))
        if (Inside(op.from, run.frame.plot) && Inside(op.to, run.frame.plot))
            out.push_back(op);
    return out;
}

std::optional<double> Number(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        return std::nullopt;
    return value;
}

// A scale as its printed values say: where each value's label is centred,
// left of the plot for fs in kHz, below it for Vin.
struct PrintedScale {
    double lowValue = 0, lowAt = 0, highValue = 0, highAt = 0;
    double At(double value) const { return lowAt + (value - lowValue) / (highValue - lowValue) * (highAt - lowAt); }
};

PrintedScale ReadScale(const MapRun& run, bool frequency)
{
    PrintedScale scale;
    bool any = false;
    for (const Op& op : run.ops) {
        if (op.kind != Kind::DrawText)
            continue;
        const std::optional<double> value = Number(op.text);
        const bool left = op.rect.right <= run.frame.plot.left;
        const bool below = op.rect.top < run.frame.plot.bottom;
        if (!value || (frequency ? !left : !below || left))
            continue;
        const double at = frequency ? (op.rect.top + op.rect.bottom) / 2.0 : (op.rect.left + op.rect.right) / 2.0;
        if (!any || *value < scale.lowValue)
            scale.lowValue = *value, scale.lowAt = at;
        if (!any || *value > scale.highValue)
            scale.highValue = *value, scale.highAt = at;
        any = true;
    }
    EXPECT_TRUE(any && scale.highValue > scale.lowValue) << "no scale printed";
    return scale;
}

TEST(OperatingMapDrawing, LimitsLieWhereTheScaleSaysTheirFrequencies)
{
    const MapRun run = Draw(SmallMap());
    const PrintedScale fs = ReadScale(run, true);
    const std::vector<Op> limits = PlotLines(run, kLimitWidth, kBlack);
    for (const double kHz : {80.0, 150.0}) {
        const double y = fs.At(kHz);
        std::vector<Op> dashes;
        for (const Op& op : limits)
            if (std::abs(op.from.y - y) <= 1 && op.to.y == op.from.y)
                dashes.push_back(op);
        ASSERT_GE(dashes.size(), 10u) << kHz << " kHz drawn in dashes";
        // From one side of the plot to the other.
        int left = dashes.front().from.x, right = left;
        for (const Op& op : dashes) {
            left = std::min({left, op.from.x, op.to.x});
            right = std::max({right, op.from.x, op.to.x});
        }
        EXPECT_EQ(left, run.frame.plot.left) << kHz;
        EXPECT_GE(right, run.frame.plot.right - 25) << kHz;
    }
    EXPECT_EQ(limits.size(), Lines(run.ops, kLimitWidth, kBlack).size()) << "no limit line outside the plot";
}

TEST(OperatingMapDrawing, ExactLinesSolidFhaDashedAndBrokenWhereNoFrequency)
{
    const MapRun run = Draw(SmallMap());
    const PrintedScale fs = ReadScale(run, true);
    const PrintedScale vin = ReadScale(run, false);
    const std::vector<Op> full = PlotLines(run, kExactWidth, kCurvePalette[0]);
    const std::vector<Op> light = PlotLines(run, kExactWidth, kCurvePalette[1]);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(light.empty());

    // The full load's line passes through every point, one unbroken polyline.
    for (std::size_t i = 1; i < full.size(); ++i)
        EXPECT_EQ(full[i].from, full[i - 1].to) << i;
    for (int i = 0; i <= 6; ++i) {
        const Point p{static_cast<int>(std::lround(vin.At(360 + 10 * i))), static_cast<int>(std::lround(fs.At(90 + 5 * i)))};
        const bool through = std::any_of(full.begin(), full.end(), [&](const Op& op) {
            return (std::abs(op.from.x - p.x) <= 1 && std::abs(op.from.y - p.y) <= 1)
                || (std::abs(op.to.x - p.x) <= 1 && std::abs(op.to.y - p.y) <= 1);
        });
        EXPECT_TRUE(through) << 360 + 10 * i << " V";
    }

    // The light load's stops at 380 V and starts again at 400 V, with nothing between.
    const double x380 = vin.At(380), x400 = vin.At(400);
    for (const Op& op : light) {
        const double lo = std::min(op.from.x, op.to.x), hi = std::max(op.from.x, op.to.x);
        EXPECT_FALSE(hi > x380 + 1 && lo < x400 - 1) << "a line across 390 V, from " << lo << " to " << hi;
    }
    const auto reaches = [&](double x) {
        return std::any_of(light.begin(), light.end(), [&](const Op& op) {
            return std::abs(op.from.x - x) <= 1 || std::abs(op.to.x - x) <= 1;
        });
    };
    EXPECT_TRUE(reaches(x380));
    EXPECT_TRUE(reaches(x400));

    // FHA's light line has its point at 390 V: its dashes run on across, none longer than a dash.
    const std::vector<Op> fha = PlotLines(run, kFhaWidth, kCurvePalette[1]);
    ASSERT_GE(fha.size(), 10u);
    bool across = false;
    for (const Op& op : fha) {
        EXPECT_LE(std::hypot(op.to.x - op.from.x, op.to.y - op.from.y), 22.0);
        across = across || (std::min(op.from.x, op.to.x) < x400 - 1 && std::max(op.from.x, op.to.x) > x380 + 1);
    }
    EXPECT_TRUE(across);
}

TEST(OperatingMapDrawing, NoZvsStretchesAreHatchedAcrossTheirLineAndNowhereElse)
{
    const MapRun run = Draw(SmallMap());
    const PrintedScale fs = ReadScale(run, true);
    const PrintedScale vin = ReadScale(run, false);
    const std::vector<Op> strokes = PlotLines(run, kHatchWidth, kBlack);
    // Each point stands for its line halfway to its neighbours: 365–375 V on
    // the full load's, 405–420 V on the light one's, where 400 V is undecided.
    struct Stretch {
        double fromV, toV;
        double fromKHz, toKHz;  // the line at either end
        int strokes = 0;
        double first = 1e9, last = -1e9;
    };
    Stretch stretches[] = {{365, 375, 92.5, 97.5}, {405, 420, 145, 160}};
    ASSERT_FALSE(strokes.empty());
    for (const Op& op : strokes) {
        bool onOne = false;
        for (Stretch& s : stretches) {
            // Where the stroke crosses the stretch's line, if it does; a
            // stroke cut at the plot's edge still crosses it.
            const double ax = vin.At(s.fromV), ay = fs.At(s.fromKHz);
            const double dx = vin.At(s.toV) - ax, dy = fs.At(s.toKHz) - ay;
            const double ex = op.to.x - op.from.x, ey = op.to.y - op.from.y;
            const double cross = dx * ey - dy * ex;
            if (cross == 0)
                continue;
            const double t = ((op.from.x - ax) * ey - (op.from.y - ay) * ex) / cross;
            const double u = ((op.from.x - ax) * dy - (op.from.y - ay) * dx) / cross;
            const double slack = 2 / std::hypot(dx, dy);
            if (t < -slack || t > 1 + slack || u < -0.1 || u > 1.1)
                continue;
            onOne = true;
            ++s.strokes;
            s.first = std::min(s.first, ax + t * dx);
            s.last = std::max(s.last, ax + t * dx);
            // Across the line, not along it (to the rounding of a short stroke).
            EXPECT_LE(std::abs(dx * ex + dy * ey) / std::hypot(dx, dy) / std::hypot(ex, ey), 0.15);
        }
        EXPECT_TRUE(onOne) << "a stroke from " << op.from.x << "," << op.from.y << " on no stretch without ZVS";
    }
    for (const Stretch& s : stretches) {
        EXPECT_GE(s.strokes, 3) << s.fromV;
        // Spread over the whole stretch: within a spacing of either end.
        EXPECT_LE(s.first - vin.At(s.fromV), 20) << s.fromV;
        EXPECT_LE(vin.At(s.toV) - s.last, 20) << s.fromV;
    }
    // The legend has a sample of it, named.
    const std::vector<Op>& texts = run.texts;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Op& op) { return op.text == "no ZVS"; }));
}

// The six corners in a heap: at one Vin, a few hundred hertz apart.
OperatingMap CrowdedCorners()
{
    OperatingMap map = SmallMap();
    map.corners.clear();
    for (const char* name :
         {"vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full", "vin_max_light"})
        map.corners.push_back({name, 400, 110e3 + 300.0 * map.corners.size()});
    return map;
}

TEST(OperatingMapDrawing, CornersAreDottedAndNamedWithoutOverlap)
{
    const struct {
        const char* name;
        OperatingMap map;
    } cases[] = {{"small map", SmallMap()}, {"crowded corners", CrowdedCorners()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapRun run = Draw(c.map);
        const PrintedScale fs = ReadScale(run, true);
        const PrintedScale vin = ReadScale(run, false);
        const std::vector<Op> dots = PlotLines(run, kDotWidth, kBlack);
        const std::vector<Op>& texts = run.texts;
        std::vector<Rect> labels;
        for (const MapCorner& corner : c.map.corners) {
            const Point at{static_cast<int>(std::lround(vin.At(corner.vin))),
                           static_cast<int>(std::lround(fs.At(*corner.fsHz / 1e3)))};
            const bool dotted = std::any_of(dots.begin(), dots.end(), [&](const Op& op) {
                return std::abs(op.from.x - at.x) <= 1 && std::abs(op.from.y - at.y) <= 1;
            });
            EXPECT_TRUE(dotted) << corner.name;
            const auto label = std::find_if(texts.begin(), texts.end(), [&](const Op& op) { return op.text == corner.name; });
            ASSERT_NE(label, texts.end()) << corner.name;
            EXPECT_TRUE(Inside({label->rect.left, label->rect.bottom}, run.frame.plot)
                        && Inside({label->rect.right, label->rect.top}, run.frame.plot))
                << corner.name;
            labels.push_back(label->rect);
        }
        // No text over another, nor over a dot.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect)) << texts[i].text << " and " << texts[j].text;
        }
        for (const Rect& label : labels) {
            for (const Op& dot : dots) {
                const Rect disc{dot.from.x - kDotWidth / 2, dot.from.y + kDotWidth / 2, dot.from.x + kDotWidth / 2,
                                dot.from.y - kDotWidth / 2};
                EXPECT_FALSE(Overlap(label, disc));
            }
        }
        // Every text, the names at the lines' right ends too, stands clear of every dot, the corners'
        // on the plot's right edge among them: by half a millimetre at least, so as not to touch.
        constexpr int kClear = kDotWidth / 2 + 5;
        for (const Op& text : texts) {
            for (const Op& dot : dots)
                EXPECT_FALSE(Overlap(text.rect, {dot.from.x - kClear, dot.from.y + kClear, dot.from.x + kClear,
                                                 dot.from.y - kClear}))
                    << text.text;
        }
    }
}

TEST(OperatingMapDrawing, LegendNamesEachLoadAndEveryCornerTheMapCannotShow)
{
    OperatingMap map = SmallMap();
    MapLine half{0.5, map.lines[0].points};
    map.lines.insert(map.lines.begin() + 1, half);
    map.lines.back().loadShare = 0.075;
    map.corners[5].fsHz.reset();
    map.corners[4].fsHz = 1e9;
    const MapRun run = Draw(map);
    std::vector<std::string> texts;
    for (const Op& op : run.texts)
        texts.push_back(op.text);
    for (const char* expected : {"100 % load", "50 % load", "7.5 % load (light)", "exact", "FHA", "no ZVS", "corner",
                                 "vin_max_light: no operating point", "vin_max_full: 1 GHz, off the scale"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // Neither is marked on the plot.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "vin_max_light"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "vin_max_full"), 0);
}

// Maps a chart must survive: nothing drawn outside the picture, no line of
// the data outside the plot.
OperatingMap FarAboveFmax()
{
    OperatingMap map = SmallMap();
    for (MapPoint& point : map.lines[1].points) {
        point.fsHz = 1e300;
        point.zvs = Zvs::No;
    }
    map.lines[0].points[2].fhaFsHz = 5e6;
    map.corners[1].fsHz = 1e300;
    return map;
}

OperatingMap SingleVin()
{
    OperatingMap map = SmallMap();
    map.vinMin = map.vinNom = map.vinMax = 400;
    for (MapLine& line : map.lines) {
        line.points.resize(1);
        line.points[0].vin = 400;
        line.points[0].zvs = Zvs::No;
    }
    for (MapCorner& corner : map.corners)
        corner.vin = 400;
    return map;
}

OperatingMap NoFrequencyAtAll()
{
    OperatingMap map = SmallMap();
    map.fminHz.reset();
    for (MapLine& line : map.lines) {
        for (MapPoint& point : line.points)
            point.fsHz = point.fhaFsHz = std::nullopt;
    }
    for (MapCorner& corner : map.corners)
        corner.fsHz.reset();
    return map;
}

TEST(OperatingMapDrawing, NothingOutsideThePictureNorAnyDataLineOutsideThePlot)
{
    const struct {
        const char* name;
        OperatingMap map;
        Size picture;
    } cases[] = {
        {"small map", SmallMap(), kPicture},
        {"far above fmax", FarAboveFmax(), kPicture},
        {"a single Vin", SingleVin(), kPicture},
        {"no frequency at all", NoFrequencyAtAll(), kPicture},
        {"nothing", OperatingMap{{}, {}, std::nullopt, 100e3, 100e3, 400, 400, 400}, kPicture},
        {"narrow", SmallMap(), {700, 1324}},
        {"tiny", SmallMap(), {300, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapRun run = Draw(c.map, c.picture);
        const Rect picture{0, c.picture.cy, c.picture.cx, 0};
        for (const Op& op : run.ops) {
            switch (op.kind) {
            case Kind::LineTo:
                EXPECT_TRUE(Inside(op.from, picture) && Inside(op.to, picture));
                break;
            case Kind::DrawText:
                EXPECT_TRUE(Inside({op.rect.left, op.rect.bottom}, picture) && Inside({op.rect.right, op.rect.top}, picture))
                    << op.text;
                break;
            case Kind::FillSolidRect:
                EXPECT_TRUE(Inside({op.rect.left, op.rect.top}, picture)
                            && Inside({op.rect.left + op.rect.right, op.rect.top + op.rect.bottom}, picture));
                break;
            default:
                break;
            }
        }
        // Every coloured line is the data's, inside the plot, or a legend sample right of it.
        for (const Op& op : run.ops) {
            if (op.kind != Kind::LineTo || std::find(std::begin(kCurvePalette), std::end(kCurvePalette), op.penColor)
                                               == std::end(kCurvePalette))
                continue;
            const bool inPlot = Inside(op.from, run.frame.plot) && Inside(op.to, run.frame.plot);
            const bool sample = op.from.y == op.to.y && std::min(op.from.x, op.to.x) > run.frame.plot.right
                && std::abs(op.to.x - op.from.x) <= kSwatchLength;
            EXPECT_TRUE(inPlot || sample) << op.from.x << "," << op.from.y << " to " << op.to.x << "," << op.to.y;
        }
        for (const int width : {kHatchWidth, kDotWidth, kLimitWidth}) {
            for (const Op& op : Lines(run.ops, width, kBlack))
                EXPECT_TRUE((Inside(op.from, run.frame.plot) && Inside(op.to, run.frame.plot))
                            || std::min(op.from.x, op.to.x) > run.frame.plot.right)
                    << width;
        }
    }
}

TEST(OperatingMapDrawing, ScalesSpanTheDataWithRoundValues)
{
    const MapRun run = Draw(SmallMap());
    // 360–420 V, and a step past 80–160 kHz (160 above fmax, but within half
    // the limits' span of it), so that neither end lies on the frame.
    EXPECT_EQ(run.frame.vinLo, 360);
    EXPECT_EQ(run.frame.vinHi, 420);
    EXPECT_EQ(run.frame.fLoHz, 70e3);
    EXPECT_EQ(run.frame.fHiHz, 170e3);
    // Far above fmax, the scale stops at half the limits' span above it, on a round value.
    const MapRun far = Draw(FarAboveFmax());
    EXPECT_GE(far.frame.fHiHz, 185e3);
    EXPECT_LE(far.frame.fHiHz, 200e3);
    // A single Vin gets room to either side.
    const MapRun single = Draw(SingleVin());
    EXPECT_LT(single.frame.vinLo, 400);
    EXPECT_GT(single.frame.vinHi, 400);
    // Too small a picture has no plot, only white.
    const MapRun tiny = Draw(SmallMap(), {300, 150});
    EXPECT_EQ(tiny.frame.plot, Rect{});
    EXPECT_TRUE(Lines(tiny.ops, kExactWidth, kCurvePalette[0]).empty());
}

}  // namespace

namespace {

// A limit off the data is named right of the plot, pointing its way, and drawn nowhere; the
// frequency scale spans the data alone. A limit given near the data is still a line.
TEST(OperatingMapDrawing, LimitsFarFromTheDataAreNamedNotDrawn)
{
    const auto limitTexts = [](const MapRun& run, const std::string& prefix) {
        std::vector<Op> out;
        for (const Op& op : run.texts)
            if (op.text.rfind(prefix, 0) == 0)
                out.push_back(op);
        return out;
    };
    // The exporter's default fmax, three times fr: the data (87–160 kHz) reaches nowhere near it.
    OperatingMap byDefault = SmallMap();
    byDefault.fmaxHz = 300e3;
    byDefault.fmaxGiven = false;
    // Given, but more than twice the data's span away; fmin stays near, a line.
    OperatingMap farGiven = SmallMap();
    farGiven.fmaxHz = 2e6;
    const struct {
        const char* name;
        OperatingMap map;
        std::vector<std::string> named;
        std::vector<int> ways;  // each one's: +1 above, -1 below
        std::vector<double> linesKHz;
    } cases[] = {
        {"default fmax", byDefault, {"fmax 300 kHz (3 fr)"}, {1}, {80}},
        {"far given fmax", farGiven, {"fmax 2 MHz"}, {1}, {80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapRun run = Draw(c.map);
        // The scale is the data's (87–160 kHz) and fmin's, rounded.
        EXPECT_GE(run.frame.fLoHz, 70e3);
        EXPECT_LE(run.frame.fLoHz, 87e3);
        EXPECT_GE(run.frame.fHiHz, 160e3);
        EXPECT_LE(run.frame.fHiHz, 170e3);
        for (std::size_t i = 0; i < c.named.size(); ++i) {
            const std::vector<Op> texts = limitTexts(run, c.named[i]);
            ASSERT_EQ(texts.size(), 1u) << c.named[i];
            const Rect& r = texts.front().rect;
            EXPECT_GT(r.left, run.frame.plot.right);
            // At the edge the limit lies beyond, with an arrow of the limits' pen beside it pointing there.
            const int edge = c.ways[i] > 0 ? run.frame.plot.top : run.frame.plot.bottom;
            EXPECT_LE(std::abs((r.top + r.bottom) / 2 - edge), r.top - r.bottom) << c.named[i];
            const std::vector<Op> arrow = Lines(run.ops, kLimitWidth, kBlack);
            const bool pointing = std::any_of(arrow.begin(), arrow.end(), [&](const Op& op) {
                return op.from.x == op.to.x && op.from.x < r.left && op.from.x > run.frame.plot.right
                    && op.from.y >= r.bottom && op.to.y <= r.top && (op.to.y - op.from.y) * c.ways[i] > 0;
            });
            EXPECT_TRUE(pointing) << c.named[i];
        }
        // Inside the plot, the limits' pen draws only the limits near the data, each across it.
        const PrintedScale fs = ReadScale(run, true);
        for (const Op& op : PlotLines(run, kLimitWidth, kBlack)) {
            const bool onOne = std::any_of(c.linesKHz.begin(), c.linesKHz.end(),
                                           [&](double kHz) { return std::abs(op.from.y - fs.At(kHz)) <= 1; });
            EXPECT_TRUE(onOne && op.from.y == op.to.y) << op.from.y;
        }
        // Nothing shaded for a limit off the scale: the plot's top stays white.
        for (const Op& op : run.ops) {
            if (op.kind == Kind::FillSolidRect) {
                EXPECT_LT(op.rect.top + op.rect.bottom, run.frame.plot.top) << "shade reaching the top";
            }
        }
    }
    // A given fmax near the data stays a line, a default one the data reaches too.
    OperatingMap reached = SmallMap();
    reached.fmaxGiven = false;
    reached.fmaxHz = 160e3;
    for (const OperatingMap& map : {SmallMap(), reached}) {
        const MapRun run = Draw(map);
        const PrintedScale fs = ReadScale(run, true);
        const double y = fs.At(map.fmaxHz / 1e3);
        const std::vector<Op> limits = PlotLines(run, kLimitWidth, kBlack);
        EXPECT_GE(std::count_if(limits.begin(), limits.end(), [&](const Op& op) { return std::abs(op.from.y - y) <= 1; }), 10);
    }
}

}  // namespace
