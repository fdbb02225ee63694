#include "chart/DesignOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "chart/CurvePalette.h"
#include "chart/HertzText.h"
#include "chart/LabelPlacement.h"
#include "chart/LabelSpread.h"
#include "chart/PlotPaths.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf16Text.h"
#include "platform/gdi/VectorState.h"

using namespace platform;

namespace {

constexpr COLORREF kShadeColour = RGB(228, 228, 228);
constexpr COLORREF kBoundaryColour = RGB(0, 0, 0);
constexpr COLORREF kGainColour = RGB(96, 96, 96);
constexpr COLORREF kLabelBackground = RGB(255, 255, 255);

constexpr int kCurvePenWidth = 3;
constexpr int kExactPenWidth = 8;          // thick enough to tell apart in black and white
constexpr int kBoundaryPenWidth = 3;
constexpr int kGainPenWidth = 3;
constexpr int kLeaderPenWidth = 1;
constexpr int kShadeRow = 5;               // the shade's rows, 0.5 mm apart
constexpr int kShadeSample = 20;           // the legend's sample of it, 2 mm high
constexpr int kDash = 30;                  // gain lines: 3 mm dashes
constexpr int kDashGap = 20;
constexpr int kMarkSize = 14;              // half the width of a peak's diamond
constexpr int kCrossSize = 10;             // half the width of a crossing's cross
constexpr int kLabelGap = 10;              // labels sit 1 mm off what they name
constexpr int kLeaderRun = 40;             // a label moved off its line is joined to it over 4 mm
constexpr int kLegendGap = 50;             // between the gain labels and the legend
constexpr int kSwatch = 60;                // a legend entry's sample line
constexpr int kRowGap = 6;
constexpr int kX1 = 1000;                  // g = 1
constexpr int kHertzDigits = 4;            // on the frequency scale
constexpr int kTextHertzDigits = 3;        // in the legend
constexpr int kOffScaleDigits = 3;         // a peak above the scale, which may have hundreds of digits

// The exact ZVS boundary against FHA's thin solid line and grey shade, also in black and white:
// heavy dashes, with short strokes on the side without ZVS.
constexpr int kExactBoundaryPenWidth = 6;
constexpr int kExactDash = 25;
constexpr int kExactDashGap = 15;
constexpr int kHatchPenWidth = 2;
constexpr int kHatchSpacing = 25;
constexpr int kHatchLength = 18;
// Where an exact curve enters ZVS: an open ring, unlike the diamonds, crosses and dots.
constexpr int kRingPenWidth = 4;
constexpr int kRingRadius = 17;
constexpr int kRingSides = 16;
// An operating point: a black dot 1.8 mm across, its label 1 mm off it.
constexpr int kDotPenWidth = 18;
// The curves as the marks' labels see them: every few samples are close enough.
constexpr std::size_t kLineSampleStride = 4;
constexpr int kMarkGainDigits = 3;

bool OnScale(double g)
{
    return g >= kSweepStart && g <= kSweepEnd;
}

// Neighbouring samples often land on the same logical point; one is enough.
void AppendPoint(std::vector<Point>& points, Point point)
{
    if (points.empty() || points.back() != point)
        points.push_back(point);
}

// Returns the text's width.
int DrawTextAt(Surface& dc, std::string& strLabel, const std::string& text, int left, int top)
{
    strLabel = text;
    const Size extent = dc.GetTextExtent(strLabel);
    dc.DrawText(strLabel, Rect{left, top, left + extent.cx, top - extent.cy}, DT_CENTER);
    return extent.cx;
}

// Whether a line at height y passes through a label's text cell.
bool Beside(int y, int bottom, int height)
{
    return y >= bottom && y <= bottom + height;
}

// "…", or three dots where the code page has no such character.
std::string Ellipsis()
{
    const std::string ellipsis = Utf16ToAnsi(u"\u2026");
    return ellipsis == "?" ? "..." : ellipsis;
}

// Every text has the cell height of the one font; measuring costs a text layout.
int LineHeight(Surface& dc, std::string& strLabel)
{
    strLabel = "G";
    return dc.GetTextExtent(strLabel).cy;
}

}  // namespace

