#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartOverlays.h"
#include "chart/PlotPaths.h"
#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "chart/ResponseToY.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Surface.h"

// The design chart's additions, drawn by DrawChart at their places in its one
// run: the shade and the zero-phase boundary under the curves, the family's
// further curves, peak marks, gain lines and operating points over them, then
// the gain lines' labels, the operating points' labels and the legend. Built
// only when there is something to add.
class DesignOverlay {
public:
    // Where the chart stands: the scale's half-unit step and top, the ends of
    // the frequency scale, and how responses become heights.
    struct Geometry {
        int step;
        int H;
        int X01;
        int X3;
        ResponseToY Y;
        int right;  // the picture's right edge
    };
    using PenSelector = std::function<void(platform::Pen*)>;

    // content has a curve at least, and outlives the overlay.
    explicit DesignOverlay(const ChartContent& content);

    bool HasFamily() const { return m_curves.size() > 1; }
    // The amplitude units: from the highest peak of the family, as for one
    // curve, and enough for every gain line up to the one curve's top units
    // (ChartAmplitudeScale grows the scale past them); no more than a capped
    // scale's top needs.
    int Units() const;
    // The label of a position on the frequency scale: in hertz when Fr is known.
    std::string FrequencyLabel(double g, const std::string& inFr) const;

    void DrawShade(platform::Surface& dc, const Geometry& at);
    void DrawBoundary(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // With the exact curves, each ratio's exact boundary beside it: heavy dashes, hatched on the side
    // without ZVS.
    void DrawExactBoundary(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawMoreCurves(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // A curve's line through points, clipped at the plot's top where the scale is capped.
    void DrawCurveLine(platform::Surface& dc, const std::vector<platform::Point>& points, const Geometry& at) const;
    // Each curve's exact steady state, under the first-harmonic curves, its gaps left open.
    void DrawExactCurves(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawPeakMarks(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // The exact peaks, marked as the first-harmonic ones.
    void DrawExactPeakMarks(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // Where each exact curve itself enters ZVS: a ring on it.
    void DrawZvsEdges(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawGainLines(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // A dot at each operating point the plot holds; the others go to the legend.
    void DrawMarks(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // Each beside its line, or joined to it where lines lie closer than a text is high.
    void DrawGainLabels(platform::Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel);
    // Each dot's label beside it inside the plot, clear of the curves, the marks and the other
    // labels, joined to its dot where it had to move off; one without room goes to the legend.
    void DrawMarkLabels(platform::Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel);
    // Every curve and the zero-phase boundary as far as the scale's height
    // holds them; where it cannot, the family's last curves give way to a line
    // that counts them.
    void DrawLegend(platform::Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel);

private:
    struct Curve {
        explicit Curve(const ChartCurve& curve) : data(curve) {}
        const ChartCurve& data;
        std::optional<GainPoint> peak;
        std::vector<GainCrossings> crossings;  // one for each gain
        platform::Pen pen;
        platform::Pen exactPen;  // with the exact curve
        std::optional<ExactPoint> zvsEdge;  // with the exact curve and the ZVS boundary
    };
    // A legend entry's sample beside its first line.
    enum class Swatch { None, Line, Shade, Hatched, Ring, Dot };
    struct LegendEntry {
        Swatch swatch;
        platform::Pen* pen;
        std::vector<std::string> lines;
    };

    std::string FrequencyText(double g) const;
    std::string LegendText(const Curve& curve, const Geometry& at) const;
    std::string ExactLegendText(const Curve& curve, const Geometry& at) const;
    // text in lines no wider than width.
    std::vector<std::string> LegendLines(platform::Surface& dc, std::string& strLabel, const std::string& text,
                                         int width) const;
    void DrawDiamond(platform::Surface& dc, const PenSelector& select, const Geometry& at, Curve& curve,
                     const std::optional<GainPoint>& peak);
    // The largest g over the family's ratios at which the boundary has this gain.
    double BoundaryG(double gain) const;
    bool ExactZvs() const { return m_content.zvs && m_content.exact; }
    static platform::Rect Plot(const Geometry& at) { return {at.X01, at.H, at.X3, 0}; }
    std::string MarkText(const ChartMark& mark, bool offScale) const;
    // The entries after the curves': the boundaries, the rings, the operating points.
    std::vector<LegendEntry> KeyEntries(platform::Surface& dc, std::string& strLabel, int width);
    void DrawSwatch(platform::Surface& dc, const PenSelector& select, const LegendEntry& entry, int left, int top,
                    int h);
    void DrawRing(platform::Surface& dc, platform::Point centre);
    // The lines a mark's label keeps off: the curves, the gain lines and the boundaries.
    std::vector<PlotStroke> DrawnLines(const Geometry& at) const;

    const ChartContent& m_content;
    std::vector<Curve> m_curves;
    std::vector<double> m_ratios;  // the distinct ratios, for the boundary
    std::vector<double> m_grid;  // every sample's g
    std::vector<int> m_gridX;  // and its position
    platform::Pen m_penBoundary;
    platform::Pen m_penGain;
    platform::Pen m_penLeader;
    platform::Pen m_penExactBoundary;
    platform::Pen m_penHatch;
    platform::Pen m_penRing;
    platform::Pen m_penDot;
    int m_gainLabelsRight = 0;  // set as the gain labels are drawn, for the legend beside them
    struct DrawnMark {
        platform::Point at;
        const ChartMark* mark;
    };
    std::vector<DrawnMark> m_drawnMarks;  // set by DrawMarks
    std::vector<std::string> m_legendMarks;  // of the marks off the plot, or with no room for a label
    std::vector<platform::Rect> m_symbols;  // every diamond, cross, ring and dot drawn, for the labels to keep off
    bool m_ringsDrawn = false;
    bool m_exactBoundaryDrawn = false;
};
