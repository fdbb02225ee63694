#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "model/ExactTankJudge.h"
#include "model/FhaOperatingRange.h"
#include "model/OperatingRange.h"
#include "model/ResponseModel.h"
#include "model/TankDesign.h"
#include "model/TankSearch.h"
#include "support/RangeFixture.h"
#include "support/TankIntegrator.h"

// The search against a plain dense search over n, k and Q on the same judge, and its exact tank
// against the operating range and the independent integrator.

namespace {

constexpr double kObjectiveShare = 0.002;  // within 0.2 % of the dense search's best

// The README's worked example: 337–400–410 V in, 12 V / 300 W out, 85 kHz, half bridge.
Requirements WorkedExample()
{
    Requirements r = range_fixture::Requirements337To410();
    r.frHz = 85e3;
    return r;
}

struct Box {
    double lo[3], hi[3];  // n, k, Q
};

// The best tank that meets them on a grid of `points`³ over the box, then again on boxes shrunk
// around the best so far: no edges, no roots, no structure of the problem assumed.
template <class Judge>
std::optional<SearchedTank> DenseBest(Judge& judge, Box box, int points, int zooms, bool fixedN)
{
    std::optional<SearchedTank> best;
    for (int zoom = 0; zoom <= zooms; ++zoom) {
        const int nPoints = fixedN ? 1 : points;
        for (int a = 0; a < nPoints; ++a)
            for (int b = 0; b < points; ++b)
                for (int c = 0; c < points; ++c) {
                    const auto at = [&](int axis, int i, int count) {
                        return count == 1 ? box.lo[axis] : box.lo[axis] * std::pow(box.hi[axis] / box.lo[axis], double(i) / (count - 1));
                    };
                    const TankCandidate t{at(0, a, nPoints), at(1, b, points), at(2, c, points)};
                    const CandidateVerdict v = judge(t);
                    if (v.Meets() && (!best || v.objective < best->verdict.objective))
                        best = SearchedTank{t, v};
                }
        if (!best)
            return best;
        // The next box: two steps of this grid on either side of the best, within the space.
        for (int axis = fixedN ? 1 : 0; axis < 3; ++axis) {
            const double step = std::pow(box.hi[axis] / box.lo[axis], 2.0 / (points - 1));
            const double x = axis == 0 ? best->tank.n : axis == 1 ? best->tank.k : best->tank.q;
            box.lo[axis] = axis == 1 ? std::max(x / step, 0.5) : x / step;
            box.hi[axis] = axis == 1 ? std::min(x * step, 50.0) : x * step;
        }
    }
    return best;
}

Box WideBox(const Requirements& r, double nFixed)
{
    const double nUnit = BaseVoltage(r.vinNom, r.bridge) / (r.vout + r.vf);
    if (nFixed > 0)
        return {{nFixed, 0.5, 0.02}, {nFixed, 50, 10}};
    return {{nUnit / 4, 0.5, 0.02}, {nUnit * 4, 50, 10}};
}

TEST(TankSearch, FhaSearchMeetsAndMatchesADenseSearch)
{
    const Requirements r = WorkedExample();
    for (double nFixed : {0.0, 15.0}) {
        FhaEvaluator judge{r};
        SearchSpace space;
        space.nFixed = nFixed;
        const TankSearchResult found = SearchTank(judge, r, space);
        ASSERT_TRUE(found.best) << "n " << nFixed;
        EXPECT_FALSE(found.budgetSpent);
        EXPECT_TRUE(judge(found.best->tank).Meets());
        if (nFixed > 0) {
            EXPECT_EQ(found.best->tank.n, nFixed);
        }
        const std::optional<SearchedTank> dense = DenseBest(judge, WideBox(r, nFixed), 24, 3, nFixed > 0);
        ASSERT_TRUE(dense);
        EXPECT_LE(found.best->verdict.objective, dense->verdict.objective * (1 + kObjectiveShare))
            << "n " << nFixed << ": dense n " << dense->tank.n << " k " << dense->tank.k << " Q " << dense->tank.q;
    }
}

// FHA's optimum for a narrow input range and no dead time runs into the largest k: the search
// says so.
TEST(TankSearch, FhaOptimumOnTheLargestKIsFlagged)
{
    const TankDesign design = FhaTankDesign(WorkedExample());
    ASSERT_TRUE(design.candidate);
    EXPECT_TRUE(design.kAtBound);
    EXPECT_NEAR(design.candidate->k, 50, 50 * 1e-3);
}

// The first-harmonic RMS input current against its definition, from the components themselves.
TEST(TankSearch, FhaObjectiveIsTheFirstHarmonicInputCurrent)
{
    const Requirements r = WorkedExample();
    const TankCandidate t{16, 6, 0.4};
    const FhaOperatingRange range = FhaOperatingRangeOf(r, t);
    ASSERT_TRUE(range.corners[kNomFullCorner].g);
    const TankComponents c = ComponentsOf(r, t);
    const double w = 2 * std::numbers::pi * *range.corners[kNomFullCorner].g * *r.frHz;
    const double rac = 8 * t.n * t.n * (r.vout * r.vout / r.pout) / (std::numbers::pi * std::numbers::pi);
    using Complex = std::complex<double>;
    const Complex lm(0, w * c.lm);
    const Complex zin = Complex(0, w * c.lr - 1 / (w * c.cr)) + lm * rac / (lm + rac);
    const double vb = r.vinNom / 2;
    EXPECT_NEAR(range.rmsObjectiveA, 4 / std::numbers::pi * vb / (std::numbers::sqrt2 * std::abs(zin)), 1e-12 * range.rmsObjectiveA);
    // And the corner's gain is the required one on FHA's curve.
    EXPECT_NEAR(CalcResponse(*range.corners[kNomFullCorner].g, t.k, t.q), range.corners[kNomFullCorner].m, 1e-9);
}

// The exact orbit at a corner's g, with the gain the corner requires, closes under the plain
// integration and delivers the load's charge.
void ExpectOrbitCarriesRequiredGain(const OperatingRange& range)
{
    using namespace tank_integrator;
    for (const RangeCorner& c : range.corners) {
        ASSERT_TRUE(c.operating.point) << c.name;
        const ExactPoint& p = *c.operating.point;
        EXPECT_NEAR(p.gain, c.mRequired, 1e-9 * c.mRequired) << c.name;
        const double tauH = kPi / p.g;
        const HalfPeriod run = Integrate({p.start.I, p.start.V, p.start.Im, 0}, tauH, {range.k, c.mRequired});
        const double size = std::max({1.0, std::fabs(p.start.I), std::fabs(p.start.V), std::fabs(p.start.Im), c.mRequired});
        constexpr double kAccuracy = 1e-8;
        EXPECT_NEAR(run.end[I], -p.start.I, kAccuracy * size) << c.name;
        EXPECT_NEAR(run.end[V], -p.start.V, kAccuracy * size) << c.name;
        EXPECT_NEAR(run.end[Im], -p.start.Im, kAccuracy * size) << c.name;
        EXPECT_NEAR(run.end[Charge] / tauH, 8 * c.q * c.mRequired / (kPi * kPi), kAccuracy * size) << c.name;
    }
}

struct ExactCase {
    const char* name;
    double nFixed;  // 0: searched
    double deadTime, coss;
};

class ExactTankSearch : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactTankSearch, MeetsOnTheOperatingRangeAndMatchesADenseSearch)
{
    const ExactCase& c = GetParam();
    Requirements r = WorkedExample();
    if (c.deadTime > 0) {
        r.deadTime = c.deadTime;
        r.coss = c.coss;
    }
    SearchSpace space;
    space.nFixed = c.nFixed;
    const TankDesign design = ExactTankDesign(r, space);
    ASSERT_TRUE(design.candidate);
    ASSERT_TRUE(design.range);
    EXPECT_TRUE(design.range->Meets());
    if (c.nFixed > 0) {
        EXPECT_EQ(design.candidate->n, c.nFixed);
    }
    ExpectOrbitCarriesRequiredGain(*design.range);
    ExactTankJudge judge(r);
    const std::optional<SearchedTank> dense = DenseBest(judge, WideBox(r, c.nFixed), c.nFixed > 0 ? 24 : 12, 3, c.nFixed > 0);
    ASSERT_TRUE(dense);
    EXPECT_LE(design.rmsObjectiveA, dense->verdict.objective * (1 + kObjectiveShare))
        << "dense n " << dense->tank.n << " k " << dense->tank.k << " Q " << dense->tank.q;
    // The exact design draws less current than FHA's, which meets FHA's own requirements.
    const TankDesign fha = FhaTankDesign(r, space);
    ASSERT_TRUE(fha.range);
    EXPECT_LT(design.rmsObjectiveA, fha.range->corners[kNomFullCorner].stresses->iRmsA);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactTankSearch,
                         ::testing::Values(ExactCase{"WorkedExample", 0, 0, 0},
                                           ExactCase{"DeadTimeAtFixedN", 30, 100e-9, 200e-12}),
                         [](const ::testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.name); });

