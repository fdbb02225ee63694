#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "support/TankIntegrator.h"

// Every orbit is checked against a second, plain integration of the tank's equations
// (support/TankIntegrator.h), which shares nothing with the closed forms but the equations.

namespace {

using namespace tank_integrator;

// The orbit's four equations as the integration sees them: x(τh) + x(0), and the output current
// over what the load draws at M.
std::array<double, 4> Mismatch(const std::array<double, 4>& p, double g, double k, double Q)
{
    const double tauH = kPi / g;
    const HalfPeriod run = Integrate({p[0], p[1], p[2], 0}, tauH, {k, p[3]});
    return {run.end[I] + p[0], run.end[V] + p[1], run.end[Im] + p[2], run.end[Charge] / tauH - 8 * Q * p[3] / (kPi * kPi)};
}

// How far the integration would move the gain: one Newton step on its own equations, with
// differences for the derivatives.
double GainCorrection(const ExactPoint& point, double k, double Q)
{
    const std::array<double, 4> p = {point.start.I, point.start.V, point.start.Im, point.gain};
    std::array<double, 4> r = Mismatch(p, point.g, k, Q);
    std::array<std::array<double, 4>, 4> J{};
    for (int j = 0; j < 4; ++j) {
        std::array<double, 4> q = p;
        const double step = 1e-6 * std::max(1.0, std::fabs(p[j]));
        q[j] += step;
        const std::array<double, 4> rq = Mismatch(q, point.g, k, Q);
        for (int i = 0; i < 4; ++i)
            J[i][j] = (rq[i] - r[i]) / step;
    }
    // J Δ = −r by elimination with partial pivoting.
    for (double& v : r)
        v = -v;
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int i = c + 1; i < 4; ++i)
            if (std::fabs(J[i][c]) > std::fabs(J[pivot][c]))
                pivot = i;
        std::swap(J[c], J[pivot]);
        std::swap(r[c], r[pivot]);
        for (int i = c + 1; i < 4; ++i) {
            const double f = J[i][c] / J[c][c];
            for (int j = c; j < 4; ++j)
                J[i][j] -= f * J[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int c = 3; c >= 0; --c) {
        for (int j = c + 1; j < 4; ++j)
            r[c] -= J[c][j] * r[j];
        r[c] /= J[c][c];
    }
    return r[3];
}

// A side's g where it was found.
std::optional<double> GOf(const ExactCrossing& c)
{
    return c.point ? std::optional<double>(c.point->g) : std::nullopt;
}

// The crossings as g values, as the first-harmonic answers give them.
GainCrossings GsOf(const ExactCrossings& c)
{
    return {c.reachable, GOf(c.below), GOf(c.above)};
}

using TableCase = std::tuple<double, double, double>;  // k, Q, g

class ExactGainTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ExactGainTable, OrbitHoldsUnderAnIndependentIntegration)
{
    const auto [k, Q, g] = GetParam();
    const std::optional<ExactPoint> point = ExactGainAt(g, k, Q);
    ASSERT_TRUE(point);
    const double tauH = kPi / g;
    const ExactState& x = point->start;
    const HalfPeriod run = Integrate({x.I, x.V, x.Im, 0}, tauH, {k, point->gain});
    const double size = std::max({1.0, std::fabs(x.I), std::fabs(x.V), std::fabs(x.Im), point->gain});
    constexpr double kAccuracy = 1e-9;
    EXPECT_NEAR(run.end[I], -x.I, kAccuracy * size);
    EXPECT_NEAR(run.end[V], -x.V, kAccuracy * size);
    EXPECT_NEAR(run.end[Im], -x.Im, kAccuracy * size);
    EXPECT_NEAR(run.end[Charge] / tauH, 8 * Q * point->gain / (kPi * kPi), kAccuracy * size);
    EXPECT_LE(std::fabs(GainCorrection(*point, k, Q)), kAccuracy * point->gain);
    EXPECT_EQ(point->states, run.states);
    EXPECT_EQ(point->iSwitch, x.I);
    EXPECT_NEAR(point->iRms, run.iRms, kAccuracy * point->iRms);
    // Sampled, the peaks can only fall short, and by little.
    EXPECT_LE(run.iPeak, point->iPeak * (1 + kAccuracy));
    EXPECT_GE(run.iPeak, point->iPeak * (1 - 1e-4));
    EXPECT_LE(run.vPeak, point->vPeak * (1 + kAccuracy));
    EXPECT_GE(run.vPeak, point->vPeak * (1 - 1e-4));
}

