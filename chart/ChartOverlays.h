#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ExactZvsBoundary.h"
#include "model/ResponseModel.h"
#include "platform/text/NumberFormat.h"

// What a design chart draws over the one curve: more curves (a family over
// the quality or over the ratio), the gains a design must reach, the
// zero-phase boundary with the capacitive side shaded, a frequency axis in
// hertz, the exact steady-state curves (with the boundary, the exact boundary
// too) and operating points. Empty, the chart is exactly the window's.

enum class ChartFamily { None, Quality, Ratio };

// As typed: the window's way in, and the tests'. The chart turns them into a ChartContent.
struct ChartOverlays {
    ChartFamily family = ChartFamily::None;
    // The values after the chart's own text of the varied parameter, as typed.
    std::vector<std::string> moreTexts;
    std::vector<double> gains;
    bool zvs = false;
    std::optional<double> frHz;
    bool exact = false;  // the switched tank's exact steady state beside each curve

    bool Empty() const { return moreTexts.empty() && gains.empty() && !zvs && !frHz && !exact; }
};

// One curve as the chart draws it, every number made by whoever asked for the chart: the chart
// neither parses nor sweeps anything again.
struct ChartCurve {
    double k;
    double Q;  // TankQuality of the typed one
    std::string name;  // the legend's: "Q = 0.4", "Lm/Lr = 3"
    ResponseSweep sweep;
    std::optional<ExactCurve> exact;  // with the exact overlay: SweepExact(k, Q)
};

// An operating point marked on its curve: a dot and its label.
struct ChartMark {
    std::size_t curve;  // index into ChartContent::curves
    double g;
    double gain;
    std::string label;  // "vin_min_full"
};

// Everything a chart shows: its curves, its own first, and the additions.
struct ChartContent {
    std::vector<ChartCurve> curves;
    std::vector<double> gains;
    bool zvs = false;
    std::optional<double> frHz;
    bool exact = false;
    std::vector<ChartMark> marks;
    // With the exact curves and the ZVS boundary: the exact boundary too (ExactZvsBoundariesOf).
    // Initialised here, so that aggregates that leave it out need not name it.
    std::vector<ExactZvsBoundary> exactZvs = {};
    // With a value, the amplitude scale grows no further than this gain needs, whatever the peaks:
    // a curve above it is clipped at the plot's top and its peak named "above the scale" in the
    // legend. For the region a design works in; none keeps the chart's own scale.
    std::optional<double> scaleTop = std::nullopt;

    // Anything beyond the window's chart.
    bool Design() const
    {
        return curves.size() > 1 || !gains.empty() || zvs || frHz || exact || !marks.empty() || scaleTop;
    }
};

// How the legend and a family's CSV name a curve: "Q = 0.4", "Lm/Lr = 3".
inline std::string CurveName(ChartFamily family, double k, double Q)
{
    if (family == ChartFamily::Quality)
        return "Q = " + platform::FormatShortest(Q);
    if (family == ChartFamily::Ratio)
        return "Lm/Lr = " + platform::FormatShortest(k);
    return "Lm/Lr = " + platform::FormatShortest(k) + ", Q = " + platform::FormatShortest(Q);
}

// The exact ZVS boundaries a chart of content's curves shows, with the exact curves and the ZVS
// boundary only: one for each ratio among them, as the first-harmonic boundary is drawn, so that
// every curve's own sign change lies on a line drawn. Each costs about what one exact curve does.
inline std::vector<ExactZvsBoundary> ExactZvsBoundariesOf(const ChartContent& content)
{
    std::vector<ExactZvsBoundary> boundaries;
    if (!content.exact || !content.zvs)
        return boundaries;
    for (const ChartCurve& curve : content.curves) {
        bool skip = !CanBeAnswered(curve.k, curve.Q);
        for (const ExactZvsBoundary& b : boundaries)
            skip = skip || b.k == curve.k;
        if (!skip)
            boundaries.push_back(ExactZvsBoundaryOf(curve.k));
    }
    return boundaries;
}
