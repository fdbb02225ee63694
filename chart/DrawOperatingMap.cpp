#include "chart/DrawOperatingMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartFont.h"
#include "chart/CurvePalette.h"
#include "chart/HertzText.h"
#include "chart/LabelPlacement.h"
#include "chart/LabelSpread.h"
#include "chart/MapSpans.h"
#include "chart/PlotPaths.h"
#include "chart/RoundScale.h"
#include "chart/SelectionRestorer.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/text/NumberFormat.h"

using namespace platform;

namespace {

// Round the picture and between its parts, in 0.1 mm.
constexpr int kEdge = 40;                 // white round everything
constexpr int kLabelGap = 10;             // texts sit 1 mm off what they name
constexpr int kTickLabelClearance = 25;   // between two values on the Vin scale
constexpr int kLeastTickSpacing = 80;     // between two grid lines of fs
constexpr int kLeaderRun = 40;            // a label moved off its line is joined to it over 4 mm
constexpr int kLegendGap = 50;            // between the labels at the lines' ends and the legend
constexpr int kSwatch = 60;               // a legend entry's sample line
constexpr int kRowGap = 6;
constexpr int kLeastPlot = 200;           // a plot under 2 cm either way is not worth drawing

constexpr int kFramePenWidth = 3;
constexpr int kGridPenWidth = 1;
constexpr int kExactPenWidth = 6;         // thick and solid against FHA's thin dashes, also in black and white
constexpr int kFhaPenWidth = 2;
constexpr int kFhaDash = 20;
constexpr int kFhaGap = 14;
constexpr int kLimitPenWidth = 4;         // black long dashes: no load line looks like them
constexpr int kLimitDash = 60;
constexpr int kLimitGap = 20;
constexpr int kHatchPenWidth = 2;         // strokes across a line where ZVS is lost
constexpr int kHatchSpacing = 20;
constexpr int kHatchHalf = 14;
constexpr int kDotPenWidth = 18;          // a corner's dot, 1.8 mm across
constexpr int kLeaderPenWidth = 1;
constexpr int kArrowHead = 10;            // an arrow beside a limit off the scale: its head's half width
constexpr int kArrowInset = 5;            // its ends inside its text's cell
constexpr int kArrowRoom = 2 * kArrowHead + 15;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGridColour = RGB(200, 200, 200);
constexpr COLORREF kOutsideColour = RGB(236, 236, 236);  // the frequencies beyond fmin and fmax
constexpr COLORREF kLeaderColour = RGB(96, 96, 96);
constexpr COLORREF kSampleColour = RGB(128, 128, 128);   // the legend's line under its hatch sample

// Logical units: what lies further off the plot is put there before clipping,
// so that no coordinate overflows.
constexpr double kFarOff = 1e6;
constexpr int kHertzDigits = 3;

const char* const kFrequencyTitle = "fs, kHz";
const char* const kVinTitle = "Vin, V";

// "100 %", "7.5 %": to a tenth of a percent, no more.
std::string Percent(double share)
{
    return FormatShortest(std::round(share * 1000) / 10) + " %";
}

// NaN goes to the low end.
double Bounded(double v, double lo, double hi)
{
    if (!(v > lo))
        return lo;
    return v < hi ? v : hi;
}

bool IsDot(const std::vector<Point>& piece)
{
    return piece.size() == 2 && piece[0] == piece[1];
}

Rect TextRect(int left, int top, Size extent)
{
    return {left, top, left + extent.cx, top - extent.cy};
}

class MapDrawing {
public:
    MapDrawing(Surface& dc, Size picture, const OperatingMap& map)
        : m_dc(dc), m_cx(picture.cx), m_cy(picture.cy), m_map(map), m_selection(dc)
    {
    }

    OperatingMapFrame Draw();

private:
    enum class Swatch { None, Line, Dashed, Hatch, Dot };
    struct LegendRow {
        Swatch swatch;
        Pen* pen;
        std::string text;
    };
    struct ColumnLabel {
        int y;  // of the line it names
        std::string text;
        int bottom = 0;
        bool shown = true;
        int arrow = 0;  // +1, -1: a limit off the scale, above or below it, named with an arrow
    };
    struct Text {
        std::string text;
        Rect rect;
    };

