#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <tuple>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "support/TankIntegrator.h"

// The exact answers at the edges of what they cover: the work one answer may take, a verdict inside
// the solver's own tolerance, a peak or a crossing next to a grid point without an orbit.

namespace {

using namespace tank_integrator;

// However hard the input, one answer stops at its budget, and g outside the answers' range costs
// nothing at all.
TEST(ExactBounds, EveryAnswerEndsWithinItsBudget)
{
    for (const double g : {1e-4, 1e-5, 8e-6, 0.0999, 30.001, 1e3}) {
        ExactWork work;
        EXPECT_FALSE(ExactGainAt(g, 5, 0.4, &work)) << g;
        EXPECT_EQ(work.evaluations, 0) << g;
        EXPECT_EQ(work.intervals, 0) << g;
    }
    for (const auto& [g, k, Q] : {std::tuple{0.1, 5.0, 0.4}, {0.1, 0.2, 0.001}, {0.1, 1e12, 0.4}, {0.3, 1e12, 0.4},
                                  {0.1, 1e-12, 0.4}, {0.1, 5.0, 1e-9}, {0.1, 5.0, 1e9}, {30.0, 1e12, 1e-9},
                                  {0.1, 1e12, 1e9}, {0.4082, 5.0, 1e-9}}) {
        ExactWork work;
        ExactGainAt(g, k, Q, &work);
        EXPECT_LE(work.evaluations, kExactEvaluationBudget) << "g=" << g << " k=" << k << " Q=" << Q;
        EXPECT_LE(work.intervals, kExactIntervalBudget) << "g=" << g << " k=" << k << " Q=" << Q;
    }
}

// A switching current the orbit's own tolerance cannot tell from 0 has no ZVS verdict; elsewhere
// the verdict is the current's sign.
TEST(ExactBounds, SwitchingCurrentInsideTheToleranceIsUndecided)
{
    const std::optional<ExactPoint> tiny = ExactGainAt(0.3, 1e12, 0.4);
    ASSERT_TRUE(tiny);
    EXPECT_LT(std::fabs(tiny->iSwitch), 1e-11);
    EXPECT_EQ(tiny->zvs, Zvs::Undecided);
    // Below the zero-phase point at light load the current leads.
    const double leading = 0.7 * ZeroPhase(1.5, 0.05).g;
    for (const auto& [g, k, Q, zvs] : {std::tuple{2.0, 5.0, 0.4, Zvs::Yes}, {0.7, 5.0, 0.4, Zvs::Yes},
                                       {leading, 1.5, 0.05, Zvs::No}, {3.0, 30.0, 3.0, Zvs::Yes}}) {
        const std::optional<ExactPoint> point = ExactGainAt(g, k, Q);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->zvs, point->iSwitch < 0 ? Zvs::Yes : Zvs::No) << "g=" << g << " k=" << k << " Q=" << Q;
        EXPECT_EQ(point->zvs, zvs) << "g=" << g << " k=" << k << " Q=" << Q;
    }
}

// The peak is the highest sample's, polished between two neighbours that both have orbits; beside
// a sample without one the maximum may lie in the gap, and the curve says so instead of a number.
TEST(ExactBounds, PeakIsNeverTakenBesideAGap)
{
    const ExactCurve atNoLoad = SweepExact(5, 1e-9);
    ASSERT_TRUE(atNoLoad.peakIndex);
    EXPECT_EQ(atNoLoad.peakOutcome, PeakOutcome::BesideGap);
    EXPECT_FALSE(atNoLoad.peak);
    EXPECT_FALSE(ExactCrossingsOf(atNoLoad, 5, 1e-9, 1).reachable);
    for (const auto& [k, Q] : {std::pair{5.0, 0.4}, {0.2, 0.001}, {1000.0, 100.0}, {5.0, 1e-9}}) {
        const ExactCurve curve = SweepExact(k, Q);
        ASSERT_TRUE(curve.peakIndex) << "k=" << k << " Q=" << Q;
        const std::size_t top = *curve.peakIndex;
        for (const ExactSample& s : curve.samples) {
            if (s.point) {
                EXPECT_LE(s.point->gain, curve.samples[top].point->gain) << "k=" << k << " Q=" << Q;
            }
        }
        if (!curve.peak)
            continue;
        ASSERT_EQ(curve.peakOutcome, PeakOutcome::Polished) << "k=" << k << " Q=" << Q;
        EXPECT_TRUE(curve.samples[top - 1].point && curve.samples[top + 1].point) << "k=" << k << " Q=" << Q;
        EXPECT_GE(curve.peak->gain, curve.samples[top].point->gain);
        EXPECT_GT(curve.peak->g, curve.samples[top - 1].g);
        EXPECT_LT(curve.peak->g, curve.samples[top + 1].g);
    }
}

