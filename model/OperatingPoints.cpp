#include "model/OperatingPoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <numeric>
#include <utility>

#include "model/ResponseModel.h"
#include "model/Solvers.h"

namespace {

// Orbits along one curve, each continued from the nearest one found so far; a g asked for again is
// answered from memory, as the root finder asks for its bracket's ends once more at the end.
class CurveWalk {
public:
    CurveWalk(double k, double Q, std::vector<ExactPoint> known) : k_(k), Q_(Q), known_(std::move(known)) {}

    std::optional<ExactPoint> At(double g)
    {
        const ExactPoint* nearest = &known_.front();
        for (const ExactPoint& p : known_) {
            if (p.g == g)
                return p;
            if (std::fabs(p.g - g) < std::fabs(nearest->g - g))
                nearest = &p;
        }
        std::optional<ExactPoint> p = ExactGainNear(g, k_, Q_, *nearest);
        if (p)
            known_.push_back(*p);
        return p;
    }

private:
    double k_;
    double Q_;
    std::vector<ExactPoint> known_;
};

struct NoOrbit : std::exception {};

double Gain(const ExactPoint& p)
{
    return p.gain;
}

// The g of the scan's step i of `steps`, from the top of the range down, both ends exact.
double ScanG(int i, int steps)
{
    if (i == steps)
        return kSweepStart;
    return kSweepEnd * std::pow(10.0, -static_cast<double>(i) / kScanStepsPerDecade);
}

// An answer of one kind with the one figure that kind carries.
template <class Field>
OperatingPoint Answer(Reach reach, Field OperatingPoint::*field, const Field& value)
{
    OperatingPoint answer;
    answer.reach = reach;
    answer.*field = value;
    return answer;
}

OperatingPoint FoundAt(const ExactPoint& point)
{
    return Answer(Reach::Found, &OperatingPoint::point, std::optional<ExactPoint>(point));
}

OperatingPoint GapAt(double g)
{
    return Answer(Reach::Gap, &OperatingPoint::gapG, g);
}

}  // namespace

std::optional<ExactPoint> PointWhere(const PointFigure& figure, const ExactPoint& a, const ExactPoint& b, double k,
                                     double Q)
{
    CurveWalk walk(k, Q, {a, b});
    const ExactPoint& lo = a.g < b.g ? a : b;
    const ExactPoint& hi = a.g < b.g ? b : a;
    const auto f = [&](double g) {
        const std::optional<ExactPoint> p = walk.At(g);
        if (!p)
            throw NoOrbit();
        return figure(*p);
    };
    const RootResult<double> root = RootInBracket(f, lo.g, hi.g, figure(lo), figure(hi));
    if (root.outcome != SolveOutcome::Converged)
        return std::nullopt;
    return walk.At(root.x);
}

std::optional<ExactPoint> HighestBetween(const PointFigure& figure, double lo, double hi, const ExactPoint& inside,
                                         double k, double Q)
{
    CurveWalk walk(k, Q, {inside});
    // Where no orbit is found the figure counts as well below the one inside, and finite, as Brent's
    // parabolas need.
    const double worst = figure(inside) - (1 + std::fabs(figure(inside)));
    const auto negated = [&](double g) {
        const std::optional<ExactPoint> p = walk.At(g);
        return -(p ? figure(*p) : worst);
    };
    const MinimumResult best = MinimumInBracket(negated, lo, hi);
    if (best.outcome == SolveOutcome::Failed)
        return std::nullopt;
    std::optional<ExactPoint> p = walk.At(best.x);
    if (!p || figure(*p) < figure(inside))
        return inside;
    return p;
}

DownwardScan ScanDown(double k, double Q, const std::vector<double>& gains, bool wholeRange)
{
    DownwardScan scan;
    scan.points.resize(gains.size());
    std::vector<std::size_t> pending(gains.size());
    std::iota(pending.begin(), pending.end(), std::size_t{0});
    // Settles every pending gain that `met` says is met.
    const auto settle = [&](auto met) {
        std::erase_if(pending, [&](std::size_t j) {
            std::optional<OperatingPoint> answer = met(gains[j]);
            if (answer)
                scan.points[j] = *answer;
            return answer.has_value();
        });
    };
    const auto crossing = [&](double G, const ExactPoint& a, const ExactPoint& b) {
        const std::optional<ExactPoint> p = PointWhere([G](const ExactPoint& q) { return q.gain - G; }, a, b, k, Q);
        return p ? FoundAt(*p) : GapAt(b.g);
    };
    double highest = -std::numeric_limits<double>::infinity();
    const int steps = static_cast<int>(std::ceil(std::log10(kSweepEnd / kSweepStart) * kScanStepsPerDecade));
    std::vector<ExactSample>& samples = scan.samples;
    // Each step reads the one above it in place.
    samples.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps && (wholeRange || !pending.empty()); ++i) {
        const double g = ScanG(i, steps);
        const ExactSample* above = i > 0 && samples.back().point ? &samples.back() : nullptr;
        samples.push_back({g, above ? ExactGainNear(g, k, Q, *above->point) : ExactGainAt(g, k, Q)});
        const std::optional<ExactPoint>& point = samples.back().point;
        if (!point) {
            settle([g](double) { return GapAt(g); });
            continue;
        }
        highest = std::max(highest, point->gain);
        if (i == 0) {
            settle([&](double G) -> std::optional<OperatingPoint> {
                if (point->gain > G)
                    return Answer(Reach::AboveAtTop, &OperatingPoint::topGain, std::optional<double>(point->gain));
                if (point->gain == G)
                    return FoundAt(*point);
                return std::nullopt;
            });
            continue;
        }
        if (pending.empty() || !above)
            continue;
        const ExactPoint& before = *above->point;
        // The sample above was higher than both its neighbours: its peak may reach a gain they do not.
        const ExactSample* twoAbove = i >= 2 ? &samples[samples.size() - 3] : nullptr;
        if (twoAbove && twoAbove->point && before.gain > point->gain && before.gain > twoAbove->point->gain) {
            if (const std::optional<ExactPoint> peak = HighestBetween(Gain, g, twoAbove->g, before, k, Q)) {
                highest = std::max(highest, peak->gain);
                settle([&](double G) -> std::optional<OperatingPoint> {
                    if (peak->gain < G)
                        return std::nullopt;
                    return crossing(G, *peak, *twoAbove->point);
                });
            }
        }
        settle([&](double G) -> std::optional<OperatingPoint> {
            if (point->gain < G)
                return std::nullopt;
            return crossing(G, *point, before);
        });
    }
    for (std::size_t j : pending)
        scan.points[j] = Answer(Reach::NeverReached, &OperatingPoint::highestGain, std::optional<double>(highest));
    return scan;
}
