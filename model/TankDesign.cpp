#include "model/TankDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "model/ExactTankJudge.h"
#include "model/FhaOperatingRange.h"
#include "model/ResponseModel.h"

namespace {

// The search's edges hold to its tolerance on the coarser scan; the operating range may still see
// the tank a hair past one: step back from it, each step 4 times the last, until the range meets.
constexpr double kFirstBackOff = 1e-6;
constexpr int kBackOffs = 10;
constexpr double kBackOffGrowth = 4;
// A relaxed requirement's freeing value to this share.
constexpr int kRelaxSteps = 7;
// A dead time or Coss relaxed at most by this factor.
constexpr double kLargestChargeRelief = 100;

std::string Text(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Khz(double hz)
{
    return Text("%.4g kHz", hz / 1e3);
}

bool HeavyMiss(MissKind kind, const OperatingRange& range, std::size_t corner)
{
    if (kind == MissKind::AboveFmax)
        return false;
    if (kind == MissKind::NoOperatingPoint)
        return range.corners[corner].operating.reach != Reach::AboveAtTop;
    return true;
}

// The tank moved by a share of its n (or of Q with n fixed), lighter or heavier.
TankCandidate Moved(const TankCandidate& t, double share, bool nFixed)
{
    TankCandidate m = t;
    (nFixed ? m.q : m.n) *= 1 + share;
    return m;
}

std::string HeavyText(const Requirements& r, const Binding& b)
{
    const std::string corner = b.corner >= 0 ? kCornerNames[b.corner] : "";
    switch (b.need) {
    case Need::Point:
        return "an operating point at " + corner;
    case Need::Fmin:
        return corner + " above fmin " + Khz(*r.fminHz);
    case Need::Fmax:
        return corner + " below fmax";
    case Need::Zvs:
        return "ZVS at " + corner;
    case Need::Headroom:
        return Text("the headroom of %.4g", 1 + r.margin) + " × M at vin_min";
    }
    return "";
}

std::string LightText(const Requirements& r)
{
    if (r.fmaxHz && *r.fmaxHz < kSweepEnd * *r.frHz)
        return "below fmax " + Khz(*r.fmaxHz);
    return "below g = 3 (" + Khz(kSweepEnd * *r.frHz) + ")";
}

struct Relaxation {
    std::string name;
    bool up;  // larger is looser
    double from, loosest;
    std::function<void(Requirements&, double)> set;
    std::function<std::string(double)> show;
};

std::vector<Relaxation> RelaxationsFor(const Requirements& r, const Binding& heavy)
{
    std::vector<Relaxation> out;
    const double top = kSweepEnd * *r.frHz;
    const double fmax = FmaxHz(r, *r.frHz);
    if (fmax < top)
        out.push_back({"fmax", true, fmax, top, [](Requirements& q, double v) { q.fmaxHz = v; }, Khz});
    if (heavy.need == Need::Zvs && r.deadTime && r.coss) {
        out.push_back({"a dead time", true, *r.deadTime, kLargestChargeRelief * *r.deadTime,
                       [](Requirements& q, double v) { q.deadTime = v; }, [](double v) { return Text("%.4g ns", v * 1e9); }});
        out.push_back({"Coss", false, *r.coss, *r.coss / kLargestChargeRelief,
                       [](Requirements& q, double v) { q.coss = v; }, [](double v) { return Text("%.4g pF", v * 1e12); }});
    }
    if (heavy.need == Need::Headroom && r.margin > 0)
        out.push_back({"margin", false, r.margin, 0, [](Requirements& q, double v) { q.margin = v; },
                       [](double v) { return Text("%.3g", v); }});
    if (heavy.need == Need::Fmin && r.fminHz)
        out.push_back({"fmin", false, *r.fminHz, 0, [](Requirements& q, double v) { q.fminHz = v; }, Khz});
    return out;
}

// Whether some tank meets the requirements on this judge.
template <class MakeJudge>
bool Feasible(const Requirements& r, SearchSpace space, MakeJudge makeJudge, int& evaluations, bool& spent)
{
    space.firstMeeting = true;
    // What is left of the one budget: the obstacle's searches share it with the search itself.
    space.budget = std::max(space.budget - evaluations, 0);
    auto judge = makeJudge(r);
    const TankSearchResult result = SearchTank(judge, r, space);
    evaluations += result.evaluations;
    spent = spent || result.budgetSpent;
    return result.best.has_value();
}

// The requirement that stops every tank and, one at a time, what value of each that could free it
// would: the loosest first, then bisection (on a log scale where the value stays positive).
template <class MakeJudge>
std::vector<std::string> Obstacles(const Requirements& r, const SearchSpace& space, const SearchedTank& closest, MakeJudge makeJudge,
                                   int& evaluations, bool& spent)
{
    const std::string what = "no tank keeps " + HeavyText(r, closest.verdict.heavy) + " " + LightText(r);
    std::vector<std::string> out;
    for (const Relaxation& relax : RelaxationsFor(r, closest.verdict.heavy)) {
        Requirements loose = r;
        relax.set(loose, relax.loosest);
        if (!Feasible(loose, space, makeJudge, evaluations, spent))
            continue;
        double tight = relax.from;
        double free = relax.loosest;
        const bool logScale = relax.loosest > 0;
        for (int i = 0; i < kRelaxSteps; ++i) {
            const double mid = logScale ? std::sqrt(tight * free) : (tight + free) / 2;
            Requirements q = r;
            relax.set(q, mid);
            (Feasible(q, space, makeJudge, evaluations, spent) ? free : tight) = mid;
        }
        out.push_back(what + ": " + relax.name + (relax.up ? " ≥ " : " ≤ ") + relax.show(free) + " would");
    }
    if (out.empty())
        out.push_back(what + ": no single requirement relaxed frees it");
    return out;
}

template <class MakeJudge>
TankDesign Search(const Requirements& r, const SearchSpace& space, MakeJudge makeJudge, bool exact)
{
    TankDesign design;
    auto judge = makeJudge(r);
    const TankSearchResult result = SearchTank(judge, r, space);
    design.evaluations = result.evaluations;
    design.budgetSpent = result.budgetSpent;
    if (!result.best) {
        design.obstacles = Obstacles(r, space, result.closest, makeJudge, design.evaluations, design.budgetSpent);
        return design;
    }
    TankCandidate found = result.best->tank;
    design.rmsObjectiveA = result.best->verdict.objective;
    design.kAtBound = result.kAtBound;
    design.qAtBound = result.qAtBound;
    OperatingRange range = OperatingRangeOf(r, ComponentsOf(r, found));
    // The exact design is the one the operating range itself passes.
    for (int i = 0; exact && !range.Meets() && i < kBackOffs; ++i) {
        const RangeMiss& miss = range.misses.front();
        const bool heavy = HeavyMiss(miss.kind, range, miss.corner.value_or(0));
        const double share = kFirstBackOff * std::pow(kBackOffGrowth, i);
        found = Moved(result.best->tank, heavy ? -share : share, space.nFixed > 0);
        range = OperatingRangeOf(r, ComponentsOf(r, found));
    }
    if (exact && !range.Meets()) {
        design.obstacles.push_back("the search's tank misses on the exact operating range");
        design.range = range;
        return design;
    }
    if (exact && range.corners[kNomFullCorner].stresses)
        design.rmsObjectiveA = range.corners[kNomFullCorner].stresses->iRmsA;
    design.candidate = found;
    design.tank = ComponentsOf(r, found);
    design.range = range;
    return design;
}

}  // namespace

SearchSpace SpaceFor(std::optional<double> nFixed)
{
    SearchSpace space;
    space.nFixed = nFixed.value_or(0);
    return space;
}

TankDesign ExactTankDesign(const Requirements& r, const SearchSpace& space)
{
    return Search(r, space, [](const Requirements& q) { return ExactTankJudge(q); }, true);
}

TankDesign FhaTankDesign(const Requirements& r, const SearchSpace& space)
{
    return Search(r, space, [](const Requirements& q) { return FhaEvaluator{q}; }, false);
}