    double X(double vin) const;
    double Y(double fHz) const;
    PlotPoint At(double vin, double fHz) const { return {X(vin), Y(fHz)}; }

    bool LayOutVertically();
    bool LayOutHorizontally();
    void CollectColumn();
    void CollectLegend();
    void SpreadColumn();

    void DrawShade();
    void DrawGrid();
    void DrawLimits();
    void DrawLines();
    void DrawLine(std::size_t index);
    void DrawHatch(const std::vector<PlotPoint>& run, const std::vector<Zvs>& zvs);
    void DrawFrame();
    void DrawCorners();
    void DrawColumn();
    void DrawLegend();
    void DrawScaleTexts();

    void Select(Pen* pen) { m_selection.SelectPen(pen); }
    // The corners at Vin min and max sit on the plot's side edges, their dots half outside: the
    // values and names beside those edges keep clear of them.
    int EdgeDotClearance() const { return m_map.corners.empty() ? 0 : kDotPenWidth / 2; }
    // From the plot's right edge to the names there.
    int ColumnOffset() const { return EdgeDotClearance() + kLabelGap + (m_joined ? kLeaderRun : 0); }
    // Kept to be drawn last, so that no line crosses a text; moved inside the picture where it fits.
    void AddText(const std::string& text, int left, int top);
    int Width(const std::string& text) { return m_dc.GetTextExtent(text).cx; }

    Surface& m_dc;
    const int m_cx;
    const int m_cy;
    const OperatingMap& m_map;

    // The pens outlive the restorer, which gives the surface back its own before they go.
    Font m_font;
    Pen m_framePen{PS_SOLID, kFramePenWidth, kBlack};
    Pen m_gridPen{PS_SOLID, kGridPenWidth, kGridColour};
    Pen m_limitPen{PS_SOLID, kLimitPenWidth, kBlack};
    Pen m_hatchPen{PS_SOLID, kHatchPenWidth, kBlack};
    Pen m_dotPen{PS_SOLID, kDotPenWidth, kBlack};
    Pen m_leaderPen{PS_SOLID, kLeaderPenWidth, kLeaderColour};
    Pen m_sampleExactPen{PS_SOLID, kExactPenWidth, kBlack};
    Pen m_sampleFhaPen{PS_SOLID, kFhaPenWidth, kBlack};
    Pen m_sampleHatchedPen{PS_SOLID, kExactPenWidth, kSampleColour};
    std::vector<Pen> m_exactPens;
    std::vector<Pen> m_fhaPens;
    SelectionRestorer m_selection;

