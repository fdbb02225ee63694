#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "model/Requirements.h"
#include "model/Solvers.h"
#include "model/Tank.h"
#include "model/TankCandidate.h"
#include "model/TankVerdict.h"

// The tank that meets the requirements with the least current, over n, k and Q at full load, on
// any judge of a tank (the exact operating range or FHA's): a callable TankCandidate ->
// CandidateVerdict.
//
// How it covers the space. Everything a heavier tank breaks (operating point, fmin, ZVS, headroom)
// breaks for a larger n at fixed k and Q, and for a larger Q at fixed n and k; what a lighter one
// breaks (fmax at light load) the other way; the current falls with both n and Q. So the best tank
// for a k and Q lies on the heavy edge: the largest n (or, n fixed, the largest Q) that keeps the
// heavy family, found as a root of its slack. On that edge:
//   - n fixed: one line over k;
//   - n free: for each k, a line over Q, and the best of each k on a line over k.
// Each line is a log-spaced scan that finds every feasible band its step can see, a search for the
// largest light slack where none is feasible (a band narrower than a step), then for the best bands
// the band's edges as roots of the light slack and Brent's minimum between them. The optimum usually
// lies on an edge, where the heavy and light families meet. Once the line over k has found its best
// bands, the slices that polish them scan Q only near the band's own Q. Each edge costs a few tanks:
// the slacks are logs of ratios, nearly straight in log n, so secant steps close the bracket.
//
// Where the best Q sits on an end of Q's range, the line over k runs again on a range widened by
// kQWidening past that end, at most kQWidenings times, while it finds a better tank.
//
// The budget counts the tanks judged (20,000 by default; the worked example takes about 1,700 on
// the exact judge, 5,300 with a dead time, 100 with n fixed too, and 2,400 on FHA's); the time
// grows in proportion to them. When it runs out the search ends with the best so far and says so
// (budgetSpent). The design's searches for an obstacle share the one budget with the search
// itself, so a design never judges more tanks than it; the exact design's check of its tank adds
// at most 11 operating ranges (TankDesign.cpp). On the exact judge a tank costs 20 to 30 orbit
// solves (on a new k or Q about 70, the curve's scan; with only n moved 10 to 20, its crossings and
// headroom found from the last ones). Every loop is bounded on its own too: scans of fixed size,
// at most kMaxDoublings steps to an edge, kEdgeIterations for its root (kBandEdgeIterations for a
// band's), kBrentIterations for a polish.

struct SearchSpace {
    double nFixed = 0;  // 0: n is searched
    double kLow = 0.5, kHigh = 50;
    double qLow = 0.02, qHigh = 10;
    int kScan = 12;
    int qScan = 8;
    int budget = 20000;  // tanks judged
    bool firstMeeting = false;  // stop at the first tank that meets them: a test of feasibility
};

struct SearchedTank {
    TankCandidate tank;
    CandidateVerdict verdict;
};

struct TankSearchResult {
    std::optional<SearchedTank> best;  // the least current among the tanks that meet everything
    SearchedTank closest;              // none met: the tank nearest to it (largest Gap)
    bool kAtBound = false;             // the best k is one of the space's ends
    bool qAtBound = false;             // the best Q is one of the ends of the Q range searched
    double qLow = 0, qHigh = 0;        // the Q range searched, widened where the best Q sat on an end
    int evaluations = 0;
    bool budgetSpent = false;
};

