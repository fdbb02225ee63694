#include "cli/DesignReport.h"

#include <cmath>

CurveDesign DesignCurve(const std::string& ratioText, const std::string& qualityText, double k, double Q,
                        const ResponseSweep& sweep, const std::vector<double>& gains)
{
    CurveDesign curve{ratioText, qualityText, k, std::fabs(Q), sweep, ExactPeak(k, Q),
                      LowerResonanceG(k), NoLoadGain(k), ZeroPhase(k, Q), {}, {}};
    for (const double G : gains) {
        GainAnswer answer{G, CrossingsOf(k, Q, G), std::nullopt, G < curve.noLoadGain};
        if (answer.crossings.abovePeakG)
            answer.zvs = *answer.crossings.abovePeakG >= curve.zeroPhase.g;
        curve.gains.push_back(answer);
        if (G > 1)
            curve.largestQ.push_back({G, LargestQByPeak(k, G), LargestQByZeroPhase(k, G)});
    }
    return curve;
}
