#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ExactZvsBoundary.h"
#include "support/TankIntegrator.h"

// The exact ZVS boundary against the switching current on either side of each of its points, and
// its orbits against the project's own integration of the tank's equations.

namespace {

using namespace tank_integrator;

constexpr double kRatios[] = {0.3, 1, 5, 12};
constexpr double kBeside = 1e-6;  // relative step in Q or g off a sign change

// A lighter load lags, a heavier one leads, and no load lighter still, down to far below any
// curve's, has stopped lagging: the line is where the current first stops lagging.
TEST(ExactZvsBoundary, CurrentLagsOnTheLightSideAndLeadsOnTheHeavy)
{
    for (const double k : kRatios) {
        const ExactZvsBoundary boundary = ExactZvsBoundaryOf(k);
        ASSERT_GE(boundary.points.size(), static_cast<std::size_t>(kExactZvsBoundaryPoints * 9 / 10)) << "k=" << k;
        // From far above any chart's scale near fr2 down towards (1, 1), as the first-harmonic line runs.
        EXPECT_GT(boundary.points.front().gain, 5) << "k=" << k;
        EXPECT_LT(boundary.points.back().gain, 1.1) << "k=" << k;
        double gBefore = LowerResonanceG(k);
        for (const ExactZvsPoint& p : boundary.points) {
            EXPECT_GT(p.g, gBefore) << "k=" << k;
            EXPECT_LT(p.g, 1) << "k=" << k;
            gBefore = p.g;
            const std::optional<ExactPoint> lighter = ExactGainAt(p.g, k, p.Q * (1 - kBeside));
            const std::optional<ExactPoint> heavier = ExactGainAt(p.g, k, p.Q * (1 + kBeside));
            ASSERT_TRUE(lighter && heavier) << "k=" << k << " g=" << p.g;
            EXPECT_LT(lighter->iSwitch, 0) << "k=" << k << " g=" << p.g << " Q=" << p.Q;
            EXPECT_GT(heavier->iSwitch, 0) << "k=" << k << " g=" << p.g << " Q=" << p.Q;
            // The gain between the two sides' gains: the exact M at the sign change.
            EXPECT_LE(p.gain, lighter->gain) << "k=" << k << " g=" << p.g;
            EXPECT_GE(p.gain, heavier->gain) << "k=" << k << " g=" << p.g;
            for (double Q = p.Q / 1.1; Q > 1e-3; Q /= 1.1) {
                const std::optional<ExactPoint> light = ExactGainAt(p.g, k, Q);
                EXPECT_TRUE(!light || light->iSwitch < 0) << "k=" << k << " g=" << p.g << " Q=" << Q;
            }
        }
    }
}

// The orbit at a boundary point, integrated on its own from a switching current of exactly 0,
// comes back to itself: the integration's orbit there switches at no current too.
TEST(ExactZvsBoundary, OrbitsAtTheBoundarySwitchAtNoCurrentUnderAnIndependentIntegration)
{
    constexpr double kAccuracy = 1e-8;
    for (const double k : kRatios) {
        const ExactZvsBoundary boundary = ExactZvsBoundaryOf(k);
        for (std::size_t i = 0; i < boundary.points.size(); i += 12) {
            const ExactZvsPoint& p = boundary.points[i];
            const std::optional<ExactPoint> point = ExactGainAt(p.g, k, p.Q);
            ASSERT_TRUE(point) << "k=" << k << " g=" << p.g;
            const ExactState& x = point->start;
            const double size = std::max({1.0, std::fabs(x.V), std::fabs(x.Im), point->gain});
            const double tauH = kPi / p.g;
            const HalfPeriod run = Integrate({0, x.V, x.Im, 0}, tauH, {k, point->gain});
            EXPECT_NEAR(run.end[I], 0, kAccuracy * size) << "k=" << k << " g=" << p.g;
            EXPECT_NEAR(run.end[V], -x.V, kAccuracy * size) << "k=" << k << " g=" << p.g;
            EXPECT_NEAR(run.end[Im], -x.Im, kAccuracy * size) << "k=" << k << " g=" << p.g;
            EXPECT_NEAR(run.end[Charge] / tauH, 8 * p.Q * point->gain / (kPi * kPi), kAccuracy * size)
                << "k=" << k << " g=" << p.g;
            EXPECT_DOUBLE_EQ(point->gain, p.gain);
        }
    }
}

// Each curve's own sign change: the current leads just below it and lags just above, and it lies
// where the curve meets the boundary, between the boundary's two points whose loads straddle the curve's.
TEST(ExactZvsBoundary, CurveEntersZvsWhereItMeetsTheBoundary)
{
    constexpr double k = 5;
    const ExactZvsBoundary boundary = ExactZvsBoundaryOf(k);
    for (const double Q : {0.1, 0.4, 1.0}) {
        const std::optional<ExactPoint> edge = ExactZvsEdgeOf(SweepExact(k, Q), k, Q);
        ASSERT_TRUE(edge) << "Q=" << Q;
        const std::optional<ExactPoint> below = ExactGainAt(edge->g * (1 - kBeside), k, Q);
        const std::optional<ExactPoint> above = ExactGainAt(edge->g * (1 + kBeside), k, Q);
        ASSERT_TRUE(below && above) << "Q=" << Q;
        EXPECT_GT(below->iSwitch, 0) << "Q=" << Q;
        EXPECT_LT(above->iSwitch, 0) << "Q=" << Q;
        const auto straddle = std::adjacent_find(boundary.points.begin(), boundary.points.end(),
                                                 [&](const ExactZvsPoint& a, const ExactZvsPoint& b) {
                                                     return a.Q <= Q && Q <= b.Q;
                                                 });
        ASSERT_NE(straddle, boundary.points.end()) << "Q=" << Q;
        EXPECT_GE(edge->g, straddle->g) << "Q=" << Q;
        EXPECT_LE(edge->g, std::next(straddle)->g) << "Q=" << Q;
    }
}

}  // namespace