    int m_h = 0;  // every text's cell height
    Rect m_frame;
    MapSpan m_vin{0, 1};
    MapSpan m_f{0, 1};
    RoundScale m_vinScale;
    RoundScale m_fScale;  // in kHz
    MapLimitLines m_limits;  // the limits drawn as lines
    std::vector<ColumnLabel> m_column;
    bool m_joined = false;
    int m_columnWidth = 0;
    std::vector<LegendRow> m_legend;
    int m_legendWidth = 0;
    bool m_showColumn = true;
    bool m_showLegend = true;
    std::vector<PlotStroke> m_drawn;  // every data line's segment, for the corners' labels to keep off
    std::vector<Text> m_texts;
};

double MapDrawing::X(double vin) const
{
    const double x = m_frame.left + (vin - m_vinScale.lo) / (m_vinScale.hi - m_vinScale.lo) * (m_frame.right - m_frame.left);
    return Bounded(x, m_frame.left - kFarOff, m_frame.right + kFarOff);
}

double MapDrawing::Y(double fHz) const
{
    const double kHz = fHz / 1e3;
    const double y = m_frame.bottom + (kHz - m_fScale.lo) / (m_fScale.hi - m_fScale.lo) * (m_frame.top - m_frame.bottom);
    return Bounded(y, m_frame.bottom - kFarOff, m_frame.top + kFarOff);
}

void MapDrawing::AddText(const std::string& text, int left, int top)
{
    const Size extent = m_dc.GetTextExtent(text);
    if (extent.cx <= m_cx)
        left = std::clamp(left, 0, m_cx - extent.cx);
    if (extent.cy <= m_cy)
        top = std::clamp(top, extent.cy, m_cy);
    m_texts.push_back({text, TextRect(left, top, extent)});
}

bool MapDrawing::LayOutVertically()
{
    // From the top: the fs title's row, half a value's height for the top
    // value; from the bottom: Vin's title, its values, the bottom value's half.
    m_frame.top = m_cy - kEdge - m_h - kLabelGap - m_h / 2;
    m_frame.bottom = kEdge + m_h + kLabelGap + m_h + kLabelGap + m_h / 2;
    if (m_frame.top - m_frame.bottom < kLeastPlot)
        return false;
    m_f = MapFrequencySpan(m_map);
    m_limits = LimitLinesOf(m_map);
    const int spacing = std::max(2 * m_h, kLeastTickSpacing);
    m_fScale = RoundScaleOver(m_f.lo / 1e3, m_f.hi / 1e3, m_frame.top - m_frame.bottom,
                              [spacing](const RoundScale&) { return spacing; });
    return true;
}

void MapDrawing::CollectColumn()
{
    // Each load named at the right end of its line, the limits at theirs.
    for (const MapLine& line : m_map.lines) {
        std::optional<double> last;
        for (const MapPoint& point : line.points) {
            if (FiniteValue(point.fsHz))
                last = point.fsHz;
        }
        if (!last) {
            for (const MapPoint& point : line.points) {
                if (FiniteValue(point.fhaFsHz))
                    last = point.fhaFsHz;
            }
        }
        if (last)
            m_column.push_back({static_cast<int>(std::lround(Bounded(Y(*last), m_frame.bottom, m_frame.top))),
                                Percent(line.loadShare)});
    }
    // A limit drawn as a line is named at its end; one off the scale at the edge it lies beyond.
    const auto limit = [&](const std::optional<double>& drawn, const std::optional<double>& value,
                           const std::string& text) {
        if (drawn) {
            m_column.push_back({static_cast<int>(std::lround(Y(*drawn))), text});
        } else if (value) {
            const bool above = *value / 1e3 > m_fScale.hi;
            m_column.push_back({above ? m_frame.top : m_frame.bottom, text, 0, true, above ? 1 : -1});
        }
    };
    const std::optional<double> fmax = FiniteValue(m_map.fmaxHz);
    std::string fmaxText = fmax ? "fmax " + HertzText(*fmax, kHertzDigits) : std::string();
    if (fmax && !m_map.fmaxGiven && m_map.frHz > 0)
        fmaxText += " (" + FormatShortest(std::round(*fmax / m_map.frHz * 100) / 100) + " fr)";
    limit(m_limits.fmaxHz, fmax, fmaxText);
    const std::optional<double> fmin = FiniteValue(m_map.fminHz);
    limit(m_limits.fminHz, fmin, fmin ? "fmin " + HertzText(*fmin, kHertzDigits) : std::string());
    SpreadColumn();
    int widest = 0;
    for (const ColumnLabel& label : m_column)
        widest = std::max(widest, Width(label.text) + (label.arrow != 0 ? kArrowRoom : 0));
    m_columnWidth = ColumnOffset() + widest;
}

void MapDrawing::SpreadColumn()
{
    // Centred on their lines, moved apart no further than it takes to stop
    // them overlapping, and kept between the frame's bottom and top values.
    std::vector<LabelSpan> spans;
    for (const ColumnLabel& label : m_column)
        spans.push_back({label.y - m_h / 2, m_h + kRowGap});
    const std::vector<std::optional<int>> bottoms =
        SpreadLabelsBetween(spans, m_frame.bottom - m_h / 2, m_frame.top + m_h / 2 + kRowGap);
    for (std::size_t i = 0; i < m_column.size(); ++i) {
        ColumnLabel& label = m_column[i];
        label.shown = bottoms[i].has_value();
        label.bottom = bottoms[i].value_or(0);
        m_joined = m_joined || (label.shown && (label.y < label.bottom || label.y > label.bottom + m_h));
    }
}

void MapDrawing::CollectLegend()
{
    m_exactPens.resize(m_map.lines.size());
    m_fhaPens.resize(m_map.lines.size());
    for (std::size_t i = 0; i < m_map.lines.size(); ++i) {
        const COLORREF colour = kCurvePalette[i % std::size(kCurvePalette)];
        m_exactPens[i].CreatePen(PS_SOLID, kExactPenWidth, colour);
        m_fhaPens[i].CreatePen(PS_SOLID, kFhaPenWidth, colour);
        const MapLine& line = m_map.lines[i];
        m_legend.push_back({Swatch::Line, &m_exactPens[i],
                            Percent(line.loadShare) + " load" + (line.light ? " (light)" : "")});
    }
    m_legend.push_back({Swatch::Line, &m_sampleExactPen, "exact"});
    m_legend.push_back({Swatch::Dashed, &m_sampleFhaPen, "FHA"});
    m_legend.push_back({Swatch::Hatch, &m_sampleHatchedPen, "no ZVS"});
    if (!m_map.corners.empty())
        m_legend.push_back({Swatch::Dot, &m_dotPen, "corner"});
    // A corner the plot cannot show is named here, with why.
    for (const MapCorner& corner : m_map.corners) {
        const std::optional<double> fs = FiniteValue(corner.fsHz);
        if (!fs) {
            m_legend.push_back({Swatch::None, nullptr, corner.name + ": no operating point"});
            continue;
        }
        const double y = Y(*fs);
        if (y < m_frame.bottom || y > m_frame.top)
            m_legend.push_back({Swatch::None, nullptr, corner.name + ": " + HertzText(*fs, kHertzDigits) + ", off the scale"});
    }
    int widest = 0;
    for (const LegendRow& row : m_legend)
        widest = std::max(widest, Width(row.text));
    m_legendWidth = kSwatch + kLabelGap + widest;
}

bool MapDrawing::LayOutHorizontally()
{
    int valuesWidth = 0;
    for (int i = 0; i <= m_fScale.Intervals(); ++i)
        valuesWidth = std::max(valuesWidth, Width(m_fScale.Label(i)));
    m_frame.left = kEdge + valuesWidth + EdgeDotClearance() + kLabelGap;
    // The legend gives way first, then the lines' names, rather than the plot.
    const int right = m_cx - kEdge;
    const int both = right - m_legendWidth - kLegendGap - m_columnWidth;
    const int columnOnly = right - m_columnWidth;
    if (both - m_frame.left >= kLeastPlot) {
        m_frame.right = both;
    } else if (columnOnly - m_frame.left >= kLeastPlot) {
        m_frame.right = columnOnly;
        m_showLegend = false;
    } else {
        m_frame.right = right;
        m_showLegend = m_showColumn = false;
    }
    if (m_frame.right - m_frame.left < kLeastPlot)
        return false;
    m_vin = MapVinSpan(m_map);
    // The widest value is at an end, where the digits are most: measuring
    // every value of the finer scales tried on the way would cost a text layout each.
    m_vinScale = RoundScaleOver(m_vin.lo, m_vin.hi, m_frame.right - m_frame.left, [this](const RoundScale& scale) {
        return std::max(Width(scale.Label(0)), Width(scale.Label(scale.Intervals()))) + kTickLabelClearance;
    });
    return true;
}

void MapDrawing::DrawShade()
{
    const int width = m_frame.right - m_frame.left;
    if (const std::optional<double> fmax = m_limits.fmaxHz) {
        const int y = static_cast<int>(std::lround(Bounded(Y(*fmax), m_frame.bottom, m_frame.top)));
        if (y < m_frame.top)
            m_dc.FillSolidRect(m_frame.left, y, width, m_frame.top - y, kOutsideColour);
    }
    if (const std::optional<double> fmin = m_limits.fminHz) {
        const int y = static_cast<int>(std::lround(Bounded(Y(*fmin), m_frame.bottom, m_frame.top)));
        if (y > m_frame.bottom)
            m_dc.FillSolidRect(m_frame.left, m_frame.bottom, width, y - m_frame.bottom, kOutsideColour);
    }
}

void MapDrawing::DrawGrid()
{
    Select(&m_gridPen);
    for (int i = 0; i <= m_fScale.Intervals(); ++i) {
        const int y = static_cast<int>(std::lround(Y(m_fScale.Value(i) * 1e3)));
        m_dc.MoveTo(m_frame.left, y);
        m_dc.LineTo(m_frame.right, y);
    }
    for (int i = 0; i <= m_vinScale.Intervals(); ++i) {
        const int x = static_cast<int>(std::lround(X(m_vinScale.Value(i))));
        m_dc.MoveTo(x, m_frame.bottom);
        m_dc.LineTo(x, m_frame.top);
    }
}

void MapDrawing::DrawLimits()
{
    Select(&m_limitPen);
    for (const std::optional<double>& limit : {m_limits.fminHz, m_limits.fmaxHz}) {
        if (!limit)
            continue;
        const std::vector<PlotPoint> across{{static_cast<double>(m_frame.left), Y(*limit)},
                                            {static_cast<double>(m_frame.right), Y(*limit)}};
        for (const std::vector<Point>& piece : ClipPolyline(across, m_frame)) {
            DrawDashed(m_dc, piece, kLimitDash, kLimitGap);
            m_drawn.push_back({piece.front(), piece.back()});
        }
    }
}

void MapDrawing::DrawLines()
{
    // The light load first, so that the full load, the one that needs the
    // lowest frequencies, lies on top where lines meet.
    for (std::size_t i = m_map.lines.size(); i-- > 0;)
        DrawLine(i);
}

void MapDrawing::DrawLine(std::size_t index)
{
    const MapLine& line = m_map.lines[index];
    // Runs of points that have a frequency; a point without one breaks the line.
    const auto runs = [&](bool exact, const auto& each) {
        std::vector<PlotPoint> run;
        std::vector<Zvs> zvs;
        for (std::size_t j = 0; j <= line.points.size(); ++j) {
            const MapPoint* point = j < line.points.size() ? &line.points[j] : nullptr;
            const std::optional<double> f = point && std::isfinite(point->vin)
                ? FiniteValue(exact ? point->fsHz : point->fhaFsHz)
                : std::nullopt;
            if (f) {
                run.push_back(At(point->vin, *f));
                zvs.push_back(point->zvs);
                continue;
            }
            if (!run.empty())
                each(run, zvs);
            run.clear();
            zvs.clear();
        }
    };
    const auto record = [&](const std::vector<Point>& piece) {
        for (std::size_t k = 1; k < piece.size(); ++k)
            m_drawn.push_back({piece[k - 1], piece[k]});
    };
    // FHA's thin dashes under the exact line.
    Select(&m_fhaPens[index]);
    runs(false, [&](const std::vector<PlotPoint>& run, const std::vector<Zvs>&) {
        for (const std::vector<Point>& piece : ClipPolyline(run, m_frame)) {
            if (IsDot(piece))
                DrawDot(m_dc, piece.front(), m_frame);
            else
                DrawDashed(m_dc, piece, kFhaDash, kFhaGap);
            record(piece);
        }
    });
    runs(true, [&](const std::vector<PlotPoint>& run, const std::vector<Zvs>& zvs) {
        Select(&m_exactPens[index]);
        for (const std::vector<Point>& piece : ClipPolyline(run, m_frame)) {
            if (IsDot(piece))
                DrawDot(m_dc, piece.front(), m_frame);
            else
                DrawPolyline(m_dc, piece);
            record(piece);
        }
        DrawHatch(run, zvs);
    });
}

void MapDrawing::DrawHatch(const std::vector<PlotPoint>& run, const std::vector<Zvs>& zvs)
{
    // Each point stands for the line halfway to its neighbours: a stretch of
    // points without ZVS is hatched from the midpoint before its first to the
    // one after its last. Undecided is neither hatched nor claimed as ZVS.
    const auto mid = [&](std::size_t a, std::size_t b) {
        return PlotPoint{run[a].x / 2 + run[b].x / 2, run[a].y / 2 + run[b].y / 2};
    };
    Select(&m_hatchPen);
    for (std::size_t i = 0; i < run.size();) {
        if (zvs[i] != Zvs::No) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < run.size() && zvs[j + 1] == Zvs::No)
            ++j;
        std::vector<PlotPoint> stretch;
        if (i > 0)
            stretch.push_back(mid(i - 1, i));
        stretch.insert(stretch.end(), run.begin() + static_cast<std::ptrdiff_t>(i),
                       run.begin() + static_cast<std::ptrdiff_t>(j + 1));
        if (j + 1 < run.size())
            stretch.push_back(mid(j, j + 1));
        for (const std::vector<Point>& piece : ClipPolyline(stretch, m_frame)) {
            for (const PlotStroke& stroke : StrokesAcross(piece, kHatchSpacing, kHatchHalf, m_frame)) {
                m_dc.MoveTo(stroke.from);
                m_dc.LineTo(stroke.to);
                m_drawn.push_back(stroke);
            }
        }
        i = j + 1;
    }
}