DesignOverlay::DesignOverlay(const ChartContent& content)
    : m_content(content)
    , m_penBoundary(PS_SOLID, kBoundaryPenWidth, kBoundaryColour)
    , m_penGain(PS_SOLID, kGainPenWidth, kGainColour)
    , m_penLeader(PS_SOLID, kLeaderPenWidth, kGainColour)
    , m_penExactBoundary(PS_SOLID, kExactBoundaryPenWidth, kBoundaryColour)
    , m_penHatch(PS_SOLID, kHatchPenWidth, kBoundaryColour)
    , m_penRing(PS_SOLID, kRingPenWidth, kBoundaryColour)
    , m_penDot(PS_SOLID, kDotPenWidth, kBoundaryColour)
{
    // Every sweep has the same grid: its positions are worked out once.
    const ResponseSweep& sweep = content.curves.front().sweep;
    ClearUpperVectorState();
    m_grid.reserve(sweep.samples.size());
    m_gridX.reserve(sweep.samples.size());
    for (const ResponseSample& sample : sweep.samples) {
        m_grid.push_back(sample.g);
        m_gridX.push_back(FreqToX(sample.g));
    }
    m_curves.reserve(content.curves.size());
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const ChartCurve& data = content.curves[i];
        Curve& curve = m_curves.emplace_back(data);
        const bool answerable = CanBeAnswered(data.k, data.Q);
        if (answerable) {
            curve.peak = ExactPeak(data.k, data.Q);
            for (const double G : content.gains)
                curve.crossings.push_back(CrossingsOf(data.k, data.Q, G));
        }
        curve.pen.CreatePen(PS_SOLID, kCurvePenWidth, kCurvePalette[i % std::size(kCurvePalette)]);
        if (data.exact)
            curve.exactPen.CreatePen(PS_SOLID, kExactPenWidth, kCurvePalette[i % std::size(kCurvePalette)]);
        if (data.exact && ExactZvs())
            curve.zvsEdge = ExactZvsEdgeOf(*data.exact, data.k, data.Q);
        if (answerable && std::find(m_ratios.begin(), m_ratios.end(), data.k) == m_ratios.end())
            m_ratios.push_back(data.k);
    }
}

int DesignOverlay::Units() const
{
    int units = 1;
    for (const Curve& curve : m_curves) {
        units = std::max(units, curve.data.sweep.nUnits);
        // The exact peak stands well above the first-harmonic one: the scale shows it.
        if (curve.data.exact && curve.data.exact->peak)
            units = std::max(units, AmplitudeUnits(curve.data.exact->peak->gain));
    }
    for (const double G : m_content.gains)
        units = std::max(units, AmplitudeUnits(G));
    if (m_content.scaleTop)
        units = std::min(units, AmplitudeUnits(*m_content.scaleTop));
    return units;
}

std::string DesignOverlay::FrequencyLabel(double g, const std::string& inFr) const
{
    return m_content.frHz ? HertzText(g * *m_content.frHz, kHertzDigits) : inFr;
}

std::string DesignOverlay::FrequencyText(double g) const
{
    return m_content.frHz ? HertzText(g * *m_content.frHz, kTextHertzDigits) : FormatFixed(g, 3) + "Fr";
}

double DesignOverlay::BoundaryG(double gain) const
{
    double g = 0;
    for (const double k : m_ratios)
        g = std::max(g, BoundaryGOf(gain, k));
    return g;
}

void DesignOverlay::DrawShade(Surface& dc, const Geometry& at)
{
    if (!m_content.zvs || m_ratios.empty() || at.step <= 0)
        return;
    // Rows from g = 0.1 to where the boundary is at each row's top, so that
    // the shade never crosses it; each twice as high as the rows are apart,
    // so that no rounding to pixels leaves a gap between two.
    for (int bottom = 0; bottom < at.H; bottom += kShadeRow) {
        const int top = std::min(bottom + 2 * kShadeRow, at.H);
        const int right = FreqToX(BoundaryG(top / (2.0 * at.step)));
        if (right <= at.X01)
            break;
        dc.FillSolidRect(at.X01, bottom, right - at.X01, top - bottom, kShadeColour);
    }
}

void DesignOverlay::DrawBoundary(Surface& dc, const PenSelector& select, const Geometry& at)
{
    if (!m_content.zvs || at.step <= 0)
        return;
    select(&m_penBoundary);
    const double topGain = at.H / (2.0 * at.step);
    for (const double k : m_ratios) {
        // From where the boundary enters the scale at its top down to (1, 1).
        const double gTop = std::max(BoundaryGOf(topGain, k), kSweepStart);
        std::vector<Point> points{{FreqToX(gTop), at.Y(BoundaryGainAt(gTop, k))}};
        for (std::size_t j = 0; j < m_grid.size() && m_grid[j] < 1; ++j) {
            if (m_grid[j] > gTop)
                AppendPoint(points, {m_gridX[j], at.Y(BoundaryGainAt(m_grid[j], k))});
        }
        AppendPoint(points, {kX1, at.Y(1)});
        DrawPolyline(dc, points);
    }
}