namespace tank_search {

inline constexpr double kEdgeTolerance = 1e-5;  // relative, on the variable whose edge is sought
inline constexpr int kEdgeIterations = 60;
// A band's edge only bounds the polish of the current there, and each of its tanks is a heavy edge:
// where it is a jump (the heavy edge moving to another corner) the interpolating root crawls, so
// it stops after these, its bracket by then a few times narrower than the scan's step.
inline constexpr int kBandEdgeIterations = 8;
inline constexpr int kBrentIterations = 10;
inline constexpr int kMaxDoublings = 40;
inline constexpr int kPolishedBands = 2;
// A best k this close to an end of its range, relative, is on it: Brent's steps near an end shrink slowly.
inline constexpr double kNearBound = 1e-3;
// The span and the scan of Q around a band's own while its k is polished.
inline constexpr double kNearSpan = 1.6;
inline constexpr int kNearScan = 4;
// Q's range widened by this factor past an end the best Q sits on, at most this often.
inline constexpr double kQWidening = 10;
inline constexpr int kQWidenings = 2;
inline constexpr double kAim = kEdgeTolerance / 4;  // in slack, about log x
inline constexpr double kLargestStep = 1.5;  // in log x
inline constexpr double kLargestEdgeSlope = 2;  // of an edge's log over the log of what a line moves

// Where the next heavy edge lies, from the ones found: at the nearest one's, or on the line through
// the two nearest in logs. With n fixed, Q's edge moves nearly straight with k and the line starts
// the next one a few tanks closer; n's edge over Q may jump where the binding corner changes, and
// a line through a jump starts it farther.
class EdgeGuess {
public:
    void Add(double along, double at) { seen_.push_back({std::log(along), std::log(at)}); }
    void Clear() { seen_.clear(); }
    bool Empty() const { return seen_.empty(); }

    std::optional<double> At(double along, bool straight) const
    {
        const double u = std::log(along);
        const std::pair<double, double>* nearest = nullptr;
        const std::pair<double, double>* next = nullptr;
        for (const auto& p : seen_) {
            if (!nearest || std::fabs(p.first - u) < std::fabs(nearest->first - u)) {
                if (nearest && nearest->first != p.first)
                    next = nearest;
                nearest = &p;
            } else if (p.first != nearest->first && (!next || std::fabs(p.first - u) < std::fabs(next->first - u))) {
                next = &p;
            }
        }
        if (!nearest)
            return std::nullopt;
        if (!next || !straight)
            return std::exp(nearest->second);
        const double slope = std::clamp((next->second - nearest->second) / (next->first - nearest->first), -kLargestEdgeSlope, kLargestEdgeSlope);
        return std::exp(nearest->second + slope * (u - nearest->first));
    }

private:
    std::vector<std::pair<double, double>> seen_;  // (log along, log edge)
};

template <class Judge>
class Searcher {
public:
    Searcher(Judge& judge, const Requirements& r, const SearchSpace& space)
        : judge_(judge), space_(space)
    {
        // M = 1 at nominal input: a start from which doublings reach any turns ratio.
        nStart_ = BaseVoltage(r.vinNom, r.bridge) / (r.vout + r.vf);
    }

    TankSearchResult Run()
    {
        // Once the scan over k has found a band, the slices that polish it look for Q only near the
        // band's own: the best Q moves smoothly with k.
        std::optional<SearchedTank> best = Line(space_.kLow, space_.kHigh, space_.kScan, [&](double k) { return Slice(k); },
                                                [&](const SearchedTank& near) { qNear_ = near.tank.q; });
        // Q's range follows the problem: where the best Q sits on an end, the line over k runs again
        // on a range widened past it, while it finds a better tank and the budget lasts.
        for (int i = 0; i < kQWidenings && !firstMet_ && !result_.budgetSpent && best && best->verdict.Meets() && space_.nFixed == 0; ++i) {
            const bool low = OnEnd(best->tank.q, space_.qLow);
            if (!low && !OnEnd(best->tank.q, space_.qHigh))
                break;
            const SearchSpace before = space_;
            (low ? space_.qLow : space_.qHigh) *= low ? 1 / kQWidening : kQWidening;
            qNear_.reset();
            std::optional<SearchedTank> wider = Line(space_.kLow, space_.kHigh, space_.kScan, [&](double k) { return Slice(k); },
                                                     [&](const SearchedTank& near) { qNear_ = near.tank.q; });
            if (!Better(wider, best)) {
                space_ = before;  // the best still sits on the end it was on
                break;
            }
            best = wider;
        }
        result_.evaluations = used_;
        if (firstMet_)
            best = firstMet_;
        if (best && best->verdict.Meets()) {
            result_.best = best;
            const double k = best->tank.k;
            const double q = best->tank.q;
            result_.kAtBound = OnEnd(k, space_.kLow) || OnEnd(k, space_.kHigh);
            result_.qAtBound = OnEnd(q, space_.qLow) || OnEnd(q, space_.qHigh);
        }
        result_.qLow = space_.qLow;
        result_.qHigh = space_.qHigh;
        return result_;
    }

private:
    Judge& judge_;
    SearchSpace space_;
    double nStart_ = 1;
    int used_ = 0;
    TankSearchResult result_;
    std::optional<SearchedTank> firstMet_;
    std::optional<double> qNear_;
    EdgeGuess qEdges_, lastQEdges_;  // n's edges over Q in this slice and the last
    EdgeGuess kEdges_;               // with n fixed, Q's edges over k

