#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

// The one bracketed root finder and the one bracketed minimiser of the numerics, over Boost.Math's
// TOMS 748 and Brent. Each says how it ended; neither returns a guess as an answer.

enum class SolveOutcome {
    Converged,  // within the tolerance
    NoBracket,  // the ends do not differ in sign
    Budget,     // the iteration limit came first: x is the best so far
    Failed,     // the function gave no number on the way
};

template <class T = double>
struct RootResult {
    SolveOutcome outcome = SolveOutcome::Failed;
    T x = 0;  // the end of the last bracket nearer the root
    T fx = 0;
    int iterations = 0;
};

inline constexpr int kSolverIterations = 200;

// A root of f in [lo, hi], with f(lo) = fLo and f(hi) = fHi of opposite signs (or one of them 0),
// to a bracket of relative width relTolerance (4 ulp of T by default: full precision).
// f is T -> T; T is double or long double.
template <class T, class F>
RootResult<T> RootInBracket(F f, T lo, T hi, T fLo, T fHi, T relTolerance = 4 * std::numeric_limits<T>::epsilon(),
                            int maxIterations = kSolverIterations)
{
    RootResult<T> r;
    if (std::isnan(fLo) || std::isnan(fHi))
        return r;
    if (fLo == 0 || fHi == 0) {
        r.outcome = SolveOutcome::Converged;
        r.x = fLo == 0 ? lo : hi;
        return r;
    }
    if (!((fLo < 0) != (fHi < 0))) {
        r.outcome = SolveOutcome::NoBracket;
        return r;
    }
    std::uintmax_t iterations = static_cast<std::uintmax_t>(maxIterations);
    const auto close = [relTolerance](T a, T b) {
        return b - a <= relTolerance * std::max(std::fabs(a), std::fabs(b));
    };
    try {
        const auto [a, b] = boost::math::tools::toms748_solve(f, lo, hi, fLo, fHi, close, iterations);
        const T fa = f(a);
        const T fb = f(b);
        r.x = std::fabs(fa) <= std::fabs(fb) ? a : b;
        r.fx = std::fabs(fa) <= std::fabs(fb) ? fa : fb;
        r.iterations = static_cast<int>(iterations);
        if (std::isnan(fa) || std::isnan(fb))
            r.outcome = SolveOutcome::Failed;
        else
            r.outcome = close(a, b) || fa == 0 || fb == 0 ? SolveOutcome::Converged : SolveOutcome::Budget;
    } catch (const std::exception&) {
        r.outcome = SolveOutcome::Failed;
    }
    return r;
}

template <class T = double>
struct MinimumResult {
    SolveOutcome outcome = SolveOutcome::Failed;
    T x = 0;
    T fx = 0;
    int iterations = 0;
};

// The minimum of f on [lo, hi] by Brent's method, to about half of T's digits in x (the most a
// minimum's position holds). f is T -> T. Brent counts down its limit and stops early only on
// convergence, so a count that reaches the limit is the budget spent; a limit below 1 is spent at once.
template <class T, class F>
MinimumResult<T> MinimumInBracket(F f, T lo, T hi, int maxIterations = kSolverIterations)
{
    MinimumResult<T> r;
    if (maxIterations < 1) {
        r.outcome = SolveOutcome::Budget;
        r.x = lo + (hi - lo) / 2;
        r.fx = f(r.x);
        return r;
    }
    std::uintmax_t iterations = static_cast<std::uintmax_t>(maxIterations);
    try {
        const auto [x, fx] = boost::math::tools::brent_find_minima(f, lo, hi, std::numeric_limits<T>::digits / 2,
                                                                    iterations);
        r.x = x;
        r.fx = fx;
        r.iterations = static_cast<int>(iterations);
        r.outcome = std::isfinite(fx) ? (iterations < static_cast<std::uintmax_t>(maxIterations) ? SolveOutcome::Converged
                                                                                                 : SolveOutcome::Budget)
                                      : SolveOutcome::Failed;
    } catch (const std::exception&) {
        r.outcome = SolveOutcome::Failed;
    }
    return r;
}
