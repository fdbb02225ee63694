#include "model/DesignAnswers.h"

#include "model/Solvers.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Every quantity below is held in a type wide enough that no product of them
// overflows or underflows for any double inputs (the largest, 1/h² far below
// the lower resonance for the smallest k and G, needs about six times a
// double's exponent range), and with more digits, so that an answer rounded
// to double is the double nearest to it.
using Wide = long double;
static_assert(std::numeric_limits<Wide>::max_exponent >= 8 * std::numeric_limits<double>::max_exponent
                  && std::numeric_limits<Wide>::digits > std::numeric_limits<double>::digits,
              "the design answers need a long double with a wider range and more digits than double");

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Wide kSmallest = std::numeric_limits<Wide>::min();
// A bracket this narrow, relative to its ends, holds its root far closer
// than a double can tell apart.
constexpr Wide kFound = 4 * std::numeric_limits<Wide>::epsilon();
// Enough for the log-scale halvings across the whole range, and for the
// polish from a bracket within a factor of 4.
constexpr int kMaxSteps = 400;
// How close to the peak a gain counts as touching it: a few roundings of a
// double gain.
constexpr Wide kTangency = 8 * std::numeric_limits<double>::epsilon();

// A root of f in [lo, hi], 0 < lo < hi, where f(lo) and f(hi) differ in sign.
// A bracket spanning more than a factor of 4 is first halved on a log scale,
// so that a root near 1e-600 costs no more than one near 1; within it, the
// library's bracketed solver polishes to a few ulps of Wide.
template <class F>
Wide RootBetween(F f, Wide lo, Wide hi)
{
    Wide fLo = f(lo);
    Wide fHi = f(hi);
    const auto nearer = [&] { return std::fabs(fLo) < std::fabs(fHi) ? lo : hi; };
    if (fLo == 0)
        return lo;
    if (fHi == 0)
        return hi;
    if ((fLo < 0) == (fHi < 0))
        return nearer();
    for (int i = 0; i < kMaxSteps && hi > 4 * lo; ++i) {
        const Wide middle = std::sqrt(lo) * std::sqrt(hi);
        if (!(middle > lo && middle < hi))
            break;
        const Wide value = f(middle);
        if (value == 0)
            return middle;
        if ((value < 0) == (fLo < 0)) {
            lo = middle;
            fLo = value;
        } else {
            hi = middle;
            fHi = value;
        }
    }
    const RootResult<Wide> root = RootInBracket(f, lo, hi, fLo, fHi, kFound, kMaxSteps);
    return root.outcome == SolveOutcome::Converged || root.outcome == SolveOutcome::Budget ? root.x : nearer();
}

// An x = g² in (1/(k+1), 1), held three ways so that none of them is found by
// cancellation: x, y = 1 − x, and z = (k + 1)x − 1, which vanishes at fr2.
struct Span {
    Wide x, y, z;
};

// The lower half of the range by z, the upper by y: there each of the others
// is a sum or a difference of numbers at least a factor of 2 apart.
Span FromZ(Wide z, Wide k)
{
    return {(1 + z) / (k + 1), (k - z) / (k + 1), z};
}

Span FromY(Wide y, Wide k)
{
    return {1 - y, y, k - (k + 1) * y};
}

// The positive axis in pieces, each walked by a parameter t that keeps x, y
// and z free of cancellation: x up to half of fr2, −z up to fr2, z and then y
// up to g = 1, −y up to x = 2, and x beyond.
enum class By { X, LessZ, Z, Y, LessY };

Span At(By by, Wide t, Wide k)
{
    switch (by) {
    case By::X:
        return {t, 1 - t, (k + 1) * t - 1};
    case By::LessZ:
        return {(1 - t) / (k + 1), (k + t) / (k + 1), -t};
    case By::Z:
        return FromZ(t, k);
    case By::Y:
        return FromY(t, k);
    case By::LessY:
        return {1 + t, -t, k + (k + 1) * t};
    }
    return {};
}

struct Piece {
    By by;
    Wide lower, upper;  // t at the piece's lower and upper x
};

struct Located {
    int piece;  // into Pieces(k)
    Wide t;
    Span at;
};

constexpr int kPieces = 6;
constexpr int kZPiece = 2;
constexpr int kYPiece = 3;

std::array<Piece, kPieces> Pieces(Wide k)
{
    const Wide inf = std::numeric_limits<Wide>::infinity();
    return {{{By::X, 0, 1 / (2 * (k + 1))},
             {By::LessZ, 0.5L, 0},
             {By::Z, 0, k / 2},
             {By::Y, k / (2 * (k + 1)), 0},
             {By::LessY, 0, 1},
             {By::X, 2, inf}}};
}

// A root of f over one piece's parameter between t0 and t1.
template <class F>
Wide RootOnPiece(F f, By by, Wide t0, Wide t1, Wide k)
{
    return RootBetween([&](Wide t) { return f(At(by, t, k)); }, std::fmax(std::fmin(t0, t1), kSmallest),
                       std::fmax(t0, t1));
}

