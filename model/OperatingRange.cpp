/*
 * Judges a tank at three input voltages and two loads, then measures how much gain it has to
 * spare. OperatingRangeOf fills the shared OperatingRange in stages: tank figures first, because
 * CornerAt reads them, then one downward scan per load, the corners, the headroom from the full
 * load's samples, and last the misses, which read all of these. The solver works in normalised
 * units; CornerAt turns its results into hertz, amperes and volts.
 */
#include "model/OperatingRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "model/DesignAnswers.h"
#include "model/OrbitWaveform.h"
#include "model/ResponseModel.h"

namespace {

// The orbit's equations hold to 1e-11 of its size; through their conditioning its start holds to
// about this, so that a switching current closer than this to the line says neither way.
constexpr double kUndecidedShare = 1e-9;

struct Input {
    const char* name;
    double Requirements::*vin;
};

// The order matters: gains and scan points are matched to these by index, and the headroom takes
// the first entry's gain as the one at Vin min.
constexpr std::array<Input, 3> kInputs = {{
    {"vin_min", &Requirements::vinMin},
    {"vin_nom", &Requirements::vinNom},
    {"vin_max", &Requirements::vinMax},
}};

// The largest normalised magnitude at the orbit's start, or the gain, but at least 1, so that the
// tolerance in ZvsAt never shrinks to nothing on a small orbit.
double OrbitSize(const ExactPoint& p)
{
    return std::max({1.0, std::fabs(p.start.I), std::fabs(p.start.V), std::fabs(p.start.Im), p.gain});
}

// The operating point must come from the scan of the same load and of this input's gain; nothing
// here checks that.
RangeCorner CornerAt(const OperatingRange& range, const char* input, double vin, bool full, const OperatingPoint& at)
{
    const Requirements& r = range.requirements;
    const double Q = full ? range.qFull : range.qLight;
    RangeCorner c;
    c.name = std::string(input) + (full ? "_full" : "_light");
    c.vin = vin;
    c.pout = full ? r.pout : r.light * r.pout;
    c.mRequired = RequiredGain(r, range.tank, vin);
    c.q = Q;
    c.operating = at;
    const std::optional<double> fhaG = FhaOperatingG(range.k, Q, c.mRequired);
    if (fhaG)
        c.fhaFsHz = *fhaG * range.frHz;
    // Without an exact point only the FHA frequency can be filled in; ZVS, margin and stresses
    // stay empty.
    if (!at.point)
        return c;
    const ExactPoint& p = *at.point;
    c.fsHz = p.g * range.frHz;
    if (fhaG)
        c.fhaErrorPercent = FhaErrorPercent(*fhaG, p.g);
    const std::optional<double> needed = ZvsCurrentNeeded(r, range.tank);
    c.zvs = ZvsAt(p, needed.value_or(0));
    // A lagging current is negative, hence the sign: iSwitch of -0.6 against a needed 0.4 gives
    // 1.5, and anything below 1 falls short.
    if (needed)
        c.zvsMargin = -p.iSwitch / *needed;
    const double amperes = CurrentScale(r, range.tank, vin);
    const WaveformFigures figures = WaveformFiguresOf(p, range.k);
    c.stresses = CornerStresses{p.iRms * amperes, std::fabs(p.iSwitch) * amperes, figures.imPeak * amperes,
                                p.vPeak * BaseVoltage(vin, r.bridge), range.tank.n * figures.rectifiedRms * amperes};
    return c;
}

// One corner can add both a frequency miss and a ZVS miss, but one without an operating point adds
// just that. The limits are inclusive: a corner exactly at fmin or fmax passes.
std::vector<RangeMiss> MissesOf(const OperatingRange& range)
{
    std::vector<RangeMiss> misses;
    const std::optional<double>& fmin = range.requirements.fminHz;
    for (std::size_t i = 0; i < range.corners.size(); ++i) {
        const RangeCorner& c = range.corners[i];
        if (!c.fsHz) {
            misses.push_back({MissKind::NoOperatingPoint, i});
            continue;
        }
        if (fmin && *c.fsHz < *fmin)
            misses.push_back({MissKind::BelowFmin, i});
        if (*c.fsHz > range.fmaxHz)
            misses.push_back({MissKind::AboveFmax, i});
        if (c.zvs == Zvs::No)
            misses.push_back({MissKind::NoZvs, i});
        if (c.zvs == Zvs::Undecided)
            misses.push_back({MissKind::ZvsUndecided, i});
    }
    if (!range.headroom.met)
        misses.push_back({MissKind::Headroom, std::nullopt});
    return misses;
}

}  // namespace