void DesignOverlay::DrawExactBoundary(Surface& dc, const PenSelector& select, const Geometry& at)
{
    if (!ExactZvs() || at.step <= 0)
        return;
    const Rect plot = Plot(at);
    for (const ExactZvsBoundary& boundary : m_content.exactZvs) {
        std::vector<PlotPoint> points;
        for (const ExactZvsPoint& p : boundary.points)
            points.push_back({static_cast<double>(FreqToX(p.g)), static_cast<double>(at.Y(p.gain))});
        // In rising g the line runs down to the right: its right-hand side is the one below, without ZVS.
        for (const std::vector<Point>& piece : ClipPolyline(points, plot)) {
            m_exactBoundaryDrawn = true;
            select(&m_penExactBoundary);
            DrawDashed(dc, piece, kExactDash, kExactDashGap);
            select(&m_penHatch);
            for (const PlotStroke& stroke : StrokesRightOf(piece, kHatchSpacing, kHatchLength, plot)) {
                dc.MoveTo(stroke.from);
                dc.LineTo(stroke.to);
            }
        }
    }
}

void DesignOverlay::DrawMoreCurves(Surface& dc, const PenSelector& select, const Geometry& at)
{
    std::vector<Point> points;
    for (std::size_t i = 1; i < m_curves.size(); ++i) {
        const std::vector<ResponseSample>& samples = m_curves[i].data.sweep.samples;
        points.clear();
        points.reserve(samples.size());
        for (std::size_t j = 0; j < samples.size(); ++j)
            AppendPoint(points, {m_gridX[j], at.Y(samples[j].h)});
        select(&m_curves[i].pen);
        DrawCurveLine(dc, points, at);
    }
}

void DesignOverlay::DrawCurveLine(Surface& dc, const std::vector<Point>& points, const Geometry& at) const
{
    // Uncapped, a curve past the top runs on out of the plot, as the window's does.
    if (!m_content.scaleTop) {
        DrawPolyline(dc, points);
        return;
    }
    std::vector<PlotPoint> along;
    along.reserve(points.size());
    for (const Point& p : points)
        along.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    for (const std::vector<Point>& piece : ClipPolyline(along, Plot(at)))
        DrawPolyline(dc, piece);
}

void DesignOverlay::DrawExactCurves(Surface& dc, const PenSelector& select, const Geometry& at)
{
    std::vector<Point> points;
    for (Curve& curve : m_curves) {
        if (!curve.data.exact)
            continue;
        select(&curve.exactPen);
        const std::vector<ExactSample>& samples = curve.data.exact->samples;
        points.clear();
        // One polyline for each run of samples with an orbit: where none is found, nothing is drawn.
        for (std::size_t j = 0; j <= samples.size(); ++j) {
            if (j < samples.size() && samples[j].point) {
                AppendPoint(points, {m_gridX[j], at.Y(samples[j].point->gain)});
                continue;
            }
            if (points.size() == 1)
                points.push_back(points.front());
            if (!points.empty())
                DrawCurveLine(dc, points, at);
            points.clear();
        }
    }
}

void DesignOverlay::DrawDiamond(Surface& dc, const PenSelector& select, const Geometry& at, Curve& curve,
                                const std::optional<GainPoint>& peak)
{
    if (!peak || !OnScale(peak->g) || at.Y(peak->gain) > at.H)
        return;
    select(&curve.pen);
    const int x = FreqToX(peak->g);
    const int y = at.Y(peak->gain);
    m_symbols.push_back({x - kMarkSize, y + kMarkSize, x + kMarkSize, y - kMarkSize});
    dc.MoveTo(x, y + kMarkSize);
    dc.LineTo(x + kMarkSize, y);
    dc.LineTo(x, y - kMarkSize);
    dc.LineTo(x - kMarkSize, y);
    dc.LineTo(x, y + kMarkSize);
}

void DesignOverlay::DrawPeakMarks(Surface& dc, const PenSelector& select, const Geometry& at)
{
    for (Curve& curve : m_curves)
        DrawDiamond(dc, select, at, curve, curve.peak);
}

