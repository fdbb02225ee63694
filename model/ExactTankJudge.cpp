#include "model/ExactTankJudge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "model/OperatingPoints.h"
#include "model/OperatingRange.h"
#include "model/ResponseModel.h"
#include "model/Solvers.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A tenth of the operating range's step: the crossings are polished between samples anyway.
constexpr int kStepsPerDecade = kScanStepsPerDecade / 10;
// The search needs the crossings far less finely than the operating range reports them: its edges
// hold to 1e-5, and the tank it ends with is checked on the operating range.
constexpr double kCrossingTolerance = 1e-5;
constexpr int kCrossingIterations = 40;
// From points already found, inverse quadratic steps in log g reach this in one or two orbits
// where n moved a little, in four or five where it moved far; past that the bracketed root takes
// over, at twice the orbits.
constexpr double kCrossingAccepted = 1e-10;
constexpr int kSecantSteps = 8;
constexpr std::size_t kKeptCrossings = 64;
// Past its peak by this share the curve has shown its highest gain.
constexpr double kPastPeak = 0.8;

double ScanStep()
{
    return std::pow(10.0, -1.0 / kStepsPerDecade);
}

// A slack for the lag of the switching current over the one it needs, smooth through 0 and bounded.
double ZvsSlack(const ExactPoint& p, double needed)
{
    const double lag = -p.iSwitch;
    constexpr double kScale = 1e-3;  // of the normalised current, where no charge is needed
    return (lag - needed) / (std::fabs(lag) + needed + kScale);
}

}  // namespace

ExactTankJudge::Curve& ExactTankJudge::CurveOf(Curve& curve, double k, double q, double gain)
{
    if (curve.k != k || curve.q != q) {
        curve = Curve{};
        curve.k = k;
        curve.q = q;
        const std::optional<ExactPoint> top = ExactGainAt(kSweepEnd, k, q);
        if (!top) {
            curve.complete = true;
            return curve;
        }
        curve.samples.push_back({kSweepEnd, top});
        curve.highest = top->gain;
    }
    while (!curve.complete && curve.highest < gain) {
        const ExactPoint& last = *curve.samples.back().point;
        const double g = std::max(last.g * ScanStep(), kSweepStart);
        std::optional<ExactPoint> p = ExactGainNear(g, k, q, last);
        if (!p)
            p = ExactGainAt(g, k, q);
        if (!p || g <= kSweepStart) {
            curve.complete = true;
            if (p)
                curve.samples.push_back({g, p});
            break;
        }
        curve.samples.push_back({g, p});
        if (p->gain > curve.highest) {
            curve.highest = p->gain;
        } else if (p->gain < kPastPeak * curve.highest) {
            // Past the peak. The highest sample stands for it: a gain between it and the true peak
            // counts as out of reach, erring on the safe side, and the headroom, which binds first
            // at full load, is polished on its own.
            curve.complete = true;
        }
    }
    return curve;
}

std::optional<ExactPoint> ExactTankJudge::Crossing(const Curve& curve, double gain, const ExactPoint& below,
                                                  const ExactPoint& above) const
{
    std::optional<ExactPoint> last;
    const auto excess = [&](double g) {
        const ExactPoint& from = last && std::fabs(last->g - g) < std::fabs(below.g - g) ? *last : below;
        std::optional<ExactPoint> p = ExactGainNear(g, curve.k, curve.q, from);
        if (!p)
            return std::numeric_limits<double>::quiet_NaN();
        last = p;
        return p->gain - gain;
    };
    const RootResult<double> root =
        RootInBracket(excess, below.g, above.g, below.gain - gain, above.gain - gain, kCrossingTolerance, kCrossingIterations);
    if (root.outcome != SolveOutcome::Converged && root.outcome != SolveOutcome::Budget)
        return std::nullopt;
    if (last && last->g == root.x)
        return last;
    return ExactGainNear(root.x, curve.k, curve.q, below);
}

