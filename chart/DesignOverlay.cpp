#include "chart/DesignOverlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "chart/CurvePalette.h"
#include "chart/HertzText.h"
#include "chart/LabelSpread.h"
#include "params/ParameterToNumber.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf16Text.h"
#include "platform/gdi/VectorState.h"

using namespace platform;

namespace {

constexpr COLORREF kShadeColour = RGB(228, 228, 228);
constexpr COLORREF kBoundaryColour = RGB(0, 0, 0);
constexpr COLORREF kGainColour = RGB(96, 96, 96);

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

std::string Significant(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

bool OnScale(double g)
{
    return g >= kSweepStart && g <= kSweepEnd;
}

void DrawPolyline(Surface& dc, const std::vector<Point>& points)
{
    dc.Polyline(points.data(), static_cast<int>(points.size()));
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

DesignOverlay::DesignOverlay(const ChartOverlays& overlays, double k, double Q, const ResponseSweep& sweep)
    : m_overlays(overlays)
    , m_penBoundary(PS_SOLID, kBoundaryPenWidth, kBoundaryColour)
    , m_penGain(PS_SOLID, kGainPenWidth, kGainColour)
    , m_penLeader(PS_SOLID, kLeaderPenWidth, kGainColour)
{
    const bool byRatio = overlays.family == ChartFamily::Ratio;
    std::vector<std::pair<double, double>> members{{k, Q}};
    for (const std::string& text : overlays.moreTexts) {
        const double value = ParameterTextNumber(text);
        members.push_back(byRatio ? std::pair{value, Q} : std::pair{k, value});
    }
    // Every sweep has the same grid: its positions are worked out once.
    ClearUpperVectorState();
    m_grid.reserve(sweep.samples.size());
    m_gridX.reserve(sweep.samples.size());
    for (const ResponseSample& sample : sweep.samples) {
        m_grid.push_back(sample.g);
        m_gridX.push_back(FreqToX(sample.g));
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto [ki, Qi] = members[i];
        Curve curve{ki, Qi, i == 0 ? sweep : SweepResponse(ki, Qi), std::nullopt, {}, {}, {}, std::nullopt, {}};
        const bool answerable = CanBeAnswered(ki, Qi);
        if (answerable) {
            curve.peak = ExactPeak(ki, Qi);
            for (const double G : overlays.gains)
                curve.crossings.push_back(CrossingsOf(ki, Qi, G));
        }
        curve.name = CurveName(overlays.family, ki, Qi);
        curve.pen.CreatePen(PS_SOLID, kCurvePenWidth, kCurvePalette[i % std::size(kCurvePalette)]);
        if (overlays.exact) {
            curve.exact = SweepExact(ki, Qi);
            curve.exactPen.CreatePen(PS_SOLID, kExactPenWidth, kCurvePalette[i % std::size(kCurvePalette)]);
        }
        if (answerable && std::find(m_ratios.begin(), m_ratios.end(), ki) == m_ratios.end())
            m_ratios.push_back(ki);
        m_curves.push_back(std::move(curve));
    }
}

int DesignOverlay::Units() const
{
    int units = 1;
    for (const Curve& curve : m_curves) {
        units = std::max(units, curve.sweep.nUnits);
        // The exact peak stands well above the first-harmonic one: the scale shows it.
        if (curve.exact && curve.exact->peak)
            units = std::max(units, AmplitudeUnits(curve.exact->peak->gain));
    }
    for (const double G : m_overlays.gains)
        units = std::max(units, AmplitudeUnits(G));
    return units;
}

std::string DesignOverlay::FrequencyLabel(double g, const std::string& inFr) const
{
    return m_overlays.frHz ? HertzText(g * *m_overlays.frHz, kHertzDigits) : inFr;
}

std::string DesignOverlay::FrequencyText(double g) const
{
    return m_overlays.frHz ? HertzText(g * *m_overlays.frHz, kTextHertzDigits) : FormatFixed(g, 3) + "Fr";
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
    if (!m_overlays.zvs || m_ratios.empty() || at.step <= 0)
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
    if (!m_overlays.zvs || at.step <= 0)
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

void DesignOverlay::DrawMoreCurves(Surface& dc, const PenSelector& select, const Geometry& at)
{
    std::vector<Point> points;
    for (std::size_t i = 1; i < m_curves.size(); ++i) {
        const std::vector<ResponseSample>& samples = m_curves[i].sweep.samples;
        points.clear();
        points.reserve(samples.size());
        for (std::size_t j = 0; j < samples.size(); ++j)
            AppendPoint(points, {m_gridX[j], at.Y(samples[j].h)});
        select(&m_curves[i].pen);
        DrawPolyline(dc, points);
    }
}

void DesignOverlay::DrawExactCurves(Surface& dc, const PenSelector& select, const Geometry& at)
{
    std::vector<Point> points;
    for (Curve& curve : m_curves) {
        if (!curve.exact)
            continue;
        select(&curve.exactPen);
        const std::vector<ExactSample>& samples = curve.exact->samples;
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
                DrawPolyline(dc, points);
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
        if (curve.exact)
            DrawDiamond(dc, select, at, curve, curve.exact->peak);
    }
}

void DesignOverlay::DrawGainLines(Surface& dc, const PenSelector& select, const Geometry& at)
{
    if (m_overlays.gains.empty())
        return;
    select(&m_penGain);
    for (const double G : m_overlays.gains) {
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
            const int y = at.Y(m_overlays.gains[j]);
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
    if (m_overlays.gains.empty())
        return;
    // Centred on their lines at the lines' right ends, moved apart no further
    // than it takes to stop them overlapping, and never below the base line,
    // where the frequency labels are.
    const int h = LineHeight(dc, strLabel);
    std::vector<LabelSpan> spans;
    for (const double G : m_overlays.gains)
        spans.push_back({at.Y(G) + h / 2 - h, h});
    const std::vector<int> bottoms = SpreadLabels(spans, 0);
    // A label that had to leave its line is joined to it; then all of them
    // stand off as far, so that they still read as one column.
    bool joined = false;
    for (std::size_t i = 0; i < spans.size(); ++i)
        joined = joined || !Beside(at.Y(m_overlays.gains[i]), bottoms[i], h);
    const int left = at.X3 + (joined ? kLeaderRun : 0) + kLabelGap;
    if (joined) {
        select(&m_penLeader);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const int y = at.Y(m_overlays.gains[i]);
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
        const std::string text = "G = " + FormatShortest(m_overlays.gains[i]);
        right = std::max(right, left + DrawTextAt(dc, strLabel, text, left, bottoms[i] + h));
    }
    m_gainLabelsRight = right;
}

std::string DesignOverlay::LegendText(const Curve& curve, const Geometry& at) const
{
    const std::string name = m_overlays.exact ? curve.name + ", FHA" : curve.name;
    if (!curve.peak) {
        const bool real = CanBeAnswered(curve.k, curve.Q);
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
    const std::string name = curve.name + ", exact";
    if (!curve.exact || !curve.exact->peak)
        return name + ": no steady state found";
    const GainPoint& peak = *curve.exact->peak;
    if (at.Y(peak.gain) > at.H)
        return name + ": peak " + Significant(peak.gain, kOffScaleDigits) + " at " + FrequencyText(peak.g)
            + ", above the scale";
    return name + ": peak " + FormatFixed(peak.gain, 3) + " at " + FrequencyText(peak.g);
}

void DesignOverlay::DrawLegend(Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel)
{
    if (!HasFamily() && m_overlays.gains.empty() && !m_overlays.zvs && !m_overlays.exact)
        return;
    // Right of the gain lines' labels, from the top of the scale down to its
    // base line, below which the frequency labels are.
    const int left = m_gainLabelsRight + kLegendGap;
    const int textLeft = left + kSwatch + kLabelGap;
    const int h = LineHeight(dc, strLabel);
    const int fit = at.H < h ? 0 : (at.H - h) / (h + kRowGap) + 1;
    const bool zvs = m_overlays.zvs && !m_ratios.empty();
    const std::size_t zvsRows = zvs ? 2 : 0;
    // With the exact curves each curve has two rows, FHA's and the exact one's.
    const std::size_t rowsEach = m_overlays.exact ? 2 : 1;
    // What is left off is the family's tail, not the key to the shade.
    std::size_t curveRows = m_curves.size();
    std::size_t omitted = 0;
    if (curveRows * rowsEach + zvsRows > static_cast<std::size_t>(fit)) {
        curveRows = static_cast<std::size_t>(std::max(fit - static_cast<int>(zvsRows) - 1, 0)) / rowsEach;
        omitted = m_curves.size() - curveRows;
    }
    int top = at.H;
    int rows = 0;
    const auto row = [&](Pen* swatch, const std::string& text) {
        if (rows++ >= fit)
            return;
        if (swatch) {
            select(swatch);
            dc.MoveTo(left, top - h / 2);
            dc.LineTo(left + kSwatch, top - h / 2);
        }
        DrawTextAt(dc, strLabel, text, textLeft, top);
        top -= h + kRowGap;
    };
    for (std::size_t i = 0; i < curveRows; ++i) {
        row(&m_curves[i].pen, LegendText(m_curves[i], at));
        if (m_curves[i].exact)
            row(&m_curves[i].exactPen, ExactLegendText(m_curves[i], at));
    }
    if (omitted > 0)
        row(nullptr, Ellipsis() + " and " + std::to_string(omitted) + " more");
    if (zvs) {
        // Short, and in letters the rest of the legend mostly has: each new
        // letter is a glyph to render.
        row(&m_penBoundary, "ZVS boundary");
        // The shade's sample, as long as the other samples.
        if (rows < fit)
            dc.FillSolidRect(left, top - h / 2 - kShadeSample / 2, kSwatch, kShadeSample, kShadeColour);
        row(nullptr, "no ZVS");
    }
}