void DesignOverlay::DrawExactPeakMarks(Surface& dc, const PenSelector& select, const Geometry& at)
{
    for (Curve& curve : m_curves) {
        if (curve.data.exact)
            DrawDiamond(dc, select, at, curve, curve.data.exact->peak);
    }
}

void DesignOverlay::DrawRing(Surface& dc, Point centre)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    dc.MoveTo(centre.x + kRingRadius, centre.y);
    for (int i = 1; i <= kRingSides; ++i) {
        const double angle = kTurn * i / kRingSides;
        dc.LineTo(centre.x + static_cast<int>(std::lround(kRingRadius * std::cos(angle))),
                  centre.y + static_cast<int>(std::lround(kRingRadius * std::sin(angle))));
    }
}

void DesignOverlay::DrawZvsEdges(Surface& dc, const PenSelector& select, const Geometry& at)
{
    for (const Curve& curve : m_curves) {
        const std::optional<ExactPoint>& edge = curve.zvsEdge;
        if (!edge || !OnScale(edge->g) || at.Y(edge->gain) > at.H)
            continue;
        select(&m_penRing);
        const Point centre{FreqToX(edge->g), at.Y(edge->gain)};
        DrawRing(dc, centre);
        m_symbols.push_back({centre.x - kRingRadius, centre.y + kRingRadius, centre.x + kRingRadius,
                             centre.y - kRingRadius});
        m_ringsDrawn = true;
    }
}

void DesignOverlay::DrawMarks(Surface& dc, const PenSelector& select, const Geometry& at)
{
    m_drawnMarks.clear();
    m_legendMarks.clear();
    const Rect plot = Plot(at);
    for (const ChartMark& mark : m_content.marks) {
        const bool inside = OnScale(mark.g) && std::isfinite(mark.gain) && mark.gain >= 0 && at.Y(mark.gain) <= at.H;
        if (!inside) {
            m_legendMarks.push_back(MarkText(mark, true));
            continue;
        }
        m_drawnMarks.push_back({{FreqToX(mark.g), at.Y(mark.gain)}, &mark});
    }
    if (m_drawnMarks.empty())
        return;
    select(&m_penDot);
    const int radius = kDotPenWidth / 2;
    for (const DrawnMark& drawn : m_drawnMarks) {
        DrawDot(dc, drawn.at, plot);
        m_symbols.push_back({drawn.at.x - radius, drawn.at.y + radius, drawn.at.x + radius, drawn.at.y - radius});
    }
}

void DesignOverlay::DrawGainLines(Surface& dc, const PenSelector& select, const Geometry& at)
{
    if (m_content.gains.empty())
        return;
    select(&m_penGain);
    for (const double G : m_content.gains) {
        const int y = at.Y(G);
        for (int x = at.X01; x < at.X3; x += kDash + kDashGap) {
            dc.MoveTo(x, y);
            dc.LineTo(std::min(x + kDash, at.X3), y);
        }
    }
    // Where each curve meets each line above its peak.
    for (Curve& curve : m_curves) {
        for (std::size_t j = 0; j < curve.crossings.size(); ++j) {
            const std::optional<double>& g = curve.crossings[j].abovePeakG;
            if (!g || !OnScale(*g))
                continue;
            select(&curve.pen);
            const int x = FreqToX(*g);
            const int y = at.Y(m_content.gains[j]);
            m_symbols.push_back({x - kCrossSize, y + kCrossSize, x + kCrossSize, y - kCrossSize});
            dc.MoveTo(x - kCrossSize, y - kCrossSize);
            dc.LineTo(x + kCrossSize, y + kCrossSize);
            dc.MoveTo(x - kCrossSize, y + kCrossSize);
            dc.LineTo(x + kCrossSize, y - kCrossSize);
        }
    }
}

