#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <optional>

#include "model/DesignAnswers.h"
#include "model/ResponseModel.h"

// Every answer is checked on h itself (the chart's CalcResponse) or on the
// tank's circuit, never on the solver's own equations.

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// "Exactly here" at double precision: the defining equation changes sign
// within this relative distance of the answer (a few hundred ulps).
constexpr double kWindow = 1e-13;

// dh/dg has the sign of −(l·dl/dg + m·dm/dg), with h = 1/sqrt(l² + m²).
double GainSlopeSign(double g, double k, double Q)
{
    const double l = 1 + (1 - 1 / (g * g)) / k;
    const double m = Q * (g - 1 / g);
    return -(l * 2 / (k * g * g * g) + m * Q * (1 + 1 / (g * g)));
}

// The tank's input impedance over sqrt(Lr/Cr): j(g − 1/g) in series with
// jkg parallel to 1/Q.
double InputReactance(double g, double k, double Q)
{
    const std::complex<double> series(0, g - 1 / g);
    const std::complex<double> magnetising(0, k * g);
    const std::complex<double> load(1 / Q, 0);
    return (series + magnetising * load / (magnetising + load)).imag();
}

template <class F>
void ExpectSignChangeAt(F f, double g, const char* what)
{
    const double before = f(g * (1 - kWindow));
    const double after = f(g * (1 + kWindow));
    EXPECT_TRUE(before * after <= 0) << what << " at g=" << g << ": " << before << " then " << after;
}

void ExpectGain(double g, double k, double Q, double G, const char* which)
{
    EXPECT_NEAR(CalcResponse(g, k, Q), G, 1e-12 * G) << which << " g=" << g;
}

struct SolverCase {
    const char* name;
    double k, Q;
    double G;             // the gain asked for
    bool gOfPeak;         // G is a multiple of the exact peak's gain
    bool reachable;
    bool above;           // a frequency above the peak exists
    std::optional<bool> zvs;
    double peakGain, peakG;  // NaN: not checked
    double tolerance;     // on peakGain and peakG
};

TEST(DesignAnswers, SolverAnswersHoldOnTheCurveItself)
{
    const SolverCase cases[] = {
        {"defaults", 5, 0.4, 1.2, false, true, true, true, 1.38753684321, 0.49278771554, 5e-12},
        // Infineon, ICE2HS01G application note (2011-07-06), 2.2.6 "Resonant network": m = Lp/Lr = 13
        // (k = 12) and Q = 0.267 reach the required peak gain 1.28 at Fmin = 0.35; Mmax = 1.19.
        {"published: Infineon ICE2HS01G", 12, 0.267, 1.19, false, true, true, true, 1.28, 0.35, 5e-3},
        {"large k", 1e4, 0.4, 1 - 1e-7, true, true, true, true, kNan, kNan, 0},
        {"small Q", 5, 0.01, 30, false, true, true, true, kNan, kNan, 0},
        {"just below the peak", 5, 0.4, 1 - 1e-9, true, true, true, false, kNan, kNan, 0},
        {"tangency", 5, 0.4, 1, true, true, true, false, kNan, kNan, 0},
        {"unreachable", 5, 0.4, 1.5, false, false, false, std::nullopt, kNan, kNan, 0},
        {"G below 1", 5, 0.4, 0.9, false, true, true, true, kNan, kNan, 0},
        {"G below the no-load gain", 5, 0.4, 0.8, false, true, true, true, kNan, kNan, 0},
        {"negative Q", 5, -0.4, 1.2, false, true, true, true, 1.38753684321, 0.49278771554, 5e-12},
    };
    for (const SolverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double Q = std::fabs(c.Q);
        const std::optional<GainPoint> peak = ExactPeak(c.k, c.Q);
        ASSERT_TRUE(peak);
        const double fr2 = LowerResonanceG(c.k);
        // CalcResponse rounds each step in double; near fr2 its l cancels.
        EXPECT_NEAR(peak->gain, CalcResponse(peak->g, c.k, Q), 1e-13 * peak->gain);
        EXPECT_TRUE(peak->g > fr2 && peak->g < 1) << peak->g;
        ExpectSignChangeAt([&](double g) { return GainSlopeSign(g, c.k, Q); }, peak->g, "dh/dg");
        if (!std::isnan(c.peakGain)) {
            EXPECT_NEAR(peak->gain, c.peakGain, c.tolerance);
            EXPECT_NEAR(peak->g, c.peakG, c.tolerance);
        }
        // fr2: Lr + Lm resonate with Cr, the reactance of the unloaded tank vanishes.
        EXPECT_NEAR(fr2 - 1 / fr2 + c.k * fr2, 0, 1e-15 * (1 / fr2 + c.k * fr2));

        const GainPoint zero = ZeroPhase(c.k, c.Q);
        ExpectSignChangeAt([&](double g) { return InputReactance(g, c.k, Q); }, zero.g, "Im(Zin)");
        EXPECT_GT(zero.g, peak->g);
        EXPECT_LT(InputReactance(zero.g * 0.99, c.k, Q), 0) << "capacitive below";

        const double G = c.gOfPeak ? c.G * peak->gain : c.G;
        const GainCrossings crossings = CrossingsOf(c.k, c.Q, G);
        EXPECT_EQ(crossings.reachable, c.reachable);
        EXPECT_EQ(crossings.belowPeakG.has_value(), c.reachable);
        EXPECT_EQ(crossings.abovePeakG.has_value(), c.above);
        if (crossings.belowPeakG) {
            ExpectGain(*crossings.belowPeakG, c.k, Q, G, "below");
            EXPECT_LE(*crossings.belowPeakG, peak->g);
        }
        if (crossings.abovePeakG) {
            ExpectGain(*crossings.abovePeakG, c.k, Q, G, "above");
            EXPECT_GE(*crossings.abovePeakG, peak->g);
            if (c.zvs) {
                EXPECT_EQ(*crossings.abovePeakG >= zero.g, *c.zvs) << "ZVS";
            }
        }
    }
    EXPECT_EQ(LowerResonanceG(5), 1 / std::sqrt(6.0));
    EXPECT_NEAR(LowerResonanceG(5), 0.40824829046, 5e-12);
    const GainPoint zero = ZeroPhase(5, 0.4);
    EXPECT_NEAR(zero.g, 0.55589297025, 5e-12);
    EXPECT_NEAR(zero.gain, 1.34499702393, 5e-12);
}