void MapDrawing::DrawFrame()
{
    Select(&m_framePen);
    const Point corners[] = {{m_frame.left, m_frame.bottom},
                             {m_frame.right, m_frame.bottom},
                             {m_frame.right, m_frame.top},
                             {m_frame.left, m_frame.top},
                             {m_frame.left, m_frame.bottom}};
    m_dc.Polyline(corners, static_cast<int>(std::size(corners)));
}

void MapDrawing::DrawCorners()
{
    // Dots first, so that no label covers another corner's dot.
    struct Mark {
        Point at;
        const std::string* name;
    };
    std::vector<Mark> marks;
    std::vector<Rect> taken;
    const int radius = kDotPenWidth / 2;
    for (const MapCorner& corner : m_map.corners) {
        const std::optional<double> fs = FiniteValue(corner.fsHz);
        if (!fs || !std::isfinite(corner.vin))
            continue;
        PlotPoint a = At(corner.vin, *fs);
        PlotPoint b = a;
        if (!ClipToBox(a, b, m_frame))
            continue;
        const Point at{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y))};
        marks.push_back({at, &corner.name});
        taken.push_back({at.x - radius, at.y + radius, at.x + radius, at.y - radius});
    }
    Select(&m_dotPen);
    for (const Mark& mark : marks)
        DrawDot(m_dc, mark.at, m_frame);
    // Inside the frame, clear of the scales' values and the other corners.
    Select(&m_leaderPen);
    for (const Mark& mark : marks) {
        const Size extent = m_dc.GetTextExtent(*mark.name);
        const std::optional<PlacedLabel> placed =
            PlaceLabel(mark.at, extent, radius + kLabelGap, m_frame, taken, m_drawn);
        if (!placed)
            continue;
        taken.push_back(placed->rect);
        m_texts.push_back({*mark.name, placed->rect});
        if (placed->leader) {
            const Rect& r = placed->rect;
            const int y = mark.at.y < r.bottom ? r.bottom : r.top;
            m_dc.MoveTo(mark.at);
            m_dc.LineTo(std::clamp(mark.at.x, r.left, r.right), y);
        }
    }
}

