#include "model/FhaOperatingRange.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "model/DesignAnswers.h"
#include "model/ResponseModel.h"
#include "model/Tank.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTopG = 3.0;

// The highest gain at g ≥ the zero-phase point within the chart's range: h falls on either side of
// its peak, so it is the peak where that is inductive, else the gain where the inductive side starts.
double InductiveHeadroom(double k, double q)
{
    const GainPoint zeroPhase = ZeroPhase(k, q);
    if (zeroPhase.g > kTopG)
        return 0;
    const std::optional<GainPoint> peak = ExactPeak(k, q);
    const double from = std::fmax(zeroPhase.g, kSweepStart);
    if (peak && peak->g >= from)
        return peak->gain;
    return CalcResponse(from, k, q);
}

}  // namespace

double FhaInputImpedance(double g, double k, double q)
{
    using Complex = std::complex<double>;
    const Complex magnetising(0, k * g);
    const Complex load(1 / q, 0);
    return std::abs(Complex(0, g - 1 / g) + magnetising * load / (magnetising + load));
}

FhaOperatingRange FhaOperatingRangeOf(const Requirements& r, const TankCandidate& t)
{
    FhaOperatingRange range;
    CandidateVerdict& v = range.verdict;
    v.heavySlack = v.lightSlack = kInfinity;
    const TankComponents tank = ComponentsOf(r, t);
    const double gLow = LowestG(r);
    const double gHigh = HighestG(r);
    for (int c = 0; c < kCorners; ++c) {
        FhaCorner& corner = range.corners[c];
        corner.m = RequiredGain(r, tank, CornerVin(r, c));
        corner.q = LoadQuality(r, tank, CornerIsLight(c) ? r.light * r.pout : r.pout);
        const std::optional<GainPoint> peak = ExactPeak(t.k, corner.q);
        const GainCrossings crossings = CrossingsOf(t.k, corner.q, corner.m);
        const double zeroPhaseG = ZeroPhase(t.k, corner.q).g;
        // Past the peak the corner sits at the peak itself for the slacks: each stays continuous.
        const double g = crossings.abovePeakG ? *crossings.abovePeakG : peak ? peak->g : 0;
        if (crossings.abovePeakG && *crossings.abovePeakG <= kTopG)
            corner.g = crossings.abovePeakG;
        corner.zvs = corner.g && *corner.g >= zeroPhaseG;
        if (peak)
            Tighten(v.heavySlack, v.heavy, std::log(peak->gain / corner.m), {Need::Point, c});
        if (gLow > 0)
            Tighten(v.heavySlack, v.heavy, std::log(g / gLow), {Need::Fmin, c});
        Tighten(v.heavySlack, v.heavy, std::log(g / zeroPhaseG), {Need::Zvs, c});
        Tighten(v.lightSlack, v.light, std::log(gHigh / g), {Need::Fmax, c});
    }
    range.headroomGain = InductiveHeadroom(t.k, t.q);
    range.headroomRequired = (1 + r.margin) * range.corners[kMinFullCorner].m;
    Tighten(v.heavySlack, v.heavy, std::log(range.headroomGain / range.headroomRequired), {Need::Headroom, -1});
    const FhaCorner& nominal = range.corners[kNomFullCorner];
    if (nominal.g) {
        // (4/π)·Vb/(√2·|Zin|), with |Zin| in units of Z0 and Vb/Z0 the current's scale.
        range.rmsObjectiveA = 4 / std::numbers::pi * CurrentScale(r, tank, r.vinNom)
                              / (std::numbers::sqrt2 * FhaInputImpedance(*nominal.g, t.k, nominal.q));
    } else {
        range.rmsObjectiveA = kInfinity;
    }
    v.objective = range.rmsObjectiveA;
    return range;
}