// Polishes by solving the curve of k and Q, which must be the one the samples came from. The
// callbacks hold references to locals and to samples, so they must not outlive this call.
std::optional<ExactPoint> HighestWithZvs(const std::vector<ExactSample>& samples, double needed, double k, double Q)
{
    const PointFigure lag = [needed](const ExactPoint& p) { return -p.iSwitch - needed; };
    const PointFigure gain = [](const ExactPoint& p) { return p.gain; };
    const ZvsPolish polish{
        [&](const ExactPoint& above, const ExactPoint& below) { return PointWhere(lag, above, below, k, Q); },
        [&](std::size_t i) {
            return HighestBetween(gain, samples[i + 1].point->g, samples[i - 1].point->g, *samples[i].point, k, Q);
        }};
    return HighestWithZvs(samples, needed, polish);
}

// Compares three kinds of candidate by gain: samples with enough lag, boundary points and polished
// peaks. Samples without an orbit are skipped, and so is any polishing that would need them.
std::optional<ExactPoint> HighestWithZvs(const std::vector<ExactSample>& samples, double needed, const ZvsPolish& polish)
{
    const PointFigure lag = [needed](const ExactPoint& p) { return -p.iSwitch - needed; };
    std::optional<ExactPoint> best;
    const auto consider = [&](const std::optional<ExactPoint>& p) {
        if (p && (!best || p->gain > best->gain))
            best = p;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::optional<ExactPoint>& p = samples[i].point;
        if (!p)
            continue;
        const bool soft = lag(*p) >= 0;
        if (soft)
            consider(p);
        if (i + 1 >= samples.size() || !samples[i + 1].point)
            continue;
        const ExactPoint& below = *samples[i + 1].point;
        // Taken without testing its lag, which is zero at the boundary up to rounding and could
        // come out just negative.
        if (soft != (lag(below) >= 0))
            consider(polish.boundary(*p, below));
        if (!soft || i == 0 || !samples[i - 1].point)
            continue;
        const ExactPoint& above = *samples[i - 1].point;
        // Gains of 1.30, 1.34 and 1.32 in a row put a maximum near the middle one. The peak's lag
        // is tested again because soft neighbours do not prove it soft.
        if (lag(above) >= 0 && lag(below) >= 0 && p->gain >= above.gain && p->gain >= below.gain)
            if (const std::optional<ExactPoint> peak = polish.peak(i); peak && lag(*peak) >= 0)
                consider(peak);
    }
    return best;
}

// With 0.3 needed, iSwitch of -0.5 leaves a lag of 0.2 and gives Yes, while -0.2 leaves -0.1 and
// gives No.
Zvs ZvsAt(const ExactPoint& point, double needed)
{
    // Without a charge to cover, the solver's own verdict on the current's sign.
    if (needed == 0)
        return point.zvs;
    const double lag = -point.iSwitch - needed;
    if (std::fabs(lag) <= kUndecidedShare * OrbitSize(point))
        return Zvs::Undecided;
    return lag > 0 ? Zvs::Yes : Zvs::No;
}

std::optional<double> FhaOperatingG(double k, double Q, double M)
{
    const GainCrossings crossings = CrossingsOf(k, Q, M);
    // The negated comparison also turns a NaN crossing into none.
    if (!crossings.reachable || !crossings.abovePeakG || !(*crossings.abovePeakG <= kSweepEnd))
        return std::nullopt;
    return crossings.abovePeakG;
}

OperatingRange OperatingRangeOf(const Requirements& r, const TankComponents& tank)
{
    OperatingRange range;
    range.requirements = r;
    range.tank = tank;
    range.k = tank.lm / tank.lr;
    range.z0 = TankImpedance(tank);
    range.frHz = ResonantFrequency(tank.lr, tank.cr);
    range.fmaxHz = FmaxHz(r, range.frHz);
    range.qFull = LoadQuality(r, tank, r.pout);
    range.qLight = LoadQuality(r, tank, r.light * r.pout);
    // The loads differ in Q, the inputs only in M: one scan down each load's curve serves all three.
    std::vector<double> gains;
    for (const Input& input : kInputs)
        gains.push_back(RequiredGain(r, tank, r.*input.vin));
    // The full load's goes on to the bottom of the range for the headroom.
    const DownwardScan full = ScanDown(range.k, range.qFull, gains, true);
    const DownwardScan light = ScanDown(range.k, range.qLight, gains, false);
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        const double vin = r.*kInputs[i].vin;
        range.corners.push_back(CornerAt(range, kInputs[i].name, vin, true, full.points[i]));
        range.corners.push_back(CornerAt(range, kInputs[i].name, vin, false, light.points[i]));
    }
    range.headroom.point = HighestWithZvs(full.samples, ZvsCurrentNeeded(r, tank).value_or(0), range.k, range.qFull);
    // The gain at Vin min is the largest of the three, since required gain falls as the input
    // rises. With M = 1.2 and a margin of 0.1 the tank must reach 1.32.
    range.headroom.required = (1 + r.margin) * gains.front();
    range.headroom.met = range.headroom.point && range.headroom.point->gain >= range.headroom.required;
    range.misses = MissesOf(range);
    return range;
}