void MapDrawing::DrawColumn()
{
    if (!m_showColumn)
        return;
    const int left = m_frame.right + ColumnOffset();
    Select(&m_leaderPen);
    for (const ColumnLabel& label : m_column) {
        if (!label.shown)
            continue;
        if (label.y < label.bottom || label.y > label.bottom + m_h) {
            m_dc.MoveTo(m_frame.right, label.y);
            m_dc.LineTo(m_frame.right + kLeaderRun, label.bottom + m_h / 2);
        }
        if (label.arrow != 0) {
            // Pointing the way the limit lies, in the limits' pen.
            Select(&m_limitPen);
            const int x = left + kArrowHead;
            const int tip = label.arrow > 0 ? label.bottom + m_h - kArrowInset : label.bottom + kArrowInset;
            const int tail = label.arrow > 0 ? label.bottom + kArrowInset : label.bottom + m_h - kArrowInset;
            const int back = tip - label.arrow * kArrowHead;
            m_dc.MoveTo(x, tail);
            m_dc.LineTo(x, tip);
            m_dc.MoveTo(x - kArrowHead, back);
            m_dc.LineTo(x, tip);
            m_dc.LineTo(x + kArrowHead, back);
            Select(&m_leaderPen);
        }
        AddText(label.text, left + (label.arrow != 0 ? kArrowRoom : 0), label.bottom + m_h);
    }
}

