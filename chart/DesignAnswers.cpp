#include "chart/DesignAnswers.h"

#include <cmath>
#include <limits>
#include <utility>

#include "chart/ResponseModel.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A polish halves its bracket at worst each step: 64 steps reach adjacent
// doubles from any bracket within one binade, and the brackets here start
// within one or two.
constexpr int kMaxPolishSteps = 200;
// How close to the peak a gain counts as touching it: a few roundings of 1/h².
constexpr double kTangency = 8 * kEpsilon;

double Squared(double v)
{
    return v * v;
}

// Newton's method kept inside a bracket: a step that would leave it, or that
// shrinks the error less than bisection would, bisects instead. f returns its
// value and slope; f(lo) and f(hi) differ in sign. Ends when no double lies
// between the bracket's ends or Newton stands still.
template <class F>
double PolishedRoot(F f, double lo, double hi)
{
    const double fLo = f(lo).first;
    const double fHi = f(hi).first;
    if (fLo == 0)
        return lo;
    if (fHi == 0)
        return hi;
    double negative = fLo < 0 ? lo : hi;  // where f < 0
    double positive = fLo < 0 ? hi : lo;
    double fNegative = fLo < 0 ? fLo : fHi;
    double fPositive = fLo < 0 ? fHi : fLo;
    double x = lo + (hi - lo) / 2;
    double stepBefore = hi - lo;
    double step = stepBefore;
    for (int i = 0; i < kMaxPolishSteps; ++i) {
        const auto [fx, slope] = f(x);
        if (fx == 0)
            return x;
        if (fx < 0) {
            negative = x;
            fNegative = fx;
        } else {
            positive = x;
            fPositive = fx;
        }
        const double left = std::fmin(negative, positive);
        const double right = std::fmax(negative, positive);
        const double newton = x - fx / slope;
        double next = newton;
        if (!(newton > left && newton < right) || std::fabs(2 * fx) > std::fabs(stepBefore * slope))
            next = left + (right - left) / 2;
        if (next == x || next == left || next == right)
            break;
        stepBefore = step;
        step = next - x;
        x = next;
    }
    return std::fabs(fNegative) < std::fabs(fPositive) ? negative : positive;
}

// 1/h² in x = g², and its slope: (1 + (1 − 1/x)/k)² + Q²(x − 1)²/x.
std::pair<double, double> InverseGainSquared(double x, double k, double Q)
{
    // (x − 1)² / x as written overflows long before x does, and Q = 0 would make that a NaN.
    const double l = 1 + (1 - 1 / x) / k;
    return {l * l + Q * Q * (x - 1) * ((x - 1) / x), (2 * l / (k * x) + Q * Q * (x - 1) * ((x + 1) / x)) / x};
}

}  // namespace

std::optional<GainPoint> ExactPeak(double k, double Q)
{
    const double qk2 = Squared(Q * k);
    if (qk2 == 0)
        return std::nullopt;
    // The slope of 1/h² times k²x: negative at 1/(k+1), 2k at 1; one root between.
    const auto slope = [&](double x) {
        return std::pair{qk2 * x * (x * x - 1) + 2 * ((k + 1) * x - 1), qk2 * (3 * x * x - 1) + 2 * (k + 1)};
    };
    const double g = std::sqrt(PolishedRoot(slope, 1 / (k + 1), 1.0));
    return GainPoint{g, CalcResponse(g, k, Q)};
}

double LowerResonanceG(double k)
{
    return 1 / std::sqrt(1 + k);
}

double NoLoadGain(double k)
{
    return k / (k + 1);
}

GainPoint ZeroPhase(double k, double Q)
{
    const double a = Squared(Q * k);
    const double b = 1 + k - a;
    const double s = std::hypot(b, 2 * std::fabs(Q) * k);
    // The form without cancellation, then Newton on the quadratic written
    // without b, whose own rounding the closed form inherits near a = 1 + k.
    double x = b >= 0 ? 2 / (b + s) : (s - b) / (2 * a);
    for (int i = 0; i < 2; ++i)
        x -= (a * x * (x - 1) + (1 + k) * x - 1) / (a * (2 * x - 1) + 1 + k);
    const double g = std::sqrt(x);
    // Without load the tank is a pure reactance: unbounded gain at fr2.
    return {g, a == 0 ? kInfinity : CalcResponse(g, k, Q)};
}

GainCrossings CrossingsOf(double k, double Q, double G)
{
    const double target = 1 / (G * G);
    const std::optional<GainPoint> peak = ExactPeak(k, Q);
    // 1/h² falls to its minimum here and rises beyond: one root on each side.
    const double xSplit = peak ? Squared(peak->g) : 1 / (k + 1);
    const auto excess = [&](double x) {
        const auto [value, slope] = InverseGainSquared(x, k, Q);
        return std::pair{value - target, slope};
    };
    const double atSplit = excess(xSplit).first;
    GainCrossings crossings;
    if (atSplit > kTangency * target)
        return crossings;
    crossings.reachable = true;
    if (atSplit >= -kTangency * target) {
        crossings.belowPeakG = crossings.abovePeakG = std::sqrt(xSplit);
        return crossings;
    }
    // 1/h² grows as 1/(k²x²) towards 0: halving finds a bracket.
    double lo = xSplit / 2;
    while (excess(lo).first <= 0)
        lo /= 2;
    crossings.belowPeakG = std::sqrt(PolishedRoot(excess, lo, xSplit));
    // It grows as Q²x above; without load it only nears (1 + 1/k)².
    double hi = xSplit * 2;
    while (!(excess(hi).first > 0) && std::isfinite(hi))
        hi *= 2;
    if (std::isfinite(hi))
        crossings.abovePeakG = std::sqrt(PolishedRoot(excess, xSplit, hi));
    return crossings;
}

double LargestQByPeak(double k, double G)
{
    if (!(G > 1))
        return kInfinity;
    // Walk the peak itself: at a peak x in (1/(k+1), 1) its Q is
    // sqrt(2l/(k(1 − x²))), l = 1 + (1 − 1/x)/k, and 1/h² = l² + 2lr/(kx)
    // with r = (1 − x)/(1 + x). That rises from 0 to 1 as Q grows from 0 to ∞.
    const double target = 1 / (G * G);
    const auto excess = [&](double x) {
        const double l = 1 + (1 - 1 / x) / k;
        const double dl = 1 / (k * x * x);
        const double r = (1 - x) / (1 + x);
        const double dr = -2 / Squared(1 + x);
        const double value = l * l + 2 * l * r / (k * x) - target;
        const double slope = 2 * l * dl + 2 * (dl * r + l * dr - l * r / x) / (k * x);
        return std::pair{value, slope};
    };
    const double x = PolishedRoot(excess, 1 / (k + 1), 1.0);
    const double l = 1 + (1 - 1 / x) / k;
    return std::sqrt(2 * l / (k * (1 - x) * (1 + x)));
}

double LargestQByZeroPhase(double k, double G)
{
    if (!(G > 1))
        return kInfinity;
    // At the zero-phase point 1/h² = 1 + (1 − 1/x)/k; G fixes x, and x the Q.
    const double g2 = G * G;
    return std::sqrt(k + g2 / ((G - 1) * (G + 1))) / (k * G);
}
