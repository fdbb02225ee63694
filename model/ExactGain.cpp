#include "model/ExactGain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <exception>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>

#include "model/ResponseModel.h"
#include "model/Solvers.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// The output current (1/τh)∫|I − Im| dτ that the gain M drives into the load is this times QM.
constexpr double kLoadCurrentPerQM = 8 / (kPi * kPi);
// Intervals shorter than this share of the half period are left out of the state names.
constexpr double kShortestNamedInterval = 1e-9;
// A root or an orbit polished this often has stopped improving long before.
constexpr int kMaxPolishSteps = 100;
constexpr int kMaxNewtonSteps = 60;
constexpr int kMaxStepHalvings = 40;
// Newton's steps this short, relative to the orbit's size, are taken whole: the equations are then
// small enough for rounding to decide whether a step shrinks them.
constexpr double kCloseIn = 1e-8;
// The equations and the steps at the scale of their own rounding: nothing left to gain.
constexpr double kRoundingFloor = 1e-15;
// A start this close to I = Im, relative to the orbit's size, is taken as on it.
constexpr double kOnZeroCurrent = 1e-14;
// An orbit counts as found when each of its equations holds to this, relative to the size of the
// terms that equation sums: a few hundred roundings of the half period's arithmetic.
constexpr double kOrbitTolerance = 1e-11;
// Where a curve starts, and where a point that cannot be had from its own first-harmonic guess is
// reached from: above resonance, where that guess is closest to the orbit.
constexpr double kSafeStartG = 1.2;

enum class Rectifier { P, N, O };

// The state followed through a half period, with the charge delivered so far, the gain and the
// bridge's +1 carried along as components that do not change: each interval is then one linear map.
enum Component { kI, kV, kIm, kCharge, kGain, kOne, kComponents };
using Vec = std::array<double, kComponents>;
using Mat = std::array<Vec, kComponents>;

// The unknowns of an orbit: x(0) and the gain. Their equations are the same four numbers.
enum Unknown { kStartI, kStartV, kStartIm, kOrbitGain, kUnknowns };
using Orbit = std::array<double, kUnknowns>;
using Jacobian = std::array<Orbit, kUnknowns>;

// One solve's work against its budget.
struct Work {
    ExactWork used;
    long evaluationLimit = kExactEvaluationBudget;

    bool Spent() const { return used.intervals >= kExactIntervalBudget || used.evaluations >= evaluationLimit; }
    void AddTo(ExactWork* total) const
    {
        if (total) {
            total->intervals += used.intervals;
            total->evaluations += used.evaluations;
        }
    }
};

struct Tank {
    double k;
    double Q;
    double halfPeriod;  // τh = π/g
    double w;           // angular frequency with the rectifier off: 1/sqrt(1 + k)
    double kappa;       // k/(1 + k): Lm's share of s − V with the rectifier off
};

Tank MakeTank(double g, double k, double Q)
{
    return {k, Q, kPi / g, 1 / std::sqrt(1 + k), k / (1 + k)};
}

double Sign(Rectifier r)
{
    return r == Rectifier::P ? 1.0 : -1.0;
}

Mat Identity()
{
    Mat m{};
    for (int i = 0; i < kComponents; ++i)
        m[i][i] = 1;
    return m;
}

Vec Times(const Mat& m, const Vec& v)
{
    Vec r{};
    for (int i = 0; i < kComponents; ++i)
        for (int j = 0; j < kComponents; ++j)
            r[i] += m[i][j] * v[j];
    return r;
}

// The derivatives the orbit's equations read: of I, V, Im and the charge, with respect to I(0), V(0),
// Im(0) and the gain. Those of the gain and of the bridge's 1 never change.
constexpr Component kFollowed[] = {kI, kV, kIm, kCharge};
constexpr Component kStarts[] = {kI, kV, kIm, kGain};

// e·sens, on the derivatives that are read.
Mat Propagated(const Mat& e, const Mat& sens)
{
    Mat r = sens;
    for (Component i : kFollowed)
        for (Component j : kStarts) {
            double v = 0;
            for (int l = 0; l < kComponents; ++l)
                v += e[i][l] * sens[l][j];
            r[i][j] = v;
        }
    return r;
}

// cos ωτ and sin ωτ: the one sine and cosine an interval's end costs, shared by its event search
// and its map.
struct Phase {
    double cosine, sine;
};

Phase PhaseAt(double omega, double tau)
{
    return {std::cos(omega * tau), std::sin(omega * tau)};
}

// The phase at one τ, computed when first asked for.
class LazyPhase {
public:
    LazyPhase(double omega, double tau) : omega_(omega), tau_(tau) {}
    const Phase& Get()
    {
        if (!phase_)
            phase_ = PhaseAt(omega_, tau_);
        return *phase_;
    }

private:
    double omega_;
    double tau_;
    std::optional<Phase> phase_;
};

// z(τ) = E z(0) for τ spent in one state, from the closed-form solutions: in P and N, V swings about
// s − vp at angular frequency 1 while Im ramps at vp/k; with the rectifier off I = Im and V swings
// about s at w. phase is at ωτ, ω the state's own frequency.
Mat Transition(Rectifier r, const Tank& t, double tau, const Phase& phase)
{
    Mat e = Identity();
    const double c = phase.cosine;
    const double s = phase.sine;
    if (r == Rectifier::O) {
        e[kI] = {c, -t.w * s, 0, 0, 0, t.w * s};
        e[kV] = {s / t.w, c, 0, 0, 0, 1 - c};
        e[kIm] = {c - 1, -t.w * s, 1, 0, 0, t.w * s};
        return e;
    }
    const double sigma = Sign(r);
    const double v = 1 - c;
    e[kI] = {c, -s, 0, 0, -sigma * s, s};
    e[kV] = {s, c, 0, 0, -sigma * v, v};
    e[kIm] = {0, 0, 1, 0, sigma * tau / t.k, 0};
    e[kCharge] = {sigma * s, -sigma * v, -sigma * tau, 1, -v - tau * tau / (2 * t.k), sigma * v};
    return e;
}