std::optional<ExactPoint> ExactTankJudge::FromKnown(const Curve& curve, const std::vector<ExactPoint>& known, const PointFigure& figure,
                                                   double accepted, const ExactPoint& below, const ExactPoint& above) const
{
    // The three points nearest to 0 in the figure among the known ones inside this step of the scan
    // and the samples themselves (12 % apart, still fewer orbits than the bracketed root), newest
    // last; then inverse quadratic steps in log g, secant ones where two figures coincide.
    struct Guess {
        double u, f;
        ExactPoint point;
    };
    std::vector<Guess> near;
    const auto consider = [&](const ExactPoint& p) {
        near.push_back({std::log(p.g), figure(p), p});
        std::sort(near.begin(), near.end(), [](const Guess& x, const Guess& y) { return std::fabs(x.f) > std::fabs(y.f); });
        if (near.size() > 3)
            near.erase(near.begin());
    };
    consider(below);
    consider(above);
    for (const ExactPoint& p : known)
        if (p.g > below.g && p.g < above.g)
            consider(p);
    for (int step = 0; step < kSecantSteps; ++step) {
        const Guess& last = near.back();
        if (std::fabs(last.f) <= accepted)
            return last.point;
        const Guess& before = near[near.size() - 2];
        if (last.f == before.f)
            return std::nullopt;
        double u = last.u - last.f * (before.u - last.u) / (before.f - last.f);
        if (near.size() == 3 && near[0].f != last.f && near[0].f != before.f) {
            const Guess& a = near[0];
            const Guess& b = before;
            const Guess& c = last;
            const double quadratic = a.u * b.f * c.f / ((a.f - b.f) * (a.f - c.f)) + b.u * a.f * c.f / ((b.f - a.f) * (b.f - c.f))
                                     + c.u * a.f * b.f / ((c.f - a.f) * (c.f - b.f));
            if (std::isfinite(quadratic) && quadratic > std::log(below.g) && quadratic < std::log(above.g))
                u = quadratic;
        }
        const double g = std::exp(u);
        if (!(g > below.g && g < above.g))
            return std::nullopt;
        std::optional<ExactPoint> next = ExactGainNear(g, curve.k, curve.q, last.point);
        if (!next)
            return std::nullopt;
        near.push_back({u, figure(*next), *next});
        if (near.size() > 3)
            near.erase(near.begin());
    }
    return std::fabs(near.back().f) <= accepted ? std::optional<ExactPoint>(near.back().point) : std::nullopt;
}

std::optional<ExactPoint> ExactTankJudge::HeadroomOf(Curve& curve, double needed) const
{
    const PointFigure lag = [needed](const ExactPoint& p) { return -p.iSwitch - needed; };
    const std::vector<ExactSample>& s = curve.samples;
    const ZvsPolish polish{
        [&](const ExactPoint& above, const ExactPoint& below) {
            std::optional<ExactPoint> p = FromKnown(curve, curve.zvsEdges, lag, kCrossingAccepted * (needed + above.iPeak), below, above);
            if (!p)
                p = PointWhere(lag, above, below, curve.k, curve.q);
            if (p && curve.zvsEdges.size() < kKeptCrossings)
                curve.zvsEdges.push_back(*p);
            return p;
        },
        [&](std::size_t i) { return PeakAt(curve, i); }};
    return HighestWithZvs(s, needed, polish);
}

std::optional<ExactPoint> ExactTankJudge::PeakAt(Curve& curve, std::size_t i) const
{
    // The gain's maximum moves with neither n nor the charge needed.
    for (const auto& [index, peak] : curve.peaks)
        if (index == i)
            return peak;
    const std::vector<ExactSample>& s = curve.samples;
    const PointFigure gain = [](const ExactPoint& p) { return p.gain; };
    const std::optional<ExactPoint> peak = HighestBetween(gain, s[i + 1].point->g, s[i - 1].point->g, *s[i].point, curve.k, curve.q);
    curve.peaks.emplace_back(i, peak);
    return peak;
}