TEST(DesignAnswers, TangencyGivesThePeakTwiceAndJustBelowItTwoCloseFrequencies)
{
    const GainPoint peak = *ExactPeak(5, 0.4);
    const GainCrossings touching = CrossingsOf(5, 0.4, peak.gain);
    EXPECT_EQ(touching.belowPeakG, peak.g);
    EXPECT_EQ(touching.abovePeakG, peak.g);
    const GainCrossings close = CrossingsOf(5, 0.4, peak.gain * (1 - 1e-9));
    EXPECT_LT(*close.abovePeakG - *close.belowPeakG, 1e-3);
    EXPECT_GT(*close.abovePeakG - *close.belowPeakG, 0);
}

// Without load the gain is unbounded at fr2; above it, it only nears k/(k+1).
TEST(DesignAnswers, NoLoad)
{
    EXPECT_FALSE(ExactPeak(5, 0));
    const GainPoint zero = ZeroPhase(5, 0);
    EXPECT_DOUBLE_EQ(zero.g, LowerResonanceG(5));
    EXPECT_EQ(zero.gain, std::numeric_limits<double>::infinity());
    EXPECT_NEAR(NoLoadGain(5), 5.0 / 6.0, 1e-16);
    EXPECT_NEAR(CalcResponse(1e8, 5, 0), NoLoadGain(5), 1e-15);

    const GainCrossings high = CrossingsOf(5, 0, 2);
    ASSERT_TRUE(high.belowPeakG && high.abovePeakG);
    ExpectGain(*high.belowPeakG, 5, 0, 2, "below");
    ExpectGain(*high.abovePeakG, 5, 0, 2, "above");
    const GainCrossings low = CrossingsOf(5, 0, 0.8);
    ASSERT_TRUE(low.belowPeakG);
    ExpectGain(*low.belowPeakG, 5, 0, 0.8, "below");
    EXPECT_FALSE(low.abovePeakG) << "below the no-load gain";
}