Vec Rate(Rectifier r, const Tank& t, const Vec& z)
{
    Vec f{};
    f[kV] = z[kI];
    if (r == Rectifier::O) {
        f[kI] = f[kIm] = (z[kOne] - z[kV]) / (1 + t.k);
        return f;
    }
    const double sigma = Sign(r);
    f[kI] = z[kOne] - z[kV] - sigma * z[kGain];
    f[kIm] = sigma * z[kGain] / t.k;
    f[kCharge] = sigma * (z[kI] - z[kIm]);
    return f;
}

// a cos ωτ + b sin ωτ + c + dτ: how far a state is from its end, positive while it lasts.
struct Wave {
    double a, b, c, d, omega;

    double At(double tau, const Phase& p) const { return a * p.cosine + b * p.sine + c + d * tau; }
    double Slope(const Phase& p) const { return omega * (b * p.cosine - a * p.sine) + d; }
    // −ω² times the swing.
    double Curvature(const Phase& p) const { return -omega * omega * (a * p.cosine + b * p.sine); }
};

// P ends where I − Im falls to 0, N where it rises to 0: σ(I − Im) about to vanish.
Wave ConductionLeft(Rectifier r, const Vec& z, const Tank& t)
{
    const double sigma = Sign(r);
    const double centre = z[kOne] - sigma * z[kGain];
    return {sigma * z[kI], sigma * (centre - z[kV]), -sigma * z[kIm], -z[kGain] / t.k, 1.0};
}

// With the rectifier off, P starts where vp = κ(s − V) rises to M, N where it falls to −M.
Wave OffLeft(Rectifier toward, const Vec& z, const Tank& t)
{
    const double sigma = Sign(toward);
    const double swing = z[kV] - z[kOne];
    return {sigma * t.kappa * swing, sigma * t.kappa * z[kI] / t.w, z[kGain], 0.0, t.w};
}

// A piece of (0, T] over which f, positive at lo, falls to 0 or below at hi; at an end that is a
// turn of the swing, f's slope is zero.
struct EndBracket {
    double lo, hi, fLo, fHi;
    bool loTurns, hiTurns;
    double r, phi;  // the swing a cos ωτ + b sin ωτ as r cos(ωτ − φ)
};

// Where the swing alone, r cos(ωτ − φ), falls to −(c + dτ) with the ramp frozen at x, on the falling
// half turn that holds x; none where that level is out of the swing's reach. Exact for the
// rectifier off, where there is no ramp.
std::optional<double> SwingRoot(const Wave& f, double r, double phi, double x)
{
    const double level = -(f.c + f.d * x) / r;
    if (!(std::fabs(level) < 1))
        return std::nullopt;
    const double turn = 2 * kPi;
    const double fall = std::acos(level);
    // The falling half turn is θ in [2πn, 2πn + π]; n from θ at x.
    const double n = std::floor((f.omega * x - phi) / turn);
    return (phi + fall + turn * n) / f.omega;
}

// An event's τ, with its phase where the search already had it.
struct Root {
    double tau;
    std::optional<Phase> phase;
};

// From a turn at `at`, where f is `value` and its slope zero, the parabola's root towards the other
// end: the curvature there is −ω² times the swing, known without a sine. None beyond a radian of
// phase from the turn, where the parabola no longer follows the swing.
std::optional<double> ParabolaRoot(const Wave& f, double at, double value, double towards)
{
    const double curvature = -f.omega * f.omega * (value - f.c - f.d * at);
    const double h = std::sqrt(-2 * value / curvature);
    if (!(f.omega * h < 1))
        return std::nullopt;
    return towards > at ? at + h : at - h;
}

// Between lo and hi f is monotone, positive at lo and not at hi: Halley's steps kept inside the
// bracket. They start from a turn's parabola where the root is near the turn (a tangency), else
// from the swing's own root with the ramp frozen, else from the secant. The one root finder of our own, beside RootInBracket: this is
// the event search every interval of every half period makes, and TOMS 748 there makes the default
// exact curve 60 % slower (rezonix-bench, BM_SweepExact/Defaults 4.9 ms against 8.0 ms), with its
// value, slope and curvature from one sine and cosine where TOMS 748 reads the value alone. The
// curvature matters near a tangency, where the root sits close to the bracket's flat end and
// Newton's steps overshoot it.
Root RootBetween(const Wave& f, const EndBracket& b)
{
    double lo = b.lo;
    double hi = b.hi;
    double x = lo + (hi - lo) * (b.fLo / (b.fLo - b.fHi));
    if (!(x > lo && x < hi))
        x = lo + (hi - lo) / 2;
    const auto inside = [&](const std::optional<double>& tau) { return tau && *tau > lo && *tau < hi; };
    // The root is nearer the end where f is smaller.
    const bool nearLo = b.fLo < -b.fHi;
    std::optional<double> guess;
    if (f.d != 0 && (nearLo ? b.loTurns : b.hiTurns))
        guess = nearLo ? ParabolaRoot(f, lo, b.fLo, hi) : ParabolaRoot(f, hi, b.fHi, lo);
    if (!inside(guess))
        guess = SwingRoot(f, b.r, b.phi, x);
    if (inside(guess))
        x = *guess;
    for (int i = 0; i < kMaxPolishSteps; ++i) {
        const Phase phase = PhaseAt(f.omega, x);
        const double fx = f.At(x, phase);
        const double slope = f.Slope(phase);
        const double curvature = f.Curvature(phase);
        // Within the rounding of its own terms f is as good as zero.
        if (std::fabs(fx) <= 4 * kEpsilon * (std::fabs(f.a) + std::fabs(f.b) + std::fabs(f.c) + std::fabs(f.d * x)))
            return {x, phase};
        (fx > 0 ? lo : hi) = x;
        double next = x - 2 * fx * slope / (2 * slope * slope - fx * curvature);
        if (!(next > lo && next < hi))
            next = lo + (hi - lo) / 2;
        if (next == x || next == lo || next == hi || std::fabs(next - x) <= 2 * kEpsilon * std::fabs(x))
            return {next, std::nullopt};
        x = next;
    }
    return {x, std::nullopt};
}

