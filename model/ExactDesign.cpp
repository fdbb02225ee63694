/*
 * Sweeps the exact curve once, then reads from it the grid's gaps and, for each requested gain,
 * the crossings either side of the peak with FHA's error.
 */
#include "model/ExactDesign.h"

#include <cstddef>

namespace {

ExactSide SideOf(const ExactCrossing& crossing, const std::optional<double>& fhaG)
{
    ExactSide side{crossing, std::nullopt};
    // Signed and relative to the exact g: FHA's 0.55 against 0.50 gives +10.
    if (crossing.point && fhaG)
        side.fhaErrorPercent = 100 * (*fhaG - crossing.point->g) / crossing.point->g;
    return side;
}

}  // namespace

ExactDesign ExactDesignOf(double k, double Q, const std::vector<double>& gains,
                          const std::vector<GainCrossings>& fhaCrossings)
{
    ExactDesign design{SweepExact(k, Q), {}};
    for (const ExactSample& sample : design.curve.samples) {
        if (sample.point)
            continue;
        design.lastGapG = sample.g;
        // The count before incrementing is 0 only at the first gap, so later ones move lastGapG
        // alone.
        if (design.gaps++ == 0)
            design.firstGapG = sample.g;
    }
    for (std::size_t i = 0; i < gains.size(); ++i) {
        const ExactCrossings exact = ExactCrossingsOf(design.curve, k, Q, gains[i]);
        ExactGainAnswer answer{gains[i], exact.reachable, {}, {}};
        if (exact.reachable) {
            // Unchecked index: fhaCrossings must have an entry for every reachable gain, in the
            // same order.
            answer.below = SideOf(exact.below, fhaCrossings[i].belowPeakG);
            answer.above = SideOf(exact.above, fhaCrossings[i].abovePeakG);
        }
        design.gains.push_back(answer);
    }
    return design;
}
