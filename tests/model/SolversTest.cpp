#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Solvers.h"

// The library's two solvers on functions whose roots and minima are known to more digits than a long
// double holds, and the outcome each reports when it cannot answer.

namespace {

template <class T>
class Solvers : public ::testing::Test {};

using Types = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(Solvers, Types);

// cos x = x, and x³ = 2, to 36 digits.
constexpr long double kDottie = 0.739085133215160641655312087673873404L;
constexpr long double kCubeRootOfTwo = 1.25992104989487316476721060727822835L;

template <class T>
struct RootCase {
    const char* name;
    T (*f)(T);
    T lo, hi, root;
};

template <class T>
T Dottie(T x)
{
    return std::cos(x) - x;
}

template <class T>
T CubeLessTwo(T x)
{
    return x * x * x - 2;
}

// From far away: a bracket of twelve decades around the root.
template <class T>
T SquareLessTwoFarOut(T x)
{
    return x * x - 2;
}

template <class T>
T NotANumberInside(T x)
{
    return x < T(0.25) ? T(-1) : x > T(0.75) ? T(1) : std::numeric_limits<T>::quiet_NaN();
}

TYPED_TEST(Solvers, RootsToFullPrecision)
{
    using T = TypeParam;
    const T eps = std::numeric_limits<T>::epsilon();
    const RootCase<T> cases[] = {
        {"cos x = x", Dottie<T>, 0, 1, static_cast<T>(kDottie)},
        {"x^3 = 2", CubeLessTwo<T>, 1, 2, static_cast<T>(kCubeRootOfTwo)},
        {"x^2 = 2 from 1e-6 to 1e6", SquareLessTwoFarOut<T>, T(1e-6), T(1e6), std::sqrt(T(2))},
    };
    for (const RootCase<T>& c : cases) {
        const RootResult<T> r = RootInBracket(c.f, c.lo, c.hi, c.f(c.lo), c.f(c.hi));
        EXPECT_EQ(r.outcome, SolveOutcome::Converged) << c.name;
        EXPECT_NEAR(r.x, c.root, 8 * eps * c.root) << c.name;
        EXPECT_LE(r.iterations, kSolverIterations) << c.name;
    }
}

TYPED_TEST(Solvers, RootOutcomesWhereThereIsNoAnswer)
{
    using T = TypeParam;
    const auto noRoot = [](T x) { return x * x + 1; };
    EXPECT_EQ(RootInBracket(noRoot, T(-1), T(1), noRoot(T(-1)), noRoot(T(1))).outcome, SolveOutcome::NoBracket);

    // One step cannot polish a bracket of width 1 to a few ulps; the best so far stays inside it.
    const RootResult<T> budget = RootInBracket(Dottie<T>, T(0), T(1), Dottie(T(0)), Dottie(T(1)),
                                               4 * std::numeric_limits<T>::epsilon(), 1);
    EXPECT_EQ(budget.outcome, SolveOutcome::Budget);
    EXPECT_GE(budget.x, T(0));
    EXPECT_LE(budget.x, T(1));

    const RootResult<T> inside = RootInBracket(NotANumberInside<T>, T(0), T(1), T(-1), T(1));
    EXPECT_EQ(inside.outcome, SolveOutcome::Failed);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    EXPECT_EQ(RootInBracket(Dottie<T>, T(0), T(1), nan, Dottie(T(1))).outcome, SolveOutcome::Failed);

    // A zero at an end is the answer itself.
    const RootResult<T> atEnd = RootInBracket(CubeLessTwo<T>, T(1), std::cbrt(T(2)), T(-1), T(0));
    EXPECT_EQ(atEnd.outcome, SolveOutcome::Converged);
    EXPECT_EQ(atEnd.x, std::cbrt(T(2)));
}

// The iterations a converged solve reports are the limit it needs: that limit converges to the same
// point, one fewer runs out of budget.
TYPED_TEST(Solvers, TheReportedIterationsAreTheLimitThatConverges)
{
    using T = TypeParam;
    const T eps = std::numeric_limits<T>::epsilon();
    const RootResult<T> root = RootInBracket(Dottie<T>, T(0), T(1), Dottie(T(0)), Dottie(T(1)));
    ASSERT_EQ(root.outcome, SolveOutcome::Converged);
    const RootResult<T> sameRoot = RootInBracket(Dottie<T>, T(0), T(1), Dottie(T(0)), Dottie(T(1)), 4 * eps, root.iterations);
    EXPECT_EQ(sameRoot.outcome, SolveOutcome::Converged);
    EXPECT_EQ(sameRoot.x, root.x);
    EXPECT_EQ(RootInBracket(Dottie<T>, T(0), T(1), Dottie(T(0)), Dottie(T(1)), 4 * eps, root.iterations - 1).outcome,
              SolveOutcome::Budget);

    const auto bowl = [](T x) { return std::cosh(x - T(0.3)); };
    const MinimumResult<T> minimum = MinimumInBracket(bowl, T(-2), T(3));
    ASSERT_EQ(minimum.outcome, SolveOutcome::Converged);
    const MinimumResult<T> sameMinimum = MinimumInBracket(bowl, T(-2), T(3), minimum.iterations + 1);
    EXPECT_EQ(sameMinimum.outcome, SolveOutcome::Converged);
    EXPECT_EQ(sameMinimum.x, minimum.x);
    EXPECT_EQ(MinimumInBracket(bowl, T(-2), T(3), minimum.iterations).outcome, SolveOutcome::Budget);
}

TYPED_TEST(Solvers, MinimaToHalfTheDigits)
{
    using T = TypeParam;
    // A minimum's position holds about half of T's digits: f is flat to second order there.
    const T halfDigits = std::sqrt(std::numeric_limits<T>::epsilon());
    const struct {
        const char* name;
        T (*f)(T);
        T lo, hi, at, value;
    } cases[] = {
        {"(x - 2)^2 + 1", [](T x) { return (x - 2) * (x - 2) + 1; }, 0, 5, 2, 1},
        {"cosh(x - 0.3)", [](T x) { return std::cosh(x - T(0.3)); }, -2, 3, T(0.3L), 1},
        // x - ln x has its minimum 1 at x = 1, in a bracket that ends near its pole.
        {"x - ln x", [](T x) { return x - std::log(x); }, T(1e-3), 50, 1, 1},
    };
    for (const auto& c : cases) {
        const MinimumResult<T> r = MinimumInBracket(c.f, c.lo, c.hi);
        EXPECT_EQ(r.outcome, SolveOutcome::Converged) << c.name;
        EXPECT_NEAR(r.x, c.at, 4 * halfDigits * std::fabs(c.at)) << c.name;
        EXPECT_NEAR(r.fx, c.value, 4 * std::numeric_limits<T>::epsilon() * c.value) << c.name;
    }
}

TYPED_TEST(Solvers, MinimumOutcomesWhereThereIsNoAnswer)
{
    using T = TypeParam;
    const auto bowl = [](T x) { return (x - 2) * (x - 2); };
    EXPECT_EQ(MinimumInBracket(bowl, T(0), T(5), 1).outcome, SolveOutcome::Budget);
    // No limit at all is spent at once, not read as no limit.
    EXPECT_EQ(MinimumInBracket(bowl, T(0), T(5), 0).outcome, SolveOutcome::Budget);
    const auto nothing = [](T) { return std::numeric_limits<T>::quiet_NaN(); };
    EXPECT_EQ(MinimumInBracket(nothing, T(0), T(5)).outcome, SolveOutcome::Failed);
}

}  // namespace
