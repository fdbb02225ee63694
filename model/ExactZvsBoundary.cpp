#include "model/ExactZvsBoundary.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/OperatingPoints.h"
#include "model/Solvers.h"

namespace {

// The loads searched: from far lighter than any chart's curve to far heavier, where near fr the
// current stops lagging only at ever heavier loads.
constexpr double kLightestQ = 1e-4;
constexpr double kHeaviestQ = 1e3;
// Steps in Q while looking for the sign change: the boundary's Q moves by less between two of its g.
constexpr double kQStep = 1.25;
// The bracket's width in Q, relative, at which the root is taken: far finer than any chart shows.
constexpr double kQTolerance = 1e-9;

struct NoOrbit : std::exception {};

double SwitchingCurrent(const ExactPoint& p)
{
    return p.iSwitch;
}

// What the search at one g found: the sign change, or that the current lags at every load heavier
// than where it started, or neither (no orbit, no bracket, no convergence).
struct Search {
    std::optional<ExactZvsPoint> point;
    bool lagsThroughout = false;
};

// Where the current at g stops lagging, looked for from `from`: up while it lags, down while it
// does not, between the lightest and the heaviest load; then polished between the two loads.
Search SignChangeAt(double g, double k, double from)
{
    // A load whose orbit is not found, or whose current is too close to 0 to tell, is stepped over.
    const auto verdict = [&](double Q) -> std::optional<Zvs> {
        const std::optional<ExactPoint> p = ExactGainAt(g, k, Q);
        if (!p || p->zvs == Zvs::Undecided)
            return std::nullopt;
        return p->zvs;
    };
    const std::optional<Zvs> start = verdict(from);
    if (!start)
        return {};
    const double step = *start == Zvs::Yes ? kQStep : 1 / kQStep;
    double a = from;  // on the start's side
    double b = from;
    for (;;) {
        b *= step;
        if (b < kLightestQ || b > kHeaviestQ)
            return {std::nullopt, *start == Zvs::Yes};
        const std::optional<Zvs> v = verdict(b);
        if (!v)
            continue;
        if (*v != *start)
            break;
        a = b;
    }
    const auto current = [&](double Q) {
        const std::optional<ExactPoint> p = ExactGainAt(g, k, Q);
        if (!p)
            throw NoOrbit();
        return SwitchingCurrent(*p);
    };
    const double lo = std::fmin(a, b);
    const double hi = std::fmax(a, b);
    const RootResult<double> r = RootInBracket(current, lo, hi, current(lo), current(hi), kQTolerance);
    if (r.outcome != SolveOutcome::Converged)
        return {};
    const std::optional<ExactPoint> p = ExactGainAt(g, k, r.x);
    if (!p)
        return {};
    return {ExactZvsPoint{g, r.x, p->gain}};
}

}  // namespace

ExactZvsBoundary ExactZvsBoundaryOf(double k)
{
    ExactZvsBoundary boundary{k, {}};
    if (!CanBeAnswered(k, 0))
        return boundary;
    // Each g's sign change sought from the last one's load, the first from the lightest. Nearer fr
    // the current stops lagging only at heavier loads: once it lags up to the heaviest, it does on.
    double from = kLightestQ;
    for (int i = 1; i <= kExactZvsBoundaryPoints; ++i) {
        const double share = static_cast<double>(i) / (kExactZvsBoundaryPoints + 1);
        const double g = BoundaryGOf(1 / std::sqrt(share), k);
        if (g < kExactLowestG)
            continue;
        Search found = SignChangeAt(g, k, from);
        if (!found.point && from != kLightestQ)
            found = SignChangeAt(g, k, kLightestQ);
        if (found.lagsThroughout)
            break;
        if (!found.point)
            continue;
        boundary.points.push_back(*found.point);
        from = found.point->Q;
    }
    return boundary;
}

std::optional<ExactPoint> ExactZvsEdgeOf(const ExactCurve& curve, double k, double Q)
{
    const std::vector<ExactSample>& samples = curve.samples;
    // Down from the top of the grid to the first sample whose current reads otherwise than the one
    // above it; samples too close to 0 to tell are passed over.
    const ExactPoint* above = nullptr;
    for (std::size_t i = samples.size(); i-- > 0;) {
        const std::optional<ExactPoint>& p = samples[i].point;
        if (!p || p->zvs == Zvs::Undecided)
            continue;
        if (above && p->zvs != above->zvs)
            return PointWhere(SwitchingCurrent, *p, *above, k, Q);
        above = &*p;
    }
    return std::nullopt;
}