    std::optional<SearchedTank> Judge1(const TankCandidate& t)
    {
        if (firstMet_)
            return std::nullopt;  // every loop ends as on a spent budget
        if (used_ >= space_.budget) {
            result_.budgetSpent = true;
            return std::nullopt;
        }
        ++used_;
        SearchedTank s{t, judge_(t)};
        if (space_.firstMeeting && s.verdict.Meets())
            firstMet_ = s;
        if (used_ == 1 || s.verdict.Gap() > result_.closest.verdict.Gap())
            result_.closest = s;
        return s;
    }

    // How far a tank on the heavy edge is from meeting the light family too; off the edge, its gap.
    static bool OnEnd(double x, double end) { return std::fabs(x - end) <= kNearBound * x; }

    static double EdgeSlack(const CandidateVerdict& v) { return v.heavySlack >= 0 ? v.lightSlack : v.Gap(); }

    static bool Better(const std::optional<SearchedTank>& a, const std::optional<SearchedTank>& b)
    {
        if (!a)
            return false;
        if (!b)
            return true;
        const bool am = a->verdict.Meets();
        const bool bm = b->verdict.Meets();
        if (am != bm)
            return am;
        return am ? a->verdict.objective < b->verdict.objective : EdgeSlack(a->verdict) > EdgeSlack(b->verdict);
    }

    // The largest value of the tank's n (or Q) that keeps the heavy family: doublings to a bracket,
    // then its root, taken on the side that keeps it.
    template <class Set>
    std::optional<SearchedTank> HeavyEdge(TankCandidate t, double start, Set set)
    {
        std::optional<SearchedTank> kept;
        double keptX = 0;
        const auto judgeAt = [&](double v) {
            TankCandidate c = t;
            set(c, v);
            std::optional<SearchedTank> s = Judge1(c);
            if (s && s->verdict.heavySlack >= 0 && v > keptX) {
                kept = s;
                keptX = v;
            }
            return s;
        };
        // The slacks are logs of ratios of gains and frequencies, nearly straight in log x: secant
        // steps in log x reach a bracket in a few tanks, doublings where a slack is no number.
        double x = start;
        std::optional<SearchedTank> at = judgeAt(x);
        if (!at)
            return std::nullopt;
        double lo = 0, hi = 0, sLo = 0, sHi = 0;
        const auto file = [&](double v, double slack) {
            (slack >= 0 ? lo : hi) = v;
            (slack >= 0 ? sLo : sHi) = slack;
        };
        file(x, at->verdict.heavySlack);
        double xBefore = 0, sBefore = 0;
        for (int i = 0; i < kMaxDoublings && (lo == 0 || hi == 0 || hi > lo * (1 + kEdgeTolerance) || lo > hi * (1 + kEdgeTolerance)); ++i) {
            const double slack = at->verdict.heavySlack;
            double step = slack >= 0 ? std::log(2.0) : -std::log(2.0);
            if (std::isfinite(slack)) {
                // Aim a little past 0 on the side not yet seen, so that one step can close the bracket.
                const bool seenBoth = lo != 0 && hi != 0;
                const double aim = seenBoth ? 0 : (slack >= 0 ? -kAim : kAim);
                double slope = -1;  // the first guess: x in proportion to the ratio
                if (xBefore > 0 && std::isfinite(sBefore) && sBefore != slack && x != xBefore)
                    slope = (slack - sBefore) / (std::log(x) - std::log(xBefore));
                step = std::clamp((aim - slack) / slope, -kLargestStep, kLargestStep);
                if (!(step == step))
                    step = slack >= 0 ? std::log(2.0) : -std::log(2.0);
            }
            xBefore = x;
            sBefore = slack;
            x *= std::exp(step);
            if (lo != 0 && hi != 0 && !(x > std::min(lo, hi) && x < std::max(lo, hi)))
                break;  // the secant left the bracket: the root finder takes over
            at = judgeAt(x);
            if (!at)
                return kept;
            file(x, at->verdict.heavySlack);
        }
        if (lo != 0 && hi != 0 && !(hi > lo * (1 + kEdgeTolerance) || lo > hi * (1 + kEdgeTolerance)))
            return kept;
        if (lo == 0 || hi == 0)
            return kept;
        if (std::isfinite(sHi) && std::isfinite(sLo)) {
            RootInBracket(
                [&](double v) {
                    const std::optional<SearchedTank> s = judgeAt(v);
                    return s ? s->verdict.heavySlack : 0.0;  // out of budget: ends the root at once
                },
                lo, hi, sLo, sHi, kEdgeTolerance, kEdgeIterations);
            return kept;
        }
        // Where the slack is no number past the edge: halve the bracket on the verdict alone.
        while (hi - lo > kEdgeTolerance * hi) {
            const double mid = std::sqrt(lo * hi);
            const std::optional<SearchedTank> s = judgeAt(mid);
            if (!s)
                break;
            (s->verdict.heavySlack >= 0 ? lo : hi) = mid;
        }
        return kept;
    }