// The root of f over (1/(k+1), 1), where f is negative towards fr2 and
// positive towards g = 1.
template <class F>
Located RootInRange(F f, Wide k)
{
    const Wide zMiddle = k / 2;
    if (f(FromZ(zMiddle, k)) >= 0) {
        const Wide z = RootOnPiece(f, By::Z, 0, zMiddle, k);
        return {kZPiece, z, FromZ(z, k)};
    }
    const Wide y = RootOnPiece(f, By::Y, zMiddle / (k + 1), 0, k);
    return {kYPiece, y, FromY(y, k)};
}

// 1/h² = l² + Q²(1 − x)²/x with l = 1 + (1 − 1/x)/k = z/(kx): a sum of squares.
Wide InverseGainSquared(const Span& at, Wide k, Wide Q)
{
    const Wide l = at.z / (k * at.x);
    return l * l + Q * Q * at.y * (at.y / at.x);
}

// Where dh/dg = 0: Q²k²x(1 − x)(1 + x) = 2z, the slope of 1/h² times k²x.
std::optional<Located> PeakSpan(Wide k, Wide Q)
{
    const Wide qk2 = (Q * k) * (Q * k);
    if (qk2 == 0)
        return std::nullopt;
    return RootInRange([&](const Span& at) { return 2 * at.z - qk2 * at.x * at.y * (1 + at.x); }, k);
}

// The zero-phase boundary at gain G: 1/x = 1 + k(1 − 1/G²), with 1 − 1/G²
// written so that it neither cancels near G = 1 nor overflows for a large G.
template <class T>
T BoundaryInverseX(T gain, T k)
{
    return 1 + k * ((gain - 1) / gain) * ((gain + 1) / gain);
}

double ToDouble(Wide value)
{
    return static_cast<double>(value);
}

}  // namespace

DesignInputFault DesignInputFaultOf(double k, double Q)
{
    if (!(std::isfinite(k) && k > 0))
        return DesignInputFault::Ratio;
    if (!std::isfinite(Q))
        return DesignInputFault::Quality;
    return DesignInputFault::None;
}

bool CanBeAnswered(double k, double Q)
{
    return DesignInputFaultOf(k, Q) == DesignInputFault::None;
}

std::optional<GainPoint> ExactPeak(double k, double Q)
{
    const Wide q = std::fabs(static_cast<Wide>(Q));
    const std::optional<Located> peak = PeakSpan(k, q);
    if (!peak)
        return std::nullopt;
    return GainPoint{ToDouble(std::sqrt(peak->at.x)), ToDouble(1 / std::sqrt(InverseGainSquared(peak->at, k, q)))};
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
    const Wide kw = k;
    const Wide q = std::fabs(static_cast<Wide>(Q));
    const Wide a = (q * kw) * (q * kw);
    // y = 1 − x is the small root of a y² − (a + 1 + k) y + k = 0, whose
    // discriminant is (a − k)² + 2(a + k) + 1: no cancellation anywhere.
    const Wide y = 2 * kw / (a + 1 + kw + std::sqrt((a - kw) * (a - kw) + 2 * (a + kw) + 1));
    Wide x = 1 - y;
    if (y > 0.5L) {
        // x itself from its own quadratic, in the form without cancellation.
        const Wide b = 1 + kw - a;
        const Wide s = std::sqrt(b * b + 4 * a);
        x = b >= 0 ? 2 / (b + s) : (s - b) / (2 * a);
    }
    // There 1/h² = l = Q²k(1 − x). Without load the tank is a pure reactance:
    // unbounded gain at fr2.
    const double gain = a == 0 ? kInfinity : ToDouble(1 / std::sqrt(q * q * kw * y));
    return {ToDouble(std::sqrt(x)), gain};
}

double BoundaryGainAt(double g, double k)
{
    if (g >= 1)
        return 0;
    if (g <= LowerResonanceG(k))
        return kInfinity;
    return 1 / std::sqrt(1 + (1 - 1 / (g * g)) / k);
}

double BoundaryGOf(double gain, double k)
{
    if (gain <= 1)
        return 1;
    return 1 / std::sqrt(BoundaryInverseX(gain, k));
}