void DesignOverlay::DrawGainLabels(Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel)
{
    m_gainLabelsRight = at.X3 + kLabelGap;
    if (m_content.gains.empty())
        return;
    // Centred on their lines at the lines' right ends, moved apart no further
    // than it takes to stop them overlapping, and never below the base line,
    // where the frequency labels are.
    const int h = LineHeight(dc, strLabel);
    std::vector<LabelSpan> spans;
    for (const double G : m_content.gains)
        spans.push_back({at.Y(G) + h / 2 - h, h});
    const std::vector<int> bottoms = SpreadLabels(spans, 0);
    // A label that had to leave its line is joined to it; then all of them
    // stand off as far, so that they still read as one column.
    bool joined = false;
    for (std::size_t i = 0; i < spans.size(); ++i)
        joined = joined || !Beside(at.Y(m_content.gains[i]), bottoms[i], h);
    const int left = at.X3 + (joined ? kLeaderRun : 0) + kLabelGap;
    if (joined) {
        select(&m_penLeader);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const int y = at.Y(m_content.gains[i]);
            if (!Beside(y, bottoms[i], h)) {
                dc.MoveTo(at.X3, y);
                dc.LineTo(at.X3 + kLeaderRun, bottoms[i] + h / 2);
            }
        }
    }
    // Top one first.
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bottoms[a] > bottoms[b]; });
    int right = left;
    for (const std::size_t i : order) {
        const std::string text = "G = " + FormatShortest(m_content.gains[i]);
        right = std::max(right, left + DrawTextAt(dc, strLabel, text, left, bottoms[i] + h));
    }
    m_gainLabelsRight = right;
}

std::string DesignOverlay::MarkText(const ChartMark& mark, bool offScale) const
{
    const std::string where = mark.label + ": " + FrequencyText(mark.g) + ", gain "
        + Significant(mark.gain, kMarkGainDigits);
    return offScale ? where + ", off the scale" : where;
}

std::vector<PlotStroke> DesignOverlay::DrawnLines(const Geometry& at) const
{
    std::vector<PlotStroke> lines;
    const auto along = [&](const std::vector<Point>& points) {
        for (std::size_t i = 1; i < points.size(); ++i)
            lines.push_back({points[i - 1], points[i]});
    };
    std::vector<Point> points;
    for (const Curve& curve : m_curves) {
        const std::vector<ResponseSample>& samples = curve.data.sweep.samples;
        points.clear();
        for (std::size_t j = 0; j < samples.size(); j += kLineSampleStride)
            points.push_back({m_gridX[j], at.Y(samples[j].h)});
        along(points);
        if (!curve.data.exact)
            continue;
        // Each run of orbits found on its own, as the curve is drawn.
        const std::vector<ExactSample>& exact = curve.data.exact->samples;
        points.clear();
        for (std::size_t j = 0; j < exact.size(); j += kLineSampleStride) {
            if (exact[j].point) {
                points.push_back({m_gridX[j], at.Y(exact[j].point->gain)});
                continue;
            }
            along(points);
            points.clear();
        }
        along(points);
    }
    for (const double G : m_content.gains)
        lines.push_back({{at.X01, at.Y(G)}, {at.X3, at.Y(G)}});
    if (m_content.zvs) {
        for (const double k : m_ratios) {
            points.clear();
            for (std::size_t j = 0; j < m_grid.size() && m_grid[j] < 1; j += kLineSampleStride)
                points.push_back({m_gridX[j], at.Y(BoundaryGainAt(m_grid[j], k))});
            along(points);
        }
    }
    if (ExactZvs()) {
        for (const ExactZvsBoundary& boundary : m_content.exactZvs) {
            points.clear();
            for (const ExactZvsPoint& p : boundary.points)
                points.push_back({FreqToX(p.g), at.Y(p.gain)});
            along(points);
        }
    }
    return lines;
}

void DesignOverlay::DrawMarkLabels(Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel)
{
    if (m_drawnMarks.empty())
        return;
    const Rect plot = Plot(at);
    const std::vector<PlotStroke> lines = DrawnLines(at);
    std::vector<Rect> taken = m_symbols;
    const int clearance = kDotPenWidth / 2 + kLabelGap;
    for (const DrawnMark& drawn : m_drawnMarks) {
        strLabel = drawn.mark->label;
        const Size extent = dc.GetTextExtent(strLabel);
        const std::optional<PlacedLabel> placed = PlaceLabel(drawn.at, extent, clearance, plot, taken, lines);
        if (!placed) {
            m_legendMarks.push_back(MarkText(*drawn.mark, false));
            continue;
        }
        const Rect& r = placed->rect;
        taken.push_back(r);
        if (placed->leader) {
            select(&m_penLeader);
            dc.MoveTo(drawn.at);
            dc.LineTo(std::clamp(drawn.at.x, r.left, r.right), drawn.at.y < r.bottom ? r.bottom : r.top);
        }
        // On white: the grid's black lines would run through the letters.
        dc.FillSolidRect(r.left, r.bottom, r.right - r.left, r.top - r.bottom, kLabelBackground);
        DrawTextAt(dc, strLabel, drawn.mark->label, r.left, r.top);
    }
}