    // The best tank at k: on the heavy edge over Q (n fixed), or the best over Q of the heavy edge
    // over n.
    std::optional<SearchedTank> Slice(double k)
    {
        if (space_.nFixed > 0) {
            const double start = kEdges_.At(k, true).value_or(1.0);
            std::optional<SearchedTank> s = HeavyEdge(TankCandidate{space_.nFixed, k, start}, start, [](TankCandidate& c, double v) { c.q = v; });
            if (s)
                kEdges_.Add(k, s->tank.q);
            return s;
        }
        // A slice's first edges start from the last slice's at the same Q: k moves them little.
        if (!qEdges_.Empty())
            lastQEdges_ = qEdges_;
        qEdges_.Clear();
        const auto edge = [&](double q) {
            const double start = qEdges_.At(q, false).value_or(lastQEdges_.At(q, false).value_or(nStart_));
            std::optional<SearchedTank> s = HeavyEdge(TankCandidate{start, k, q}, start, [](TankCandidate& c, double v) { c.n = v; });
            if (s)
                qEdges_.Add(q, s->tank.n);
            return s;
        };
        const auto nothing = [](const SearchedTank&) {};
        if (qNear_)
            return Line(std::max(space_.qLow, *qNear_ / kNearSpan), std::min(space_.qHigh, *qNear_ * kNearSpan), kNearScan, edge, nothing);
        return Line(space_.qLow, space_.qHigh, space_.qScan, edge, nothing);
    }

