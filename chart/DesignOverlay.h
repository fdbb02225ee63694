#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartOverlays.h"
#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "chart/ResponseToY.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Surface.h"

// The design chart's additions, drawn by DrawChart at their places in its one
// run: the shade and the zero-phase boundary under the curves, the family's
// further curves, peak marks and gain lines over them, then the gain lines'
// labels and the legend. Built only when there is something to add.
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
    // (ChartAmplitudeScale grows the scale past them).
    int Units() const;
    // The label of a position on the frequency scale: in hertz when Fr is known.
    std::string FrequencyLabel(double g, const std::string& inFr) const;

    void DrawShade(platform::Surface& dc, const Geometry& at);
    void DrawBoundary(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawMoreCurves(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // Each curve's exact steady state, under the first-harmonic curves, its gaps left open.
    void DrawExactCurves(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawPeakMarks(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // The exact peaks, marked as the first-harmonic ones.
    void DrawExactPeakMarks(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    void DrawGainLines(platform::Surface& dc, const PenSelector& select, const Geometry& at);
    // Each beside its line, or joined to it where lines lie closer than a text is high.
    void DrawGainLabels(platform::Surface& dc, const PenSelector& select, const Geometry& at, std::string& strLabel);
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

    const ChartContent& m_content;
    std::vector<Curve> m_curves;
    std::vector<double> m_ratios;  // the distinct ratios, for the boundary
    std::vector<double> m_grid;  // every sample's g
    std::vector<int> m_gridX;  // and its position
    platform::Pen m_penBoundary;
    platform::Pen m_penGain;
    platform::Pen m_penLeader;
    int m_gainLabelsRight = 0;  // set as the gain labels are drawn, for the legend beside them
};