// Each side says what it found: the point where M = G (an orbit under the independent integration),
// a gap on the way, or a curve that stays above G to the grid's end.
TEST(ExactBounds, CrossingsKeepThePointOrSayWhyThereIsNone)
{
    constexpr double k = 5;
    constexpr double Q = 0.4;
    const ExactCurve curve = SweepExact(k, Q);
    ASSERT_TRUE(curve.peak && curve.peakIndex);
    const std::size_t top = *curve.peakIndex;

    constexpr double G = 1.2;
    const ExactCrossings both = ExactCrossingsOf(curve, k, Q, G);
    ASSERT_TRUE(both.reachable);
    for (const ExactCrossing* side : {&both.below, &both.above}) {
        ASSERT_EQ(side->outcome, CrossingOutcome::Found);
        ASSERT_TRUE(side->point);
        const ExactPoint& p = *side->point;
        EXPECT_NEAR(p.gain, G, 1e-12 * G);
        const HalfPeriod run = Integrate({p.start.I, p.start.V, p.start.Im, 0}, kPi / p.g, {k, p.gain});
        EXPECT_NEAR(run.end[I], -p.start.I, 1e-9);
        EXPECT_NEAR(run.end[Charge] / (kPi / p.g), 8 * Q * p.gain / (kPi * kPi), 1e-9);
        EXPECT_EQ(run.states, p.states);
        EXPECT_EQ(p.zvs, p.iSwitch < 0 ? Zvs::Yes : Zvs::No);
    }
    EXPECT_LT(both.below.point->g, curve.peak->g);
    EXPECT_GT(both.above.point->g, curve.peak->g);

    // Below every sample on the low side: the curve never comes down to G there.
    double lowest = curve.peak->gain;
    for (std::size_t i = 0; i <= top; ++i)
        lowest = std::min(lowest, curve.samples[i].point->gain);
    const ExactCrossings stays = ExactCrossingsOf(curve, k, Q, lowest / 2);
    EXPECT_EQ(stays.below.outcome, CrossingOutcome::NotOnGrid);
    EXPECT_FALSE(stays.below.point);

    // A sample without an orbit between the peak and the crossing: nothing can be said of that side.
    ExactCurve gapped = curve;
    const double gBelow = both.below.point->g;
    std::size_t inside = top;
    while (inside > 0 && gapped.samples[inside - 1].g > gBelow)
        --inside;
    ASSERT_LT(inside, top);
    gapped.samples[inside].point.reset();
    const ExactCrossings broken = ExactCrossingsOf(gapped, k, Q, G);
    EXPECT_EQ(broken.below.outcome, CrossingOutcome::Gap);
    EXPECT_FALSE(broken.below.point);
    EXPECT_EQ(broken.above.outcome, CrossingOutcome::Found);
}

// Where a conduction interval shrinks to nothing the sequence of states changes (PONO to ONO here),
// and the orbit goes on through the change: every g across it, however closely looked at, has one.
TEST(ExactBounds, OrbitsGoOnThroughAChangeOfStates)
{
    constexpr double k = 2.1465;
    constexpr double Q = 0.013114044189453125;
    constexpr double kChange = 0.324;
    for (int step = -300; step <= 300; ++step) {
        const double g = kChange + step * 1e-11;
        const std::optional<ExactPoint> point = ExactGainAt(g, k, Q);
        ASSERT_TRUE(point) << "g=0.324 + " << step << "e-11";
        EXPECT_TRUE(point->states == "PONO" || point->states == "ONO") << point->states;
        EXPECT_NEAR(point->gain, 0.69938285, 1e-8);
        if (step % 100 == 0) {
            const ExactState& x = point->start;
            const HalfPeriod run = Integrate({x.I, x.V, x.Im, 0}, kPi / g, {k, point->gain});
            EXPECT_NEAR(run.end[I], -x.I, 1e-9);
            EXPECT_NEAR(run.end[V], -x.V, 1e-9);
            EXPECT_NEAR(run.end[Charge] / (kPi / g), 8 * Q * point->gain / (kPi * kPi), 1e-9);
        }
    }
}

// The manual's claim: every grid point of every curve over k 0.2 to 1000 and Q 0.001 to 100 has an
// orbit. Corners and a few points between, with the curve whose grid point sat on a change of states.
TEST(ExactBounds, EveryGridPointOfTheDocumentedDomainHasAnOrbit)
{
    std::vector<std::pair<double, double>> curves{{2.1465, 0.013114044189453125}};
    for (const double k : {0.2, 1.0, 5.0, 30.0, 1000.0})
        for (const double Q : {0.001, 0.01, 0.1, 1.0, 10.0, 100.0})
            curves.push_back({k, Q});
    for (const auto& [k, Q] : curves) {
        const ExactCurve curve = SweepExact(k, Q);
        int gaps = 0;
        for (const ExactSample& s : curve.samples)
            gaps += s.point ? 0 : 1;
        EXPECT_EQ(gaps, 0) << "k=" << k << " Q=" << Q;
        EXPECT_TRUE(curve.peak) << "k=" << k << " Q=" << Q;
    }
}

}  // namespace