// The first piece of (0, T] where f, positive before, reaches 0; none if it lasts to T. f is monotone
// between the zeros of its slope, which are closed-form, so each piece between them is bracketed on
// its own and no root is passed over however often the tank rings. atT is the phase at T.
std::optional<EndBracket> EndBracketOf(const Wave& f, double T, LazyPhase& atT)
{
    // The swing's amplitude: both terms are of the orbit's own size, far from overflow.
    const double r = std::sqrt(f.a * f.a + f.b * f.b);
    // Never down to 0 before T: the swing and the ramp together fall short.
    if (f.c - r + std::min(f.d * T, 0.0) > 0)
        return std::nullopt;
    const double phi = std::atan2(f.b, f.a);
    // f' = −ωr sin(ωτ − φ) + d is zero where sin(ωτ − φ) = d/(ωr).
    const double ratio = f.d / (f.omega * r);
    const bool monotone = !(std::fabs(ratio) < 1);
    // The slope's zeros in phase, θ = ωτ − φ: α + 2πn and π − α + 2πn, each walked upwards from θ(0).
    const double alpha = monotone ? 0 : std::asin(ratio);
    // There the swing r cos θ is at r cos α and at −r cos α: no sine to compute.
    const double top = r * std::sqrt(std::max(0.0, 1 - ratio * ratio));
    const double turn = 2 * kPi;
    double first = alpha + turn * (std::floor((-phi - alpha) / turn) + 1);
    double second = kPi - alpha + turn * (std::floor((-phi - kPi + alpha) / turn) + 1);
    double lo = 0;
    double fLo = f.a + f.c;
    bool loTurns = false;
    while (lo < T) {
        double hi = T;
        double fHi = 0;
        bool atTurn = false;
        if (!monotone) {
            const bool firstNearer = first < second;
            double& nearer = firstNearer ? first : second;
            const double tau = (nearer + phi) / f.omega;
            nearer += turn;
            if (!(tau > lo))
                continue;
            if (tau < T) {
                hi = tau;
                fHi = (firstNearer ? top : -top) + f.c + f.d * tau;
                atTurn = true;
            }
        }
        if (!atTurn)
            fHi = f.At(hi, atT.Get());
        if (fLo > 0 && fHi <= 0)
            return EndBracket{lo, hi, fLo, fHi, loTurns, atTurn, r, phi};
        lo = hi;
        fLo = fHi;
        loTurns = atTurn;
    }
    return std::nullopt;
}

Root EndIn(const Wave& f, const std::optional<EndBracket>& b)
{
    return b ? RootBetween(f, *b) : Root{kInfinity, std::nullopt};
}

// The first τ in (0, T] where f, positive before, reaches 0; infinity if it lasts to T.
Root FirstEnd(const Wave& f, double T, LazyPhase& atT)
{
    return EndIn(f, EndBracketOf(f, T, atT));
}

// With the rectifier off, where it turns on (P or N) first, and when: only the earlier of the two
// ends is polished, unless the other's bracket starts before it.
std::pair<Root, Rectifier> OffEnd(const Vec& z, const Tank& t, double T, LazyPhase& atT)
{
    const Wave upWave = OffLeft(Rectifier::P, z, t);
    const Wave downWave = OffLeft(Rectifier::N, z, t);
    const std::optional<EndBracket> upBracket = EndBracketOf(upWave, T, atT);
    const std::optional<EndBracket> downBracket = EndBracketOf(downWave, T, atT);
    Root up{kInfinity, std::nullopt};
    Root down{kInfinity, std::nullopt};
    if (upBracket && (!downBracket || upBracket->lo <= downBracket->lo)) {
        up = EndIn(upWave, upBracket);
        if (downBracket && downBracket->lo < up.tau)
            down = EndIn(downWave, downBracket);
    } else if (downBracket) {
        down = EndIn(downWave, downBracket);
        if (upBracket && upBracket->lo <= down.tau)
            up = EndIn(upWave, upBracket);
    }
    return up.tau <= down.tau ? std::pair{up, Rectifier::P} : std::pair{down, Rectifier::N};
}

// Where I = Im the state is decided by what the rectifier off would put across Lm.
Rectifier StateAtZeroCurrent(const Vec& z, const Tank& t)
{
    const double vp = t.kappa * (z[kOne] - z[kV]);
    if (vp >= z[kGain])
        return Rectifier::P;
    if (vp <= -z[kGain])
        return Rectifier::N;
    return Rectifier::O;
}

// The gradient of I − Im, whose zero ends P and N.
Vec CurrentGradient()
{
    return {1, 0, -1, 0, 0, 0};
}

// A change of state where e(z) = 0 moves in time by −(∇e·dz)/(∇e·f) when z moves: the derivative of
// z(τ) with respect to z(0) jumps by the difference of the two rates times that.
void Saltation(Mat& sens, const Vec& gradient, Rectifier from, Rectifier to, const Vec& z, const Tank& t)
{
    const Vec before = Rate(from, t, z);
    const Vec after = Rate(to, t, z);
    double speed = 0;
    for (int i = 0; i < kComponents; ++i)
        speed += gradient[i] * before[i];
    Vec shift{};
    for (Component j : kStarts) {
        for (int i = 0; i < kComponents; ++i)
            shift[j] += gradient[i] * sens[i][j];
        shift[j] /= -speed;
    }
    for (Component i : kFollowed)
        for (Component j : kStarts)
            sens[i][j] += (before[i] - after[i]) * shift[j];
}

struct Interval {
    Rectifier state;
    double length;
    Vec start;
};

