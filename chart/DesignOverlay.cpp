#include "chart/DesignOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "chart/CurvePalette.h"
#include "chart/HertzText.h"
#include "chart/LabelSpread.h"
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

DesignOverlay::DesignOverlay(const ChartContent& content)
    : m_content(content)
    , m_penBoundary(PS_SOLID, kBoundaryPenWidth, kBoundaryColour)
    , m_penGain(PS_SOLID, kGainPenWidth, kGainColour)
    , m_penLeader(PS_SOLID, kLeaderPenWidth, kGainColour)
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
        DrawPolyline(dc, points);
    }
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
        if (curve.data.exact)
            DrawDiamond(dc, select, at, curve, curve.data.exact->peak);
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

void DesignOverlay::DrawLegend(Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel)
{
    if (!HasFamily() && m_content.gains.empty() && !m_content.zvs && !m_content.exact)
        return;
    // Right of the gain lines' labels, from the top of the scale down to its
    // base line, below which the frequency labels are.
    const int left = m_gainLabelsRight + kLegendGap;
    const int textLeft = left + kSwatch + kLabelGap;
    const int h = LineHeight(dc, strLabel);
    const int fit = at.H < h ? 0 : (at.H - h) / (h + kRowGap) + 1;
    const bool zvs = m_content.zvs && !m_ratios.empty();
    const std::size_t zvsRows = zvs ? 2 : 0;
    // Each curve's rows, FHA's and with the exact curves the exact one's, in
    // as many lines as keep them inside the picture.
    struct Entry {
        Pen* swatch;
        std::vector<std::string> lines;
    };
    std::vector<std::vector<Entry>> curveEntries;
    std::vector<std::size_t> curveLines;
    for (Curve& curve : m_curves) {
        std::vector<Entry>& entries = curveEntries.emplace_back();
        entries.push_back({&curve.pen, LegendLines(dc, strLabel, LegendText(curve, at), at.right - textLeft)});
        if (curve.data.exact)
            entries.push_back(
                {&curve.exactPen, LegendLines(dc, strLabel, ExactLegendText(curve, at), at.right - textLeft)});
        std::size_t lines = 0;
        for (const Entry& entry : entries)
            lines += entry.lines.size();
        curveLines.push_back(lines);
    }
    // What is left off is the family's tail, not the key to the shade.
    std::size_t curveRows = m_curves.size();
    std::size_t omitted = 0;
    std::size_t allLines = 0;
    for (const std::size_t lines : curveLines)
        allLines += lines;
    if (allLines + zvsRows > static_cast<std::size_t>(fit)) {
        const auto room = static_cast<std::size_t>(std::max(fit - static_cast<int>(zvsRows) - 1, 0));
        std::size_t used = 0;
        curveRows = 0;
        while (curveRows < m_curves.size() && used + curveLines[curveRows] <= room)
            used += curveLines[curveRows++];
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
        for (const Entry& entry : curveEntries[i]) {
            // The sample beside the first line only.
            for (std::size_t j = 0; j < entry.lines.size(); ++j)
                row(j == 0 ? entry.swatch : nullptr, entry.lines[j]);
        }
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