GainCrossings CrossingsOf(double k, double Q, double G)
{
    const Wide kw = k;
    const Wide q = std::fabs(static_cast<Wide>(Q));
    const Wide Gw = G;
    const Wide target = 1 / (Gw * Gw);
    const Wide targetLessOne = (1 - Gw) * (1 + Gw) / (Gw * Gw);
    // 1/h² − 1/G². For a small 1/G², as it is; otherwise with l² taken apart
    // from 1, so that near g = 1 and G = 1, where both are close to 1, the
    // difference does not cancel.
    const auto excess = [&](const Span& at) {
        const Wide kx = kw * at.x;
        const Wide m2 = q * q * at.y * (at.y / at.x);
        if (target < 0.5L) {
            const Wide l = at.z / kx;
            return l * l + m2 - target;
        }
        const Wide lLessOne = -at.y / kx;
        return lLessOne * (lLessOne + 2) + m2 - targetLessOne;
    };
    // 1/h² falls to its minimum at the peak and rises beyond: one root on each side.
    const std::array<Piece, kPieces> pieces = Pieces(kw);
    const Located split = PeakSpan(kw, q).value_or(Located{kZPiece, 0, FromZ(0, kw)});
    const Wide atSplit = excess(split.at);
    GainCrossings crossings;
    if (atSplit > kTangency * target)
        return crossings;
    crossings.reachable = true;
    if (atSplit >= -kTangency * target) {
        crossings.belowPeakG = crossings.abovePeakG = ToDouble(std::sqrt(split.at.x));
        return crossings;
    }
    const auto g = [&](By by, Wide t) { return ToDouble(std::sqrt(At(by, t, kw).x)); };
    // Below: the first piece down from the peak whose lower end is above G
    // holds the root. 1/h² grows as 1/(kx)² towards 0: halving finds a bracket
    // in the last piece.
    for (int i = split.piece; i > 0 && !crossings.belowPeakG; --i) {
        const Piece& piece = pieces[i];
        const Wide from = i == split.piece ? split.t : piece.upper;
        if (excess(At(piece.by, piece.lower, kw)) > 0)
            crossings.belowPeakG = g(piece.by, RootOnPiece(excess, piece.by, piece.lower, from, kw));
    }
    if (!crossings.belowPeakG) {
        Wide lo = pieces[0].upper;
        while (excess(At(By::X, lo, kw)) <= 0 && lo > kSmallest)
            lo /= 2;
        crossings.belowPeakG =
            g(By::X, RootOnPiece(excess, By::X, lo, std::fmin(2 * lo, pieces[0].upper), kw));
    }
    // Above: the same upwards. 1/h² grows as Q²x; without load it only nears
    // (1 + 1/k)², the no-load gain's.
    for (int i = split.piece; i < kPieces - 1 && !crossings.abovePeakG; ++i) {
        const Piece& piece = pieces[i];
        const Wide from = i == split.piece ? split.t : piece.lower;
        if (excess(At(piece.by, piece.upper, kw)) > 0)
            crossings.abovePeakG = g(piece.by, RootOnPiece(excess, piece.by, from, piece.upper, kw));
    }
    if (crossings.abovePeakG || (q == 0 && Gw * (kw + 1) <= kw))
        return crossings;
    Wide hi = 2 * pieces[kPieces - 1].lower;
    while (!(excess(At(By::X, hi, kw)) > 0) && std::isfinite(hi))
        hi *= 2;
    if (std::isfinite(hi))
        crossings.abovePeakG = g(By::X, RootOnPiece(excess, By::X, hi / 2, hi, kw));
    return crossings;
}

double LargestQByPeak(double k, double G)
{
    if (!(G > 1))
        return kInfinity;
    // Walk the peaks themselves: at a peak x its Q² is 2l/(k(1 − x)(1 + x)),
    // and 1/h² = l² + 2lr/(kx) with r = (1 − x)/(1 + x). That rises from 0 at
    // fr2 to 1 at g = 1 as Q grows from 0 to ∞. Near 1 it is compared as its
    // difference from 1, −(y/kx)(y/kx + x(1 + l))/(1 + x), which does not cancel.
    const Wide kw = k;
    const Wide Gw = G;
    const bool nearOne = Gw * Gw <= 2;
    const Wide target = 1 / (Gw * Gw);
    const Wide oneLessTarget = ((Gw - 1) / Gw) * ((Gw + 1) / Gw);
    const auto excess = [&](const Span& at) {
        const Wide kx = kw * at.x;
        const Wide l = at.z / kx;
        if (nearOne) {
            const Wide u = at.y / kx;
            return oneLessTarget - u * (u + at.x * (1 + l)) / (1 + at.x);
        }
        return l * (l + 2 * at.y / ((1 + at.x) * kx)) - target;
    };
    const Span at = RootInRange(excess, kw).at;
    const Wide l = at.z / (kw * at.x);
    return ToDouble(std::sqrt(2 * l / (kw * at.y * (1 + at.x))));
}

double LargestQByZeroPhase(double k, double G)
{
    if (!(G > 1))
        return kInfinity;
    // G on the boundary fixes x, and x the Q: Q²k² = ((k + 1)x − 1)/(x(1 − x)),
    // which with 1/x from the boundary is k²(1/x)/(G² − 1).
    const Wide kw = k;
    const Wide Gw = G;
    return ToDouble(std::sqrt(BoundaryInverseX(Gw, kw) / ((Gw - 1) * (Gw + 1))) / kw);
}