// Follows z from the − to + edge through the half period, and with sens the derivative of z(τ) with
// respect to z(0), through every state change (the change's time moves with z(0)). Starting at
// I = Im, the derivative is the one for I − Im just on the side of `side`: a moment of conduction in
// that direction first. Returns the state the half period ends in; none where the states change
// more often than the tank can ring through, or the work's budget is spent. size, where given, is
// raised to the largest |I|, |V| and |Im| at the ends of the intervals.
std::optional<Rectifier> FollowHalfPeriod(const Tank& t, Vec& z, Mat* sens, std::vector<Interval>* log, Work* work, double* size,
                      Rectifier side = Rectifier::N)
{
    const auto measure = [&] {
        if (size)
            *size = std::max({*size, std::fabs(z[kI]), std::fabs(z[kV]), std::fabs(z[kIm])});
    };
    measure();
    const double dI = z[kI] - z[kIm];
    Rectifier state = dI > 0 ? Rectifier::P : dI < 0 ? Rectifier::N : StateAtZeroCurrent(z, t);
    if (sens && dI == 0 && state != side)
        Saltation(*sens, CurrentGradient(), side, state, z, t);
    const int maxIntervals = 64 + static_cast<int>(8 * t.halfPeriod / kPi);
    double tau = 0;
    for (int n = 0; n < maxIntervals; ++n) {
        if (work && ++work->used.intervals > kExactIntervalBudget)
            return std::nullopt;
        const double left = t.halfPeriod - tau;
        const double omega = state == Rectifier::O ? t.w : 1.0;
        LazyPhase atLeft(omega, left);
        Root end{kInfinity, std::nullopt};
        Rectifier next = state;
        if (state == Rectifier::O) {
            std::tie(end, next) = OffEnd(z, t, left, atLeft);
        } else {
            end = FirstEnd(ConductionLeft(state, z, t), left, atLeft);
        }
        const bool last = !(end.tau < left);
        const double length = last ? left : end.tau;
        if (log)
            log->push_back({state, length, z});
        const Phase phase = last ? atLeft.Get() : end.phase ? *end.phase : PhaseAt(omega, length);
        const Mat e = Transition(state, t, length, phase);
        z = Times(e, z);
        if (sens)
            *sens = Propagated(e, *sens);
        measure();
        if (last)
            return state;
        tau += length;
        // Every change happens at I = Im; rounding is not allowed to start the next state off it.
        z[kIm] = z[kI];
        Vec gradient = CurrentGradient();
        if (state == Rectifier::O) {
            // Off ends where vp = κ(s − V) reaches σM.
            const double sigma = Sign(next);
            gradient = {0, sigma * t.kappa, 0, 0, 1, -sigma * t.kappa};
        } else {
            // P or N ends where its current falls to 0, so that its own condition no longer holds:
            // where the voltages say otherwise they are within rounding of a tangency, and the state
            // that lasted no time is not allowed to start again and run on with the wrong sign.
            next = StateAtZeroCurrent(z, t);
            if (next == state)
                next = Rectifier::O;
        }
        if (sens)
            Saltation(*sens, gradient, state, next, z, t);
        state = next;
    }
    return std::nullopt;
}

Vec StartOf(const Orbit& p)
{
    return {p[kStartI], p[kStartV], p[kStartIm], 0, p[kOrbitGain], 1};
}

double Norm(const Orbit& v)
{
    double s = 0;
    for (double x : v)
        s += x * x;
    return std::sqrt(s);
}

double Size(const Orbit& p)
{
    double s = 1;
    for (double x : p)
        s = std::max(s, std::fabs(x));
    return s;
}

// Newton lands a start on I = Im only to rounding; on it, it stays there exactly, so that the state
// at τ = 0 is decided by the voltages and both sides' derivatives can be had.
void SnapToZeroCurrent(Orbit& p)
{
    if (std::fabs(p[kStartI] - p[kStartIm]) <= kOnZeroCurrent * Size(p))
        p[kStartIm] = p[kStartI];
}

struct Evaluation {
    Orbit r;  // the orbit's four equations, zero on it
    Jacobian jacobian;
    double norm;
    // The size of the terms each equation sums: every interval's map mixes I, V and Im with the gain
    // and the bridge's 1, and the charge is their integral over the half period, over its length.
    double size;
    // The equations' derivative with respect to the half period's length: only its last interval
    // stretches, so it is the rate there.
    Orbit byHalfPeriod;
    std::vector<Interval> intervals;  // the half period's, where asked for
};

// The orbit's four equations at p, and their Jacobian (taken on `side` of I(0) = Im(0) there); with
// logged, the intervals followed.
std::optional<Evaluation> Evaluate(const Tank& t, const Orbit& p, Rectifier side, Work& work, bool logged = false)
{
    if (work.Spent())
        return std::nullopt;
    ++work.used.evaluations;
    Vec z = StartOf(p);
    Mat sens = Identity();
    Evaluation e;
    e.size = std::max(1.0, p[kOrbitGain]);
    const std::optional<Rectifier> last = FollowHalfPeriod(t, z, &sens, logged ? &e.intervals : nullptr, &work, &e.size, side);
    if (!last)
        return std::nullopt;
    const double load = kLoadCurrentPerQM * t.Q;
    e.r = {z[kI] + p[kStartI], z[kV] + p[kStartV], z[kIm] + p[kStartIm], z[kCharge] / t.halfPeriod - load * p[kOrbitGain]};
    const Vec rate = Rate(*last, t, z);
    e.byHalfPeriod = {rate[kI], rate[kV], rate[kIm], (rate[kCharge] - z[kCharge] / t.halfPeriod) / t.halfPeriod};
    constexpr Component column[kUnknowns] = {kI, kV, kIm, kGain};
    for (int i = 0; i < kUnknowns; ++i)
        for (int j = 0; j < kUnknowns; ++j)
            e.jacobian[i][j] = i < kOrbitGain ? sens[column[i]][column[j]] + (i == j ? 1 : 0)
                                              : sens[kCharge][column[j]] / t.halfPeriod - (j == kOrbitGain ? load : 0);
    e.norm = Norm(e.r);
    if (!std::isfinite(e.norm))
        return std::nullopt;
    return e;
}

// Gaussian elimination with partial pivoting; false when a pivot vanishes.
bool Solve(Jacobian a, Orbit& b)
{
    for (int c = 0; c < kUnknowns; ++c) {
        int pivot = c;
        for (int i = c + 1; i < kUnknowns; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[pivot][c]))
                pivot = i;
        if (!(std::fabs(a[pivot][c]) > 0))
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (int i = c + 1; i < kUnknowns; ++i) {
            const double f = a[i][c] / a[c][c];
            for (int j = c; j < kUnknowns; ++j)
                a[i][j] -= f * a[c][j];
            b[i] -= f * b[c];
        }
    }
    for (int c = kUnknowns - 1; c >= 0; --c) {
        for (int j = c + 1; j < kUnknowns; ++j)
            b[c] -= a[c][j] * b[j];
        b[c] /= a[c][c];
    }
    return true;
}

struct NewtonStep {
    Orbit p;
    Evaluation at;
    double length;  // of the full step
};