std::string CaseName(const ::testing::TestParamInfo<TableCase>& info)
{
    const auto [k, Q, g] = info.param;
    char name[96];
    std::snprintf(name, sizeof name, "k%g_Q%g_g%.10g", k, Q, g);
    std::string s = name;
    std::replace(s.begin(), s.end(), '.', '_');
    std::replace(s.begin(), s.end(), '-', 'm');
    return s;
}

INSTANTIATE_TEST_SUITE_P(Plane, ExactGainTable,
                         ::testing::Combine(::testing::Values(1.5, 3.0, 5.0, 12.0, 30.0),
                                            ::testing::Values(0.05, 0.2, 0.5, 1.0, 3.0),
                                            ::testing::Values(0.12, 0.3, 0.5, 0.7, 0.9, 1 - 1e-9, 1.0, 1 + 1e-9,
                                                              1.3, 2.0, 3.0)),
                         CaseName);

// Where the rectifier conducts through the whole half period at resonance the tank passes the
// bridge's voltage on exactly; under Q = π/(4k) it is off for a while and the gain rises above 1.
TEST(ExactGain, GainAtResonanceIsOneExactlyWhileTheRectifierConductsThroughout)
{
    for (double k : {1.5, 3.0, 5.0, 12.0, 30.0}) {
        const double edge = kPi / (4 * k);
        for (double share : {1.0 + 1e-9, 1.01, 2.0, 10.0}) {
            const std::optional<ExactPoint> point = ExactGainAt(1, k, share * edge);
            ASSERT_TRUE(point) << k << " " << share;
            EXPECT_NEAR(point->gain, 1, 1e-12) << "k=" << k << " Q=" << share << "·π/(4k)";
            EXPECT_EQ(point->states, "P") << "k=" << k << " Q=" << share << "·π/(4k)";
        }
        for (double share : {0.1, 0.5, 0.9}) {
            const std::optional<ExactPoint> point = ExactGainAt(1, k, share * edge);
            ASSERT_TRUE(point) << k << " " << share;
            EXPECT_GT(point->gain, 1) << "k=" << k << " Q=" << share << "·π/(4k)";
        }
    }
}

// At g = 1 the periodicity equations degenerate (half a resonant period fits the half period
// exactly); just beside it the gain must still follow its one-sided slope.
TEST(ExactGain, GainBesideResonanceFollowsItsSlope)
{
    for (double k : {1.5, 5.0, 30.0})
        for (double Q : {0.05, 0.5, 3.0}) {
            const double atOne = ExactGainAt(1, k, Q)->gain;
            for (double side : {-1.0, 1.0}) {
                constexpr double kAway = 1e-6;
                const double slope = (ExactGainAt(1 + side * kAway, k, Q)->gain - atOne) / kAway;
                for (double near : {1e-9, 1e-12, 1e-15}) {
                    const std::optional<ExactPoint> point = ExactGainAt(1 + side * near, k, Q);
                    ASSERT_TRUE(point);
                    EXPECT_NEAR(point->gain, atOne + slope * near, 1e-13)
                        << "k=" << k << " Q=" << Q << " g=1" << (side > 0 ? "+" : "-") << near;
                }
            }
        }
}

// One operating point for each sequence of states the accuracy table meets.
TEST(ExactGain, EverySequenceOfStatesTheTableMeets)
{
    struct Case {
        const char* states;
        double k, Q, g;
    };
    const Case cases[] = {
        {"P", 1.5, 1, 1},
        {"PO", 1.5, 0.5, 0.9},
        {"PON", 1.5, 0.5, 0.7},
        {"PONO", 1.5, 0.2, 0.12},
        {"PONOPO", 1.5, 0.5, 0.3},
        {"PN", 1.5, 3, 0.5},
        {"PNO", 1.5, 0.5, 0.12},
        {"PNONO", 30, 0.5, 0.12},
        {"PNPN", 5, 3, 0.3},
        {"PNPO", 5, 1, 0.12},
        {"PNPON", 1.5, 3, 0.3},
        {"PNPONO", 3, 1, 0.12},
        {"PNPNPNO", 5, 3, 0.12},
        {"PNPNPONO", 3, 3, 0.12},
        {"PNPNPONOPO", 1.5, 3, 0.12},
        {"NP", 1.5, 0.05, 3},
        {"NOP", 1.5, 0.05, 2},
        {"NPONOP", 1.5, 0.05, 0.3},
        {"NPNPONOPONOP", 1.5, 1, 0.12},
        {"OPO", 1.5, 0.05, 0.7},
        {"ONO", 1.5, 0.05, 0.5},
        {"ONOPONOPONO", 1.5, 0.05, 0.12},
    };
    for (const Case& c : cases) {
        const std::optional<ExactPoint> point = ExactGainAt(c.g, c.k, c.Q);
        ASSERT_TRUE(point) << c.states;
        EXPECT_EQ(point->states, c.states) << "k=" << c.k << " Q=" << c.Q << " g=" << c.g;
        const ExactState& x = point->start;
        EXPECT_EQ(Integrate({x.I, x.V, x.Im, 0}, kPi / c.g, {c.k, point->gain}).states, c.states);
    }
}