CandidateVerdict ExactTankJudge::operator()(const TankCandidate& t)
{
    const Requirements& r = requirements_;
    const TankComponents tank = ComponentsOf(r, t);
    const double needed = ZvsCurrentNeeded(r, tank).value_or(0);
    const double gLow = LowestG(r);
    const double gHigh = HighestG(r);
    CandidateVerdict v;
    v.heavySlack = v.lightSlack = kInfinity;
    // Z0 over the light load's Rac, written so that it is the same number for every n.
    const double qLight = r.light * t.q;
    for (int c = 0; c < kCorners; ++c) {
        const double m = RequiredGain(r, tank, CornerVin(r, c));
        Curve& curve = CurveOf(CornerIsLight(c) ? light_ : full_, t.k, CornerIsLight(c) ? qLight : t.q, m);
        const std::vector<ExactSample>& s = curve.samples;
        if (s.empty()) {
            Tighten(v.heavySlack, v.heavy, -kInfinity, {Need::Point, c});
            continue;
        }
        const ExactPoint& top = *s.front().point;
        if (top.gain > m) {
            // Still above M at the top: as if the crossing lay beyond it in proportion.
            Tighten(v.lightSlack, v.light, std::log(gHigh / kSweepEnd) - std::log(top.gain / m), {Need::Fmax, c});
            continue;
        }
        // The crossing between the first sample at or above M and the one above it; where every
        // sample stays below M, between the peak polished between samples and the one above it, as
        // the operating range polishes it: the heavy slack then passes through 0 where the headroom
        // runs out, instead of jumping where the samples do.
        std::size_t i = 1;
        while (i < s.size() && s[i].point->gain < m)
            ++i;
        std::optional<ExactPoint> below = i < s.size() ? s[i].point : std::nullopt;
        if (!below) {
            std::size_t top = 0;
            for (std::size_t j = 1; j < s.size(); ++j)
                if (s[j].point->gain > s[top].point->gain)
                    top = j;
            const std::optional<ExactPoint> peak = top > 0 && top + 1 < s.size() ? PeakAt(curve, top) : std::nullopt;
            const double highest = peak ? std::max(peak->gain, curve.highest) : curve.highest;
            if (!peak || peak->gain < m || !(peak->g < s[top - 1].g)) {
                Tighten(v.heavySlack, v.heavy, std::log(highest / m), {Need::Point, c});
                continue;
            }
            i = top;
            below = peak;
        }
        const PointFigure excess = [m](const ExactPoint& p) { return p.gain - m; };
        std::optional<ExactPoint> at = FromKnown(curve, curve.crossings, excess, kCrossingAccepted * m, *below, *s[i - 1].point);
        if (!at)
            at = Crossing(curve, m, *below, *s[i - 1].point);
        if (at && curve.crossings.size() < kKeptCrossings)
            curve.crossings.push_back(*at);
        if (!at) {
            Tighten(v.heavySlack, v.heavy, -kInfinity, {Need::Point, c});
            continue;
        }
        if (gLow > 0)
            Tighten(v.heavySlack, v.heavy, std::log(at->g / gLow), {Need::Fmin, c});
        Tighten(v.lightSlack, v.light, std::log(gHigh / at->g), {Need::Fmax, c});
        Tighten(v.heavySlack, v.heavy, ZvsSlack(*at, needed), {Need::Zvs, c});
        if (c == kNomFullCorner)
            v.objective = at->iRms * CurrentScale(r, tank, r.vinNom);
    }
    const double required = (1 + r.margin) * RequiredGain(r, tank, r.vinMin);
    Curve& full = CurveOf(full_, t.k, t.q, kInfinity);
    if (full.headroomNeeded != needed) {
        full.headroom = HeadroomOf(full, needed);
        full.headroomNeeded = needed;
    }
    double headroomSlack = full.headroom ? std::log(full.headroom->gain / required) : -kInfinity;
    if (needed > 0) {
        // As the charge needed grows past the most the curve's lag gives, the ZVS region shrinks to
        // a point and vanishes: with the log of their ratio beside it the slack passes through 0
        // there instead of jumping.
        double lag = 0;
        for (const ExactSample& sample : full.samples)
            lag = std::max(lag, -sample.point->iSwitch);
        const double charge = lag > 0 ? std::log(lag / needed) : -kInfinity;
        headroomSlack = full.headroom ? std::min(headroomSlack, std::max(charge, 0.0)) : std::min(charge, 0.0);
    }
    Tighten(v.heavySlack, v.heavy, headroomSlack, {Need::Headroom, -1});
    return v;
}