    // The best of f over [lo, hi] (log-spaced scan of `points`, then polish), f(x) a tank on an edge.
    template <class F, class BeforePolish>
    std::optional<SearchedTank> Line(double lo, double hi, int points, F f, BeforePolish beforePolish)
    {
        std::vector<double> xs(points);
        std::vector<std::optional<SearchedTank>> ys(points);
        for (int i = 0; i < points; ++i) {
            xs[i] = lo * std::pow(hi / lo, static_cast<double>(i) / (points - 1));
            ys[i] = f(xs[i]);
        }
        const auto meets = [&](int i) { return ys[i] && ys[i]->verdict.Meets(); };
        std::optional<SearchedTank> best;
        for (int i = 0; i < points; ++i)
            if (Better(ys[i], best))
                best = ys[i];
        bool any = false;
        for (int i = 0; i < points; ++i)
            any = any || meets(i);
        if (!any) {
            // A band narrower than a step: climb the gap around the scan's nearest point.
            int top = -1;
            for (int i = 0; i < points; ++i)
                if (ys[i] && (top < 0 || EdgeSlack(ys[i]->verdict) > EdgeSlack(ys[top]->verdict)))
                    top = i;
            if (top < 0)
                return best;
            const double a = xs[std::max(top - 1, 0)];
            const double b = xs[std::min(top + 1, points - 1)];
            beforePolish(*ys[top]);
            std::optional<SearchedTank> climbed;
            MinimumInBracket(
                [&](double u) {
                    const std::optional<SearchedTank> s = f(std::exp(u));
                    if (Better(s, climbed))
                        climbed = s;
                    return s ? -EdgeSlack(s->verdict) : 0.0;
                },
                std::log(a), std::log(b), kBrentIterations);
            if (Better(climbed, best))
                best = climbed;
            if (!climbed || !climbed->verdict.Meets())
                return best;
            // Found a band: polish within it from the point found.
            return Polish(f, a, b, best);
        }
        // Local minima of the current among the points that meet, best first.
        std::vector<int> minima;
        for (int i = 0; i < points; ++i) {
            if (!meets(i))
                continue;
            const bool left = i == 0 || !meets(i - 1) || ys[i - 1]->verdict.objective >= ys[i]->verdict.objective;
            const bool right = i + 1 == points || !meets(i + 1) || ys[i + 1]->verdict.objective >= ys[i]->verdict.objective;
            if (left && right)
                minima.push_back(i);
        }
        std::sort(minima.begin(), minima.end(), [&](int a, int b) { return ys[a]->verdict.objective < ys[b]->verdict.objective; });
        if (minima.size() > kPolishedBands)
            minima.resize(kPolishedBands);
        for (int i : minima) {
            beforePolish(*ys[i]);
            double a = xs[std::max(i - 1, 0)];
            double b = xs[std::min(i + 1, points - 1)];
            // An edge next to the minimum: its root on the light slack bounds the bracket.
            if (i > 0 && !meets(i - 1))
                a = Edge(f, xs[i - 1], xs[i], ys[i - 1], *ys[i], best);
            if (i + 1 < points && !meets(i + 1))
                b = Edge(f, xs[i + 1], xs[i], ys[i + 1], *ys[i], best);
            best = Polish(f, a, b, best);
        }
        return best;
    }

    // Between an x that fails and one that meets: the root of the gap (the light family fails at a
    // band's edge on the heavy edge), on the side that meets.
    template <class F>
    double Edge(F f, double failing, double meeting, const std::optional<SearchedTank>& yFail, const SearchedTank& yMeet,
                std::optional<SearchedTank>& best)
    {
        const double gFail = yFail ? EdgeSlack(yFail->verdict) : -1.0;
        double kept = meeting;
        const auto gap = [&](double x) {
            const std::optional<SearchedTank> s = f(x);
            if (!s)
                return 0.0;
            if (Better(s, best))
                best = s;
            if (s->verdict.Meets() && std::fabs(x - failing) < std::fabs(kept - failing))
                kept = x;
            return EdgeSlack(s->verdict);
        };
        if (std::isfinite(gFail))
            RootInBracket(gap, std::min(failing, meeting), std::max(failing, meeting),
                          failing < meeting ? gFail : EdgeSlack(yMeet.verdict), failing < meeting ? EdgeSlack(yMeet.verdict) : gFail,
                          kEdgeTolerance, kBandEdgeIterations);
        return kept;
    }

    // Brent's minimum of the current over [a, b] on a log scale; tanks that miss count as far worse.
    template <class F>
    std::optional<SearchedTank> Polish(F f, double a, double b, std::optional<SearchedTank> best)
    {
        if (!(b > a))
            return best;
        const double worst = best && best->verdict.Meets() ? 10 * best->verdict.objective : 1e300;
        MinimumInBracket(
            [&](double u) {
                const std::optional<SearchedTank> s = f(std::exp(u));
                if (Better(s, best))
                    best = s;
                if (!s || !s->verdict.Meets())
                    return worst * (1 + (s ? -EdgeSlack(s->verdict) : 1.0));
                return s->verdict.objective;
            },
            std::log(a), std::log(b), kBrentIterations);
        return best;
    }
};

}  // namespace tank_search

template <class Judge>
TankSearchResult SearchTank(Judge& judge, const Requirements& r, const SearchSpace& space = {})
{
    return tank_search::Searcher<Judge>(judge, r, space).Run();
}