// Well above the first-harmonic zero-phase point the current lags at the switching instant. Below
// it the sign is checked at light load only: at heavier load the current at the edge is no longer
// the fundamental's, and the tank keeps ZVS far below the first-harmonic boundary.
TEST(ExactGain, SwitchingCurrentSignAgreesWithTheZeroPhasePointAwayFromIt)
{
    for (double k : {1.5, 3.0, 5.0, 12.0, 30.0})
        for (double Q : {0.05, 0.2, 0.5, 1.0, 3.0}) {
            const double zeroPhase = ZeroPhase(k, Q).g;
            for (double ratio : {1.2, 1.5, 2.0, 3.0}) {
                const double g = ratio * zeroPhase;
                if (g > kSweepEnd)
                    continue;
                EXPECT_LT(ExactGainAt(g, k, Q)->iSwitch, 0) << "k=" << k << " Q=" << Q << " g=" << g;
            }
            if (Q > 0.2 || k > 12)
                continue;
            for (double ratio : {0.7, 0.8, 0.9}) {
                const double g = ratio * zeroPhase;
                EXPECT_GT(ExactGainAt(g, k, Q)->iSwitch, 0) << "k=" << k << " Q=" << Q << " g=" << g;
            }
        }
}

// The curve's peak and where it meets a gain, against M sampled ten times as densely as the grid.
TEST(ExactGain, PeakAndCrossingsAgreeWithADenseScan)
{
    for (const auto& [k, Q] : {std::pair{5.0, 0.4}, {1.5, 0.05}, {12.0, 0.5}, {30.0, 0.05}, {3.0, 3.0}}) {
        const ExactCurve curve = SweepExact(k, Q);
        ASSERT_EQ(curve.samples.size(), SweepResponse(k, Q).samples.size());
        ASSERT_TRUE(curve.peak);
        const GainPoint peak = *curve.peak;
        constexpr double kFine = kSweepStep / 10;
        double best = 0;
        double bestG = 0;
        for (double g = peak.g - 20 * kFine; g <= peak.g + 20 * kFine; g += kFine) {
            const double gain = ExactGainAt(g, k, Q)->gain;
            if (gain > best) {
                best = gain;
                bestG = g;
            }
        }
        EXPECT_GE(peak.gain, best * (1 - 1e-12)) << "k=" << k << " Q=" << Q;
        EXPECT_NEAR(peak.g, bestG, kFine) << "k=" << k << " Q=" << Q;
        EXPECT_NEAR(ExactGainAt(peak.g, k, Q)->gain, peak.gain, 1e-12 * peak.gain);
        // A maximum however closely looked at, also where it is a corner between two sequences.
        for (double away : {-1e-6, -1e-9, -1e-11, 1e-11, 1e-9, 1e-6})
            EXPECT_LE(ExactGainAt(peak.g * (1 + away), k, Q)->gain, peak.gain * (1 + 1e-14))
                << "k=" << k << " Q=" << Q << " g=peak·(1 + " << away << ")";
        for (const ExactSample& s : curve.samples) {
            ASSERT_TRUE(s.point) << "k=" << k << " Q=" << Q << " g=" << s.g;
            EXPECT_LE(s.point->gain, peak.gain) << "k=" << k << " Q=" << Q << " g=" << s.g;
        }

        for (double share : {0.999, 0.9, 0.5}) {
            const double G = share * peak.gain;
            const GainCrossings at = GsOf(ExactCrossingsOf(curve, k, Q, G));
            ASSERT_TRUE(at.reachable);
            // Each crossing is where M = G, and the curve stays above G between the two.
            std::vector<double> crossings;
            for (const std::optional<double>& g : {at.belowPeakG, at.abovePeakG}) {
                if (!g)
                    continue;
                EXPECT_NEAR(ExactGainAt(*g, k, Q)->gain, G, 1e-9 * G) << "k=" << k << " Q=" << Q << " G=" << G;
                crossings.push_back(*g);
            }
            const double from = at.belowPeakG.value_or(kSweepStart);
            const double to = at.abovePeakG.value_or(kSweepEnd);
            EXPECT_LT(from, peak.g);
            EXPECT_GT(to, peak.g);
            for (double g = from + kFine / 2; g < to; g += kFine)
                ASSERT_GE(ExactGainAt(g, k, Q)->gain, G) << "k=" << k << " Q=" << Q << " G=" << G << " g=" << g;
            // Where a side has no crossing the curve stays above G to the grid's end.
            if (!at.belowPeakG) {
                EXPECT_GE(curve.samples.front().point->gain, G);
            }
            if (!at.abovePeakG) {
                EXPECT_GE(curve.samples.back().point->gain, G);
            }
        }
        const GainCrossings above = GsOf(ExactCrossingsOf(curve, k, Q, peak.gain * 1.001));
        EXPECT_FALSE(above.reachable);
        EXPECT_FALSE(above.belowPeakG || above.abovePeakG);
    }
}