// Newton's step from p, shortened until the equations shrink; close in, where rounding decides
// whether they do, the full step.
std::optional<NewtonStep> StepFrom(const Tank& t, const Orbit& p, const Evaluation& at, const Jacobian& jacobian,
                                   Work& work, bool logged)
{
    Orbit delta = at.r;
    for (double& d : delta)
        d = -d;
    if (!Solve(jacobian, delta))
        return std::nullopt;
    const double length = Norm(delta);
    const bool closeIn = length <= kCloseIn * Size(p);
    // The gain stays positive: a step takes at most nine tenths of it.
    double lambda = 1;
    if (delta[kOrbitGain] < -0.9 * p[kOrbitGain])
        lambda = -0.9 * p[kOrbitGain] / delta[kOrbitGain];
    for (int h = 0; h < kMaxStepHalvings; ++h, lambda /= 2) {
        Orbit trial = p;
        for (int i = 0; i < kUnknowns; ++i)
            trial[i] += lambda * delta[i];
        SnapToZeroCurrent(trial);
        std::optional<Evaluation> e = Evaluate(t, trial, Rectifier::N, work, logged);
        if (e && (e->norm < at.norm || (closeIn && lambda == 1)))
            return NewtonStep{trial, std::move(*e), length};
    }
    return std::nullopt;
}

// Each equation within the tolerance of its own size.
bool Holds(const Evaluation& e)
{
    for (int i = 0; i < kUnknowns; ++i)
        if (!(std::fabs(e.r[i]) <= kOrbitTolerance * e.size))
            return false;
    return true;
}

// What the last pass through an orbit's half period saw, so that describing it needs no other.
struct Followed {
    std::vector<Interval> intervals;
    double size = 0;  // as Evaluation's
};

// dM/dg on an orbit: its equations F stay zero as g moves the half period τh = π/g, so that
// J dp/dg = −∂F/∂τh · dτh/dg, with dτh/dg = −τh/g.
std::optional<double> GainSlope(const Evaluation& at, const Tank& t)
{
    Orbit dp = at.byHalfPeriod;
    if (!Solve(at.jacobian, dp))
        return std::nullopt;
    const double g = kPi / t.halfPeriod;
    return dp[kOrbitGain] * t.halfPeriod / g;
}

// Newton's method on the orbit's four equations from a guess; followed, where given, gets the
// orbit's own intervals, and slope dM/dg there.
std::optional<Orbit> SolveOrbit(const Tank& t, Orbit p, Work& work, Followed* followed = nullptr,
                                std::optional<double>* slope = nullptr)
{
    if (!(p[kOrbitGain] > 0))
        return std::nullopt;
    SnapToZeroCurrent(p);
    const bool logged = followed != nullptr;
    std::optional<Evaluation> at = Evaluate(t, p, Rectifier::N, work, logged);
    if (!at)
        return std::nullopt;
    for (int step = 0; step < kMaxNewtonSteps && at->norm > kRoundingFloor * Size(p); ++step) {
        std::optional<NewtonStep> best = StepFrom(t, p, *at, at->jacobian, work, logged);
        // At I(0) = Im(0) the equations have a kink: where the step falls short, the derivative from
        // the other side may be the one that points at the orbit.
        if (p[kStartI] == p[kStartIm] && (!best || best->at.norm > at->norm / 2))
            if (const std::optional<Evaluation> other = Evaluate(t, p, Rectifier::P, work))
                if (std::optional<NewtonStep> s = StepFrom(t, p, *at, other->jacobian, work, logged);
                    s && (!best || s->at.norm < best->at.norm))
                    best = std::move(s);
        if (!best)
            break;
        const double before = at->norm;
        p = best->p;
        at = std::move(best->at);
        // A step at the rounding's scale, or one that no longer shrinks the equations fast.
        if (best->length <= kRoundingFloor * Size(p) || (best->length <= kCloseIn * Size(p) && at->norm > before / 2))
            break;
    }
    if (!Holds(*at))
        return std::nullopt;
    if (followed) {
        followed->intervals = std::move(at->intervals);
        followed->size = at->size;
    }
    if (slope)
        *slope = GainSlope(*at, t);
    return p;
}

// The first-harmonic answer in the time domain: the bridge's fundamental (4/π) sin gτ drives
// j(g − 1/g) in series with jkg parallel to 1/Q; x(0) is each phasor's imaginary part.
Orbit FirstHarmonicGuess(double g, double k, double Q)
{
    using Complex = std::complex<double>;
    const Complex magnetising(0, k * g);
    const Complex load(1 / Q, 0);
    const Complex primary = magnetising * load / (magnetising + load);
    const Complex current = (4 / kPi) / (Complex(0, g - 1 / g) + primary);
    const Complex vp = current * primary;
    return {current.imag(), (current / Complex(0, g)).imag(), (vp / magnetising).imag(), std::abs(vp) * kPi / 4};
}

// Continuation's first step, in log g.
constexpr double kFirstContinuationStep = 0.02;

// From an orbit found at g0 to g, in steps that grow while they succeed and shrink when they fail.
std::optional<Orbit> Continue(double g0, Orbit p, double g, double k, double Q, Work& work)
{
    constexpr double kSmallestStep = 1e-7;
    double step = kFirstContinuationStep;
    double at = std::log(g0);
    const double target = std::log(g);
    Orbit before = p;
    double atBefore = at;
    while (at != target) {
        if (work.Spent())
            return std::nullopt;
        const double next = target > at ? std::min(target, at + step) : std::max(target, at - step);
        // The line through the last two orbits guesses the next.
        Orbit guess = p;
        if (atBefore != at)
            for (int i = 0; i < kUnknowns; ++i)
                guess[i] += (p[i] - before[i]) * (next - at) / (at - atBefore);
        // The last step lands on g itself, not on exp(log g).
        const Tank tank = MakeTank(next == target ? g : std::exp(next), k, Q);
        std::optional<Orbit> found = SolveOrbit(tank, guess, work);
        if (!found && atBefore != at)
            found = SolveOrbit(tank, p, work);
        if (!found) {
            // While the step still reaches the target, the next try would be this one again, and
            // would fail the same way.
            do
                step /= 2;
            while (step >= std::fabs(target - at) && step >= kSmallestStep);
            if (step < kSmallestStep)
                return std::nullopt;
            continue;
        }
        before = p;
        atBefore = at;
        p = *found;
        at = next;
        step *= 1.5;
    }
    return p;
}