// With a switching window too narrow for the input range no tank meets them; the obstacle names
// fmax, and the value it names does free a tank where a slightly smaller one does not.
TEST(TankSearch, NoTankNamesTheObstacleAndWhatFreesIt)
{
    Requirements r = WorkedExample();
    r.fminHz = 84e3;
    r.fmaxHz = 86e3;
    const TankDesign design = FhaTankDesign(r);
    EXPECT_FALSE(design.candidate);
    ASSERT_FALSE(design.obstacles.empty());
    const std::string& text = design.obstacles.front();
    EXPECT_EQ(text.rfind("no tank keeps ", 0), 0u) << text;
    const std::size_t at = text.find(": fmax ≥ ");
    ASSERT_NE(at, std::string::npos) << text;
    const double freeingKhz = std::stod(text.substr(at + std::string(": fmax ≥ ").size()));
    Requirements freed = r;
    freed.fmaxHz = freeingKhz * 1e3;
    EXPECT_TRUE(FhaTankDesign(freed).candidate) << text;
    Requirements tight = r;
    tight.fmaxHz = freeingKhz * 1e3 / 1.05;
    EXPECT_FALSE(FhaTankDesign(tight).candidate) << text;
}

}  // namespace

// Requirements no tank can meet over a wide search, on either judge: an input range of 10 to 1
// with a short dead time against a large Coss, and a switching window of 2 kHz. The search, the
// obstacle's searches with it, end within the budget, with the budget spent said.
TEST(TankSearch, AdversarialRequirementsEndWithinTheBudget)
{
    Requirements r = WorkedExample();
    r.vinMin = 100;
    r.vinMax = 1000;
    r.deadTime = 20e-9;
    r.coss = 1e-9;
    r.fminHz = 84e3;
    r.fmaxHz = 86e3;
    SearchSpace space;
    space.budget = 600;
    for (const auto design : {ExactTankDesign, FhaTankDesign}) {
        const TankDesign found = design(r, space);
        EXPECT_LE(found.evaluations, space.budget);
        EXPECT_FALSE(found.candidate);
        EXPECT_FALSE(found.obstacles.empty());
        if (found.evaluations == space.budget) {
            EXPECT_TRUE(found.budgetSpent);
        }
    }
}