std::string DesignOverlay::LegendText(const Curve& curve, const Geometry& at) const
{
    const std::string name = m_content.exact ? curve.data.name + ", FHA" : curve.data.name;
    if (!curve.peak) {
        const bool real = CanBeAnswered(curve.data.k, curve.data.Q);
        return name + (real ? ": no load, unbounded at fr2" : ": no resonant tank");
    }
    // A peak too narrow for the sampled curve to show stands far above it and
    // the scale, which follows the curves as drawn: its value alone is useful.
    if (at.Y(curve.peak->gain) > at.H)
        return name + ": peak " + Significant(curve.peak->gain, kOffScaleDigits) + " at "
            + FrequencyText(curve.peak->g) + ", above the scale";
    return name + ": peak " + FormatFixed(curve.peak->gain, 3) + " at " + FrequencyText(curve.peak->g);
}

std::string DesignOverlay::ExactLegendText(const Curve& curve, const Geometry& at) const
{
    const std::string name = curve.data.name + ", exact";
    if (!curve.data.exact || !curve.data.exact->peak)
        return name + ": no steady state found";
    const GainPoint& peak = *curve.data.exact->peak;
    if (at.Y(peak.gain) > at.H)
        return name + ": peak " + Significant(peak.gain, kOffScaleDigits) + " at " + FrequencyText(peak.g)
            + ", above the scale";
    return name + ": peak " + FormatFixed(peak.gain, 3) + " at " + FrequencyText(peak.g);
}

std::vector<std::string> DesignOverlay::LegendLines(Surface& dc, std::string& strLabel, const std::string& text,
                                                   int width) const
{
    strLabel = text;
    if (dc.GetTextExtent(strLabel).cx <= width)
        return {text};
    // Broken after its ": " and ", " into as few lines as keep within the
    // picture; a part wider than that on its own still gets a line.
    std::vector<std::string> parts;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t next = std::min(text.find(": ", from), text.find(", ", from));
        const std::size_t end = next == std::string::npos ? text.size() : next + 2;
        parts.push_back(text.substr(from, end - from));
        from = end;
    }
    const auto trimmed = [](std::string line) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    };
    std::vector<std::string> lines{""};
    for (const std::string& part : parts) {
        strLabel = trimmed(lines.back() + part);
        if (!lines.back().empty() && dc.GetTextExtent(strLabel).cx > width) {
            lines.back() = trimmed(lines.back());
            lines.push_back(part);
        } else {
            lines.back() += part;
        }
    }
    lines.back() = trimmed(lines.back());
    return lines;
}

std::vector<DesignOverlay::LegendEntry> DesignOverlay::KeyEntries(Surface& dc, std::string& strLabel, int width)
{
    std::vector<LegendEntry> entries;
    const auto add = [&](Swatch swatch, Pen* pen, const std::string& text) {
        entries.push_back({swatch, pen, LegendLines(dc, strLabel, text, width)});
    };
    if (m_content.zvs && !m_ratios.empty()) {
        // Short, and in letters the rest of the legend mostly has: each new letter is a glyph to
        // render. Beside the exact curves, FHA's is named.
        const bool exact = ExactZvs();
        add(Swatch::Line, &m_penBoundary, exact ? "ZVS boundary, FHA" : "ZVS boundary");
        add(Swatch::Shade, nullptr, exact ? "no ZVS, FHA" : "no ZVS");
        if (m_exactBoundaryDrawn)
            add(Swatch::Hatched, &m_penExactBoundary, "ZVS boundary, exact: no ZVS on the hatched side");
        if (m_ringsDrawn)
            add(Swatch::Ring, &m_penRing, "exact curve enters ZVS");
    }
    if (!m_drawnMarks.empty())
        add(Swatch::Dot, &m_penDot, "operating point");
    for (const std::string& text : m_legendMarks)
        add(Swatch::None, nullptr, text);
    return entries;
}