bool Positive(double v)
{
    return v > 0 && std::isfinite(v);
}

std::optional<Orbit> OrbitAt(double g, double k, double Q, Work& work)
{
    if (std::optional<Orbit> p = SolveOrbit(MakeTank(g, k, Q), FirstHarmonicGuess(g, k, Q), work))
        return p;
    const std::optional<Orbit> start =
        SolveOrbit(MakeTank(kSafeStartG, k, Q), FirstHarmonicGuess(kSafeStartG, k, Q), work);
    if (!start || g == kSafeStartG)
        return std::nullopt;
    return Continue(kSafeStartG, *start, g, k, Q, work);
}

// The largest |centre + a cos ωτ + b sin ωτ| over [0, T]: at the ends, or where the swing peaks.
double LargestMagnitude(double centre, double a, double b, double omega, double T)
{
    const double amplitude = std::hypot(a, b);
    const double phase = std::atan2(b, a);
    double largest = std::max(std::fabs(centre + a), std::fabs(centre + a * std::cos(omega * T) + b * std::sin(omega * T)));
    const auto reached = [&](double angle) {
        const double turn = 2 * kPi;
        return angle - turn * std::floor(angle / turn) <= omega * T;
    };
    if (reached(phase))
        largest = std::max(largest, std::fabs(centre + amplitude));
    if (reached(phase + kPi))
        largest = std::max(largest, std::fabs(centre - amplitude));
    return largest;
}

// ∫₀^T (a cos ωτ + b sin ωτ)² dτ.
double SquareIntegral(double a, double b, double omega, double T)
{
    const double angle = 2 * omega * T;
    return (a * a + b * b) * T / 2 + (a * a - b * b) * std::sin(angle) / (4 * omega)
           + a * b * (1 - std::cos(angle)) / (2 * omega);
}

std::string StateNames(const std::vector<Interval>& intervals, double halfPeriod)
{
    std::string names;
    for (const Interval& i : intervals) {
        if (i.length < kShortestNamedInterval * halfPeriod)
            continue;
        const char letter = i.state == Rectifier::P ? 'P' : i.state == Rectifier::N ? 'N' : 'O';
        if (names.empty() || names.back() != letter)
            names += letter;
    }
    return names;
}

// ZVS from the current at the switching instant, undecided inside the tolerance the orbit's
// equation for I was held to.
Zvs ZvsOf(double iSwitch, double size)
{
    if (std::fabs(iSwitch) <= kOrbitTolerance * size)
        return Zvs::Undecided;
    return iSwitch < 0 ? Zvs::Yes : Zvs::No;
}

// Everything a reader wants of one orbit, from its half period's intervals.
ExactPoint Described(double g, const Tank& t, const Orbit& p, const Followed& followed)
{
    const std::vector<Interval>& intervals = followed.intervals;
    const double size = followed.size;
    double squares = 0;
    double iPeak = 0;
    double vPeak = 0;
    for (const Interval& i : intervals) {
        const Vec& s = i.start;
        const bool off = i.state == Rectifier::O;
        const double omega = off ? t.w : 1.0;
        const double centre = off ? s[kOne] : s[kOne] - Sign(i.state) * s[kGain];
        // I = I0 cos ωτ − ω(V0 − centre) sin ωτ,  V = centre + (V0 − centre) cos ωτ + (I0/ω) sin ωτ.
        const double iSine = -omega * (s[kV] - centre);
        squares += SquareIntegral(s[kI], iSine, omega, i.length);
        iPeak = std::max(iPeak, LargestMagnitude(0, s[kI], iSine, omega, i.length));
        vPeak = std::max(vPeak, LargestMagnitude(centre, s[kV] - centre, s[kI] / omega, omega, i.length));
    }
    return {g,
            p[kOrbitGain],
            StateNames(intervals, t.halfPeriod),
            p[kStartI],
            ZvsOf(p[kStartI], size),
            std::sqrt(squares / t.halfPeriod),
            iPeak,
            vPeak,
            {p[kStartI], p[kStartV], p[kStartIm]}};
}

// The same from one more pass through the half period.
ExactPoint Describe(double g, const Tank& t, const Orbit& p, Followed& followed)
{
    followed.intervals.clear();
    Vec z = StartOf(p);
    followed.size = std::max(1.0, p[kOrbitGain]);
    FollowHalfPeriod(t, z, nullptr, &followed.intervals, nullptr, &followed.size);
    return Described(g, t, p, followed);
}

Orbit OrbitOf(const ExactPoint& point)
{
    return {point.start.I, point.start.V, point.start.Im, point.gain};
}

// The orbit at g, from the orbit nearest to it that is already known.
std::optional<Orbit> OrbitNear(double g, double k, double Q, double gKnown, const Orbit& known, Work& work)
{
    // Within continuation's first step, that step is this very solve.
    if (std::fabs(std::log(g) - std::log(gKnown)) > kFirstContinuationStep)
        if (std::optional<Orbit> p = SolveOrbit(MakeTank(g, k, Q), known, work))
            return p;
    return Continue(gKnown, known, g, k, Q, work);
}

// Thrown out of a root search where M has no orbit to be read at some g.
struct NoOrbitOnTheWay : std::exception {};