void MapDrawing::DrawLegend()
{
    if (!m_showLegend)
        return;
    const int left = m_frame.right + m_columnWidth + kLegendGap;
    const int textLeft = left + kSwatch + kLabelGap;
    int top = m_frame.top + m_h / 2;
    for (const LegendRow& row : m_legend) {
        if (top - m_h < m_frame.bottom - m_h / 2)
            break;
        const int y = top - m_h / 2;
        const std::vector<Point> sample{{left, y}, {left + kSwatch, y}};
        if (row.pen)
            Select(row.pen);
        switch (row.swatch) {
        case Swatch::None:
            break;
        case Swatch::Line:
            DrawPolyline(m_dc, sample);
            break;
        case Swatch::Dashed:
            DrawDashed(m_dc, sample, kFhaDash, kFhaGap);
            break;
        case Swatch::Hatch: {
            DrawPolyline(m_dc, sample);
            Select(&m_hatchPen);
            const Rect around{left, top + m_h, left + kSwatch, top - 2 * m_h};
            for (const PlotStroke& stroke : StrokesAcross(sample, kHatchSpacing, kHatchHalf, around)) {
                m_dc.MoveTo(stroke.from);
                m_dc.LineTo(stroke.to);
            }
            break;
        }
        case Swatch::Dot:
            DrawDot(m_dc, {left + kSwatch / 2, y}, Rect{left, top, left + kSwatch, top - m_h});
            break;
        }
        AddText(row.text, textLeft, top);
        top -= m_h + kRowGap;
    }
}