// At light load the peak at fr2 is sharp: at k 0.2, Q 0.001 the gain climbs from 3,000 to 4,342
// within 1e-5 of g, and the orbits there are not reached by continuation from the grid's samples.
// The polished peak is still the highest steady state that a dense scan, each point solved on its
// own, finds around it.
TEST(ExactGain, SharpLightLoadPeakIsTheHighestOfADenseScan)
{
    for (const auto& [k, Q] : {std::pair{0.2, 0.001}, {0.5, 0.001}, {1.0, 0.001}, {0.5, 0.01}}) {
        const ExactCurve curve = SweepExact(k, Q);
        ASSERT_EQ(curve.peakOutcome, PeakOutcome::Polished) << "k=" << k << " Q=" << Q;
        const GainPoint peak = *curve.peak;
        double best = 0;
        for (double g = peak.g - 2e-5; g <= peak.g + 2e-5; g += 2.5e-7)
            if (const std::optional<ExactPoint> p = ExactGainAt(g, k, Q))
                best = std::max(best, p->gain);
        // So sharp a peak's orbit holds its gain to a few parts in 1e12, whichever start it is
        // solved from; the fault this guards against was 18 % low.
        EXPECT_GE(peak.gain, best * (1 - 1e-10)) << "k=" << k << " Q=" << Q;
        const std::optional<ExactPoint> top = ExactGainAt(peak.g, k, Q);
        ASSERT_TRUE(top) << "k=" << k << " Q=" << Q;
        EXPECT_NEAR(top->gain, peak.gain, 1e-9 * peak.gain) << "k=" << k << " Q=" << Q;
        // And the peak's orbit is one the independent integration agrees with.
        EXPECT_LE(std::fabs(GainCorrection(*top, k, Q)), 1e-9 * peak.gain) << "k=" << k << " Q=" << Q;
    }
}

TEST(ExactGain, RefusesWhatHasNoSteadyState)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [g, k, Q] : {std::tuple{1.0, 5.0, 0.0}, {1.0, 5.0, -0.4}, {1.0, 0.0, 0.4}, {0.0, 5.0, 0.4},
                                  {-1.0, 5.0, 0.4}, {nan, 5.0, 0.4}, {1.0, inf, 0.4}, {1.0, 5.0, nan}})
        EXPECT_FALSE(ExactGainAt(g, k, Q)) << g << " " << k << " " << Q;
    const ExactCurve noLoad = SweepExact(5, 0);
    EXPECT_EQ(noLoad.samples.size(), SweepResponse(5, 0).samples.size());
    EXPECT_FALSE(noLoad.peak);
    for (const ExactSample& s : noLoad.samples)
        EXPECT_FALSE(s.point);
    EXPECT_FALSE(ExactCrossingsOf(noLoad, 5, 0, 1).reachable);
}

}  // namespace