// The gain's largest value between lo and hi, around a sample at mid that is at least as high as
// both ends: where dM/dg, from the orbit's own derivatives, changes sign. The slope pins a smooth
// peak's g to rounding, where the gain alone, flat there, pins it only to half a double's digits and
// its last printed digits would follow the arithmetic's rounding. At a corner, where two sequences
// of states meet, the slope jumps across zero and its root is the corner. Where the slopes make no
// bracket, or a probe finds no orbit, Brent's search on the gain itself.
GainPoint PolishedPeak(double lo, double mid, double hi, double k, double Q, const std::array<Orbit, 3>& samples,
                       ExactWork* total)
{
    const Orbit& known = samples[1];
    struct Probe {
        double g;
        std::optional<Orbit> orbit;
        std::optional<double> slope;
    };
    // The samples' own orbits first: across a sharp peak the orbit on one side may not be reached
    // from the other's.
    std::vector<Probe> probes;
    const double sampleG[] = {lo, mid, hi};
    for (int i = 0; i < 3; ++i)
        probes.push_back({sampleG[i], samples[i], std::nullopt});
    // The whole polish within one solve's budget: where no probe reaches an orbit, the search ends.
    long evaluationsLeft = kExactEvaluationBudget;
    const auto budget = [&](long limit) { return Work{{}, std::min(limit, evaluationsLeft)}; };
    const auto spend = [&](const Work& work) {
        evaluationsLeft -= work.used.evaluations;
        work.AddTo(total);
    };
    // Each probe from the nearest orbit known; where that is too far (a sharp peak at light load),
    // from the first-harmonic answer, then by continuation: a probe without an orbit would end the
    // search.
    const auto probe = [&](double g) -> Probe {
        double gNear = mid;
        const Orbit* near = &known;
        for (const Probe& p : probes) {
            if (p.g == g && (p.slope || !p.orbit))
                return p;
            if (p.orbit && std::fabs(p.g - g) < std::fabs(gNear - g)) {
                gNear = p.g;
                near = &*p.orbit;
            }
        }
        Probe p{g, std::nullopt, std::nullopt};
        const Tank t = MakeTank(g, k, Q);
        // A warm start converges in a few steps or not at all: Newton's wanderings from too far are
        // cut short.
        constexpr long kWarmStartEvaluations = 16;
        Work warm = budget(kWarmStartEvaluations);
        p.orbit = SolveOrbit(t, *near, warm, nullptr, &p.slope);
        spend(warm);
        if (!p.orbit) {
            Work work = budget(kExactEvaluationBudget);
            p.orbit = SolveOrbit(t, FirstHarmonicGuess(g, k, Q), work, nullptr, &p.slope);
            if (!p.orbit)
                if (const std::optional<Orbit> reached = Continue(gNear, *near, g, k, Q, work))
                    p.orbit = SolveOrbit(t, *reached, work, nullptr, &p.slope);
            spend(work);
        }
        probes.push_back(std::move(p));
        return probes.back();
    };
    const GainPoint sample{mid, known[kOrbitGain]};
    const auto higher = [&](const GainPoint& a) { return a.gain > sample.gain ? a : sample; };
    const auto slope = [&](double g) {
        const Probe p = probe(g);
        if (!p.slope)
            throw NoOrbitOnTheWay();
        return *p.slope;
    };
    try {
        const double atMid = slope(mid);
        if (atMid == 0)
            return sample;
        const double from = atMid > 0 ? mid : lo;
        const double to = atMid > 0 ? hi : mid;
        const RootResult<double> root = RootInBracket(slope, from, to, atMid > 0 ? atMid : slope(lo),
                                                      atMid > 0 ? slope(hi) : atMid);
        if (root.outcome == SolveOutcome::Converged)
            return higher({root.x, (*probe(root.x).orbit)[kOrbitGain]});
    } catch (const NoOrbitOnTheWay&) {
    }
    const MinimumResult<double> least = MinimumInBracket(
        [&](double g) {
            const Probe p = probe(g);
            return p.orbit ? -(*p.orbit)[kOrbitGain] : std::numeric_limits<double>::max();
        },
        lo, hi);
    return least.outcome == SolveOutcome::Converged ? higher({least.x, -least.fx}) : sample;
}

// The exact point at g, from an orbit known at gKnown.
std::optional<ExactPoint> PointNear(double g, double k, double Q, double gKnown, const Orbit& known)
{
    Work work;
    const std::optional<Orbit> p = OrbitNear(g, k, Q, gKnown, known, work);
    if (!p)
        return std::nullopt;
    Followed followed;
    return Describe(g, MakeTank(g, k, Q), *p, followed);
}

ExactCrossing Gap()
{
    return {CrossingOutcome::Gap, std::nullopt};
}

ExactCrossing FoundAt(const std::optional<ExactPoint>& point)
{
    return point ? ExactCrossing{CrossingOutcome::Found, point} : Gap();
}

// M(g) = G between two samples on either side of it.
ExactCrossing CrossingBetween(double gIn, double gOut, double G, double k, double Q, double gKnown, const Orbit& known)
{
    const auto excess = [&](double g) {
        Work work;
        const std::optional<Orbit> p = OrbitNear(g, k, Q, gKnown, known, work);
        if (!p)
            throw NoOrbitOnTheWay();
        return (*p)[kOrbitGain] - G;
    };
    try {
        const double fIn = excess(gIn);
        const double fOut = excess(gOut);
        const bool upwards = gIn < gOut;
        const RootResult<double> root = RootInBracket(excess, upwards ? gIn : gOut, upwards ? gOut : gIn,
                                                      upwards ? fIn : fOut, upwards ? fOut : fIn);
        // No bracket: the samples' orbits and those found again disagree; a budget or a failure: no
        // orbit on the way. Either way nothing is known of the crossing.
        if (root.outcome != SolveOutcome::Converged)
            return Gap();
        return FoundAt(PointNear(root.x, k, Q, gKnown, known));
    } catch (const NoOrbitOnTheWay&) {
        return Gap();
    }
}

}  // namespace

std::optional<ExactPoint> ExactGainAt(double g, double k, double Q, ExactWork* total)
{
    if (!(g >= kExactLowestG && g <= kExactHighestG) || !Positive(k) || !Positive(Q))
        return std::nullopt;
    Work work;
    const std::optional<Orbit> p = OrbitAt(g, k, Q, work);
    work.AddTo(total);
    if (!p)
        return std::nullopt;
    Followed followed;
    return Describe(g, MakeTank(g, k, Q), *p, followed);
}