void DesignOverlay::DrawSwatch(Surface& dc, const PenSelector& select, const LegendEntry& entry, int left, int top,
                               int h)
{
    const int y = top - h / 2;
    const std::vector<Point> sample{{left, y}, {left + kSwatch, y}};
    switch (entry.swatch) {
    case Swatch::None:
        break;
    case Swatch::Line:
        select(entry.pen);
        dc.MoveTo(left, y);
        dc.LineTo(left + kSwatch, y);
        break;
    case Swatch::Shade:
        // As long as the other samples.
        dc.FillSolidRect(left, y - kShadeSample / 2, kSwatch, kShadeSample, kShadeColour);
        break;
    case Swatch::Hatched: {
        select(entry.pen);
        DrawDashed(dc, sample, kExactDash, kExactDashGap);
        select(&m_penHatch);
        const Rect around{left, top, left + kSwatch, top - h};
        for (const PlotStroke& stroke : StrokesRightOf(sample, kHatchSpacing, kHatchLength, around)) {
            dc.MoveTo(stroke.from);
            dc.LineTo(stroke.to);
        }
        break;
    }
    case Swatch::Ring:
        select(entry.pen);
        DrawRing(dc, {left + kSwatch / 2, y});
        break;
    case Swatch::Dot:
        select(entry.pen);
        DrawDot(dc, {left + kSwatch / 2, y}, Rect{left, top, left + kSwatch, top - h});
        break;
    }
}

void DesignOverlay::DrawLegend(Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel)
{
    if (!HasFamily() && m_content.gains.empty() && !m_content.zvs && !m_content.exact && m_content.marks.empty())
        return;
    // Right of the gain lines' labels, from the top of the scale down to its
    // base line, below which the frequency labels are.
    const int left = m_gainLabelsRight + kLegendGap;
    const int textLeft = left + kSwatch + kLabelGap;
    const int h = LineHeight(dc, strLabel);
    const int fit = at.H < h ? 0 : (at.H - h) / (h + kRowGap) + 1;
    // Each curve's rows, FHA's and with the exact curves the exact one's, in
    // as many lines as keep them inside the picture.
    std::vector<std::vector<LegendEntry>> curveEntries;
    std::vector<std::size_t> curveLines;
    for (Curve& curve : m_curves) {
        std::vector<LegendEntry>& entries = curveEntries.emplace_back();
        entries.push_back(
            {Swatch::Line, &curve.pen, LegendLines(dc, strLabel, LegendText(curve, at), at.right - textLeft)});
        if (curve.data.exact)
            entries.push_back({Swatch::Line, &curve.exactPen,
                               LegendLines(dc, strLabel, ExactLegendText(curve, at), at.right - textLeft)});
        std::size_t lines = 0;
        for (const LegendEntry& entry : entries)
            lines += entry.lines.size();
        curveLines.push_back(lines);
    }
    const std::vector<LegendEntry> key = KeyEntries(dc, strLabel, at.right - textLeft);
    std::size_t keyLines = 0;
    for (const LegendEntry& entry : key)
        keyLines += entry.lines.size();
    // What is left off is the family's tail, not the key to the lines and marks.
    std::size_t curveRows = m_curves.size();
    std::size_t omitted = 0;
    std::size_t allLines = 0;
    for (const std::size_t lines : curveLines)
        allLines += lines;
    if (allLines + keyLines > static_cast<std::size_t>(fit)) {
        const auto room = static_cast<std::size_t>(std::max(fit - static_cast<int>(keyLines) - 1, 0));
        std::size_t used = 0;
        curveRows = 0;
        while (curveRows < m_curves.size() && used + curveLines[curveRows] <= room)
            used += curveLines[curveRows++];
        omitted = m_curves.size() - curveRows;
    }
    int top = at.H;
    int rows = 0;
    const auto row = [&](const LegendEntry* swatch, const std::string& text) {
        if (rows++ >= fit)
            return;
        if (swatch)
            DrawSwatch(dc, select, *swatch, left, top, h);
        DrawTextAt(dc, strLabel, text, textLeft, top);
        top -= h + kRowGap;
    };
    // The sample beside an entry's first line only.
    const auto entryRows = [&](const LegendEntry& entry) {
        for (std::size_t j = 0; j < entry.lines.size(); ++j)
            row(j == 0 ? &entry : nullptr, entry.lines[j]);
    };
    for (std::size_t i = 0; i < curveRows; ++i) {
        for (const LegendEntry& entry : curveEntries[i])
            entryRows(entry);
    }
    if (omitted > 0)
        row(nullptr, Ellipsis() + " and " + std::to_string(omitted) + " more");
    for (const LegendEntry& entry : key)
        entryRows(entry);
}
