#include "model/ExactDesign.h"

#include <cstddef>

namespace {

std::optional<ExactCrossing> CrossingAt(const std::optional<double>& g, const std::optional<double>& fhaG, double k,
                                        double Q)
{
    if (!g)
        return std::nullopt;
    ExactCrossing crossing{*g, std::nullopt, std::nullopt};
    if (const std::optional<ExactPoint> point = ExactGainAt(*g, k, Q))
        crossing.zvs = point->iSwitch < 0;
    if (fhaG)
        crossing.fhaErrorPercent = 100 * (*fhaG - *g) / *g;
    return crossing;
}

// Walking from the highest grid point one way, a sample without an orbit comes before one below G.
bool GapOnTheWay(const std::vector<ExactSample>& samples, std::size_t top, int step, double G)
{
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(top); i >= 0 && i < std::ssize(samples); i += step) {
        const std::optional<ExactPoint>& point = samples[static_cast<std::size_t>(i)].point;
        if (!point)
            return true;
        if (point->gain <= G)
            return false;
    }
    return false;
}

}  // namespace

ExactDesign ExactDesignOf(double k, double Q, const std::vector<double>& gains,
                          const std::vector<GainCrossings>& fhaCrossings)
{
    ExactDesign design{SweepExact(k, Q), {}};
    const std::vector<ExactSample>& samples = design.curve.samples;
    std::size_t top = 0;
    bool any = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].point) {
            design.lastGapG = samples[i].g;
            if (design.gaps++ == 0)
                design.firstGapG = samples[i].g;
        } else if (!any || samples[i].point->gain > samples[top].point->gain) {
            top = i;
            any = true;
        }
    }
    for (std::size_t i = 0; i < gains.size(); ++i) {
        const double G = gains[i];
        const GainCrossings exact = ExactCrossingsOf(design.curve, k, Q, G);
        ExactGainAnswer answer{G, exact.reachable, {}, {}};
        if (exact.reachable) {
            answer.below.crossing = CrossingAt(exact.belowPeakG, fhaCrossings[i].belowPeakG, k, Q);
            answer.above.crossing = CrossingAt(exact.abovePeakG, fhaCrossings[i].abovePeakG, k, Q);
            answer.below.gap = !answer.below.crossing && GapOnTheWay(samples, top, -1, G);
            answer.above.gap = !answer.above.crossing && GapOnTheWay(samples, top, +1, G);
        }
        design.gains.push_back(answer);
    }
    return design;
}