ExactCurve SweepExact(double k, double Q, ExactWork* total)
{
    ExactCurve curve;
    const std::vector<double>& grid = SweepGrid();
    curve.samples.reserve(grid.size());
    for (const double g : grid)
        curve.samples.push_back({g, std::nullopt});
    if (!Positive(k) || !Positive(Q))
        return curve;
    const std::size_t n = curve.samples.size();
    std::size_t first = 0;
    while (first + 1 < n && curve.samples[first].g < kSafeStartG)
        ++first;
    std::vector<std::optional<Orbit>> orbits(n);
    // Each sample's half period as its solve last followed it; empty where it came another way.
    std::vector<Followed> followed(n);
    {
        Work work;
        orbits[first] = OrbitAt(curve.samples[first].g, k, Q, work);
        work.AddTo(total);
    }
    // Outwards from the start, each orbit from its neighbours': the parabola through the last three
    // on equal steps guesses the next.
    for (const int direction : {1, -1}) {
        std::vector<std::size_t> behind;  // the last few solved samples in a row, nearest first
        if (orbits[first])
            behind.push_back(first);
        for (std::size_t i = first + direction; i < n; i += direction) {
            const double g = curve.samples[i].g;
            Work work;
            if (behind.empty()) {
                orbits[i] = OrbitAt(g, k, Q, work);
            } else {
                const Orbit& p1 = *orbits[behind[0]];
                Orbit guess = p1;
                if (behind.size() == 2)
                    for (int j = 0; j < kUnknowns; ++j)
                        guess[j] = 2 * p1[j] - (*orbits[behind[1]])[j];
                if (behind.size() == 3)
                    for (int j = 0; j < kUnknowns; ++j)
                        guess[j] = 3 * (p1[j] - (*orbits[behind[1]])[j]) + (*orbits[behind[2]])[j];
                orbits[i] = SolveOrbit(MakeTank(g, k, Q), guess, work, &followed[i]);
                if (!orbits[i])
                    orbits[i] = OrbitNear(g, k, Q, curve.samples[behind[0]].g, p1, work);
            }
            work.AddTo(total);
            if (!orbits[i]) {
                behind.clear();
                continue;
            }
            // Only neighbours in a row make a parabola.
            if (!behind.empty() && behind[0] + direction != i)
                behind.clear();
            behind.insert(behind.begin(), i);
            if (behind.size() > 3)
                behind.pop_back();
        }
    }
    std::optional<std::size_t> highest;
    Followed again;
    for (std::size_t i = 0; i < n; ++i) {
        if (!orbits[i])
            continue;
        const double g = curve.samples[i].g;
        curve.samples[i].point = followed[i].intervals.empty() ? Describe(g, MakeTank(g, k, Q), *orbits[i], again)
                                                               : Described(g, MakeTank(g, k, Q), *orbits[i], followed[i]);
        if (!highest || (*orbits[i])[kOrbitGain] > (*orbits[*highest])[kOrbitGain])
            highest = i;
    }
    if (!highest)
        return curve;
    const std::size_t h = *highest;
    curve.peakIndex = h;
    // The maximum may lie between the highest sample and a neighbour without an orbit.
    if ((h > 0 && !orbits[h - 1]) || (h + 1 < n && !orbits[h + 1])) {
        curve.peakOutcome = PeakOutcome::BesideGap;
        return curve;
    }
    if (h == 0 || h + 1 == n) {
        curve.peakOutcome = PeakOutcome::GridEnd;
        curve.peak = GainPoint{curve.samples[h].g, (*orbits[h])[kOrbitGain]};
        return curve;
    }
    curve.peakOutcome = PeakOutcome::Polished;
    curve.peak = PolishedPeak(curve.samples[h - 1].g, curve.samples[h].g, curve.samples[h + 1].g, k, Q,
                              {*orbits[h - 1], *orbits[h], *orbits[h + 1]}, total);
    return curve;
}

ExactCrossings ExactCrossingsOf(const ExactCurve& curve, double k, double Q, double G)
{
    ExactCrossings crossings;
    if (!curve.peak || !curve.peakIndex || !(curve.peak->gain >= G))
        return crossings;
    crossings.reachable = true;
    const std::vector<ExactSample>& samples = curve.samples;
    const std::size_t top = *curve.peakIndex;
    const ExactPoint& topPoint = *samples[top].point;
    const GainPoint peak = *curve.peak;
    if (peak.gain == G) {
        crossings.below = crossings.above = FoundAt(PointNear(peak.g, k, Q, topPoint.g, OrbitOf(topPoint)));
        return crossings;
    }
    // Walk away from the peak until the curve is below G; the crossing lies in the last step.
    const auto walk = [&](int direction) -> ExactCrossing {
        double gIn = peak.g;
        double gKnown = topPoint.g;
        Orbit known = OrbitOf(topPoint);
        for (std::size_t i = top;; i += direction) {
            if (i >= samples.size())
                return {CrossingOutcome::NotOnGrid, std::nullopt};
            if (!samples[i].point)
                return Gap();
            const ExactPoint& s = *samples[i].point;
            if ((s.g - peak.g) * direction <= 0)
                continue;
            if (s.gain < G)
                return CrossingBetween(gIn, s.g, G, k, Q, gKnown, known);
            gIn = gKnown = s.g;
            known = OrbitOf(s);
        }
    };
    crossings.below = walk(-1);
    crossings.above = walk(1);
    return crossings;
}

std::optional<ExactPoint> ExactGainNear(double g, double k, double Q, const ExactPoint& known)
{
    if (!(g >= kExactLowestG && g <= kExactHighestG) || !Positive(k) || !Positive(Q))
        return std::nullopt;
    Work work;
    const std::optional<Orbit> p = OrbitNear(g, k, Q, known.g, OrbitOf(known), work);
    if (!p)
        return std::nullopt;
    Followed followed;
    return Describe(g, MakeTank(g, k, Q), *p, followed);
}

std::vector<ExactInterval> ExactIntervalsOf(const ExactPoint& point, double k)
{
    std::vector<Interval> intervals;
    Vec z = StartOf(OrbitOf(point));
    // The load enters only the charge balance, never the path through the half period.
    constexpr double kAnyQ = 1;
    Work work;
    FollowHalfPeriod(MakeTank(point.g, k, kAnyQ), z, nullptr, &intervals, &work, nullptr);
    std::vector<ExactInterval> stretches;
    for (const Interval& i : intervals)
        stretches.push_back({i.state == Rectifier::P ? 'P' : i.state == Rectifier::N ? 'N' : 'O', i.length,
                             {i.start[kI], i.start[kV], i.start[kIm]}});
    return stretches;
}