void MapDrawing::DrawScaleTexts()
{
    for (int i = 0; i <= m_fScale.Intervals(); ++i) {
        const std::string text = m_fScale.Label(i);
        const int y = static_cast<int>(std::lround(Y(m_fScale.Value(i) * 1e3)));
        AddText(text, m_frame.left - EdgeDotClearance() - kLabelGap - Width(text), y + m_h / 2);
    }
    const int valuesTop = m_frame.bottom - kLabelGap - m_h / 2;
    for (int i = 0; i <= m_vinScale.Intervals(); ++i) {
        const std::string text = m_vinScale.Label(i);
        const int x = static_cast<int>(std::lround(X(m_vinScale.Value(i))));
        AddText(text, x - Width(text) / 2, valuesTop);
    }
    AddText(kFrequencyTitle, kEdge, m_cy - kEdge);
    AddText(kVinTitle, (m_frame.left + m_frame.right) / 2 - Width(kVinTitle) / 2, kEdge + m_h);
}

OperatingMapFrame MapDrawing::Draw()
{
    // The font first: every text is measured in it.
    CreateChartFont(m_font);
    m_selection.SelectFont(&m_font);
    m_h = m_dc.GetTextExtent("G").cy;
    const Size origin = m_dc.LPtoDP({0, m_cy});
    m_dc.SetViewportOrg(origin.cx, origin.cy);
    m_dc.PatBlt(0, 0, m_cx, m_cy, PATCOPY);

    OperatingMapFrame frame;
    const bool tallEnough = LayOutVertically();
    if (tallEnough) {
        // The names beside the plot take their room before it.
        CollectColumn();
        CollectLegend();
    }
    if (tallEnough && LayOutHorizontally()) {
        // Every line first, then every text, so that no line crosses a text.
        DrawShade();
        DrawGrid();
        DrawLimits();
        DrawLines();
        DrawFrame();
        DrawCorners();
        DrawColumn();
        DrawLegend();
        DrawScaleTexts();
        for (const Text& text : m_texts)
            m_dc.DrawText(text.text, text.rect, DT_CENTER);
        frame = {m_frame, m_vinScale.lo, m_vinScale.hi, m_fScale.lo * 1e3, m_fScale.hi * 1e3};
    }
    m_dc.MoveTo(0, 0);
    m_selection.Restore();
    return frame;
}

}  // namespace

OperatingMapFrame DrawOperatingMap(Surface& dc, Size sizePicture, const OperatingMap& map)
{
    MapDrawing drawing(dc, sizePicture, map);
    return drawing.Draw();
}