// The largest Q for G, by either criterion, gives back G as the peak or as the
// zero-phase gain; ZVS asks for the smaller Q. Every curve passes 1 at g = 1.
TEST(DesignAnswers, LargestQRoundTrips)
{
    for (const double k : {0.5, 5.0, 12.0, 100.0, 1e4}) {
        for (const double G : {1.001, 1.05, 1.2, 2.0, 10.0}) {
            SCOPED_TRACE(testing::Message() << "k=" << k << " G=" << G);
            const double byPeak = LargestQByPeak(k, G);
            const double byZeroPhase = LargestQByZeroPhase(k, G);
            EXPECT_NEAR(ExactPeak(k, byPeak)->gain, G, 1e-12 * G);
            EXPECT_NEAR(ZeroPhase(k, byZeroPhase).gain, G, 1e-12 * G);
            EXPECT_LT(byZeroPhase, byPeak);
            EXPECT_FALSE(CrossingsOf(k, byPeak * (1 + 1e-6), G).reachable);
            EXPECT_TRUE(CrossingsOf(k, byPeak * (1 - 1e-6), G).reachable);
        }
    }
    // A tank worked by hand: k = 6, G = 1.15.
    EXPECT_NEAR(LargestQByPeak(6, 1.15), 0.48449, 5e-6);
    EXPECT_NEAR(LargestQByZeroPhase(6, 1.15), 0.46060, 5e-6);
    EXPECT_EQ(LargestQByPeak(5, 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LargestQByZeroPhase(5, 0.9), std::numeric_limits<double>::infinity());
}

// A reference wider and more precise than the solver's own type: the
// textbook formulas, evaluated at the reported doubles.
#if defined(__SIZEOF_FLOAT128__)
using Quad = __float128;
#else
using Quad = long double;
#endif

constexpr Quad kUlps = 4 * Quad(std::numeric_limits<double>::epsilon());

// 1/h² at g, with x − 1 exact so that l = 1 + (x − 1)/(kx) keeps its digits.
Quad InverseGainSquared(Quad g, double k, double Q)
{
    const Quad x = g * g;
    const Quad l = 1 + (x - 1) / (k * x);
    return l * l + Quad(Q) * Q * (x - 1) * (x - 1) / x;
}

// The sign of d(1/h²)/dx, times kx².
Quad PeakSlope(Quad g, double k, double Q)
{
    const Quad x = g * g;
    return 2 * (1 + (x - 1) / (k * x)) + Quad(Q) * Q * k * (x - 1) * (x + 1);
}

// Im(Zin) over sqrt(Lr/Cr): j(g − 1/g) in series with jkg parallel to 1/Q.
Quad Reactance(Quad g, double k, double Q)
{
    return g - 1 / g + k * g / (1 + Quad(Q) * Q * k * k * g * g);
}

// f vanishes or changes sign within a few ulps of g: between g and a
// neighbour, so that two roots closer than that still count.
template <class F>
bool RootNear(F f, double g)
{
    const Quad values[] = {f(g * (1 - kUlps)), f(Quad(g)), f(g * (1 + kUlps))};
    for (int i = 0; i < 2; ++i) {
        if (!(values[i] > 0 && values[i + 1] > 0) && !(values[i] < 0 && values[i + 1] < 0))
            return true;
    }
    return false;
}

// A gain's residual h(g)²/G² − 1 vanishes near g, or is as small as the
// roundings of a double leave it where the curve is flat.
template <class F>
bool GainNear(F residual, double g)
{
    return RootNear(residual, g) || std::fabs(static_cast<double>(residual(Quad(g)))) <= 16 * std::numeric_limits<double>::epsilon();
}

// 1/h² at the peak, by bisection on its slope in x: for peaks that 113 bits
// tell apart from fr2 and from g = 1.
Quad PeakInverseGainSquared(double k, double Q)
{
    Quad lo = 1 / (1 + Quad(k));
    Quad hi = 1;
    for (int i = 0; i < 400; ++i) {
        const Quad x = (lo + hi) / 2;
        (2 * (1 + (x - 1) / (k * x)) + Quad(Q) * Q * k * (x - 1) * (x + 1) < 0 ? lo : hi) = x;
    }
    const Quad x = (lo + hi) / 2;
    const Quad l = 1 + (x - 1) / (k * x);
    return l * l + Quad(Q) * Q * (x - 1) * (x - 1) / x;
}

struct ExtremeCase {
    const char* name;
    double k, Q, G;
    bool reachable;
    bool above;
    double peakGain;  // at light load sqrt(1 + k)/(Qk), to O(Q²k²); NaN: by bisection
    // The peak is narrower than a double's step in g: h at a double g cannot
    // show a gain near it, and light load gives the largest Q too, (1 + k)/(kG)².
    bool narrow;
};

// Inputs far outside a designer's range: every answer a double, and each
// holds on the textbook curve.
TEST(DesignAnswers, ExtremeInputsHoldOnAWiderReference)
{
    constexpr double kBisect = kNan;
    const ExtremeCase cases[] = {
        {"G far below the curve", 5, 0.4, 1e-300, true, true, kBisect, false},
        {"Q·k beyond 1e154", 5, 1e200, 1.2, false, false, kBisect, false},
        {"Q·k beyond 1e154, G below 1", 5, 1e200, 0.9, true, true, kBisect, false},
        {"k 1e200", 1e200, 0.5, 0.9, true, true, kBisect, false},
        {"k 1e-15", 1e-15, 0.5, 1e10, true, true, std::sqrt(1 + 1e-15) / (0.5 * 1e-15), true},
        {"k 1e-4, Q 1e-6", 1e-4, 1e-6, 1e9, true, true, std::sqrt(1 + 1e-4) / (1e-6 * 1e-4), true},
        {"Q 1e-200", 5, 1e-200, 1e100, true, true, std::sqrt(6.0) / 5e-200, true},
        {"Q the smallest double", 1e100, 5e-324, 1e200, true, true, std::sqrt(1e100) / (5e-324 * 1e100), true},
        {"G 1e9", 5, 0.4, 1e9, false, false, kBisect, false},
        {"G 1 + 1e-10", 5, 0.4, 1 + 1e-10, true, true, kBisect, false},
        {"G 1 + 2^-52, k 1e-4", 1e-4, 0.4, 1 + std::numeric_limits<double>::epsilon(), true, true, kBisect, false},
        {"k 1e-300, Q 1e150", 1e-300, 1e150, 1e100, true, true, 1e150, true},
        {"no load", 5, 0, 2, true, true, kBisect, false},
    };
    const auto peakResidual = [](double k, double Q, double gain, double expected) {
        const Quad inverse = std::isnan(expected) ? PeakInverseGainSquared(k, Q) : 1 / (Quad(expected) * expected);
        return std::fabs(static_cast<double>(inverse * gain * gain - 1));
    };
    constexpr double kPeakTolerance = 16 * std::numeric_limits<double>::epsilon();
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto excessAt = [&](double Q, double G) {
            return [=](Quad g) { return InverseGainSquared(g, c.k, Q) * G * G - 1; };
        };
        const std::optional<GainPoint> peak = ExactPeak(c.k, c.Q);
        ASSERT_EQ(peak.has_value(), c.Q != 0);
        if (peak) {
            EXPECT_TRUE(std::isnormal(peak->g) && std::isnormal(peak->gain)) << peak->g << " " << peak->gain;
            EXPECT_TRUE(RootNear([&](Quad g) { return PeakSlope(g, c.k, c.Q); }, peak->g)) << "dh/dg at " << peak->g;
            EXPECT_LE(peakResidual(c.k, c.Q, peak->gain, c.peakGain), kPeakTolerance) << "peak gain " << peak->gain;
        }
        const GainPoint zero = ZeroPhase(c.k, c.Q);
        EXPECT_TRUE(RootNear([&](Quad g) { return Reactance(g, c.k, c.Q); }, zero.g)) << "Im(Zin) at " << zero.g;
        if (peak) {
            EXPECT_TRUE(c.narrow ? peakResidual(c.k, c.Q, zero.gain, c.peakGain) <= kPeakTolerance
                                 : GainNear(excessAt(c.Q, zero.gain), zero.g))
                << "zero-phase gain " << zero.gain;
        }

        const GainCrossings crossings = CrossingsOf(c.k, c.Q, c.G);
        EXPECT_EQ(crossings.reachable, c.reachable);
        EXPECT_EQ(crossings.abovePeakG.has_value(), c.above);
        if (crossings.belowPeakG) {
            EXPECT_TRUE(std::isnormal(*crossings.belowPeakG));
            EXPECT_TRUE(c.narrow || GainNear(excessAt(c.Q, c.G), *crossings.belowPeakG))
                << "below " << *crossings.belowPeakG;
        }
        if (crossings.abovePeakG) {
            const double above = *crossings.abovePeakG;
            EXPECT_TRUE(std::isnormal(above));
            EXPECT_TRUE(c.narrow || GainNear(excessAt(c.Q, c.G), above)) << "above " << above;
            // ZVS: the input is inductive (or resistive) there.
            EXPECT_TRUE(c.narrow || (above >= zero.g) == (Reactance(above, c.k, c.Q) >= 0)) << "ZVS at " << above;
        }
        if (c.G > 1) {
            const double byPeak = LargestQByPeak(c.k, c.G);
            const double byZeroPhase = LargestQByZeroPhase(c.k, c.G);
            EXPECT_TRUE(std::isnormal(byPeak) && std::isnormal(byZeroPhase)) << byPeak << " " << byZeroPhase;
            EXPECT_GE(byPeak, byZeroPhase) << "a ZVS design asks no more than the peak";
            if (c.narrow) {
                const double lightLoad = std::sqrt(1 + c.k) / c.k / c.G;
                EXPECT_NEAR(byPeak, lightLoad, kPeakTolerance * lightLoad);
                EXPECT_NEAR(byZeroPhase, lightLoad, kPeakTolerance * lightLoad);
                continue;
            }
            EXPECT_LE(peakResidual(c.k, byPeak, c.G, kBisect), kPeakTolerance) << "peak for Q " << byPeak;
            EXPECT_TRUE(GainNear(excessAt(byZeroPhase, c.G), ZeroPhase(c.k, byZeroPhase).g))
                << "zero phase for Q " << byZeroPhase;
        }
    }
}

}  // namespace
