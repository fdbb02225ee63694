#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

// A check on every exact orbit: a second, plain integration of the tank's equations as the model
// states them: the Taylor series of the (linear) equations over short steps, each change of state
// found by bisection and the next state chosen by which one's equations keep its own condition. It
// shares nothing with the closed forms but the equations.

namespace tank_integrator {

inline constexpr double kPi = std::numbers::pi;

enum class State { P, N, O };
enum { I, V, Im, Charge };
using Y = std::array<double, 4>;  // I, V, Im and the charge delivered, ∫|I − Im| dτ

struct Circuit {
    double k;
    double M;
};

// dy/dτ, for a bridge at s and an output at M.
inline Y Rate(State state, const Y& y, double k, double s, double M)
{
    const double vp = state == State::P ? M : state == State::N ? -M : k * (s - y[V]) / (1 + k);
    const double rectified = state == State::P ? y[I] - y[Im] : state == State::N ? y[Im] - y[I] : 0;
    return {s - y[V] - vp, y[I], vp / k, rectified};
}

inline double Largest(const Y& y)
{
    double m = 0;
    for (double v : y)
        m = std::max(m, std::fabs(v));
    return m;
}

// y(τ + h) = y + Σ hⁿ/n! Aⁿ⁻¹ f(y): the equations are affine, f(y) = Ay + b, with A from s = M = 0.
inline Y Advance(State state, const Y& y, double h, const Circuit& c)
{
    Y term = Rate(state, y, c.k, 1, c.M);
    Y out = y;
    for (int n = 1; n < 60; ++n) {
        if (n > 1)
            term = Rate(state, term, c.k, 0, 0);
        for (double& t : term)
            t *= h / n;
        for (int i = 0; i < 4; ++i)
            out[i] += term[i];
        if (Largest(term) <= 1e-20 * (1 + Largest(out)))
            break;
    }
    return out;
}

inline bool Holds(State state, const Y& y, const Circuit& c)
{
    const double slack = 1e-13 * (1 + c.M);
    if (state == State::P)
        return y[I] - y[Im] > -slack;
    if (state == State::N)
        return y[I] - y[Im] < slack;
    return std::fabs(c.k * (1 - y[V]) / (1 + c.k)) < c.M + slack;
}

// Where I = Im: the state whose own equations keep its condition, or off.
inline State StateAtZeroCurrent(const Y& y, const Circuit& c)
{
    const Y p = Rate(State::P, y, c.k, 1, c.M);
    const Y n = Rate(State::N, y, c.k, 1, c.M);
    if (p[I] - p[Im] > 0)
        return State::P;
    if (n[I] - n[Im] < 0)
        return State::N;
    return State::O;
}

struct HalfPeriod {
    Y end;
    std::string states;
    double iRms = 0;
    double iPeak = 0;
    double vPeak = 0;
    double imPeak = 0;
    double rectifiedRms = 0;  // of I − Im: the secondary's current over n
};

inline HalfPeriod Integrate(const Y& start, double tauH, const Circuit& c)
{
    constexpr double kStep = 0.004;
    const int steps = static_cast<int>(std::ceil(tauH / kStep));
    const double h = tauH / steps;
    Y y = start;
    State state = y[I] > y[Im] ? State::P : y[I] < y[Im] ? State::N : StateAtZeroCurrent(y, c);
    if (state == State::O)
        y[Im] = y[I];
    std::vector<std::pair<State, double>> intervals{{state, 0}};
    HalfPeriod run;
    double squares = 0;
    double rectifiedSquares = 0;
    const auto cover = [&](const Y& from, double length) {
        // Simpson's rule for ∫I² and ∫(I − Im)², and the peaks at the ends and the middle.
        const Y mid = Advance(state, from, length / 2, c);
        const Y to = Advance(state, from, length, c);
        squares += length / 6 * (from[I] * from[I] + 4 * mid[I] * mid[I] + to[I] * to[I]);
        const auto rectified = [](const Y& y) { return (y[I] - y[Im]) * (y[I] - y[Im]); };
        rectifiedSquares += length / 6 * (rectified(from) + 4 * rectified(mid) + rectified(to));
        for (const Y* p : {&from, &mid, &to}) {
            run.iPeak = std::max(run.iPeak, std::fabs((*p)[I]));
            run.vPeak = std::max(run.vPeak, std::fabs((*p)[V]));
            run.imPeak = std::max(run.imPeak, std::fabs((*p)[Im]));
        }
        intervals.back().second += length;
        return to;
    };
    int changes = 0;
    for (int n = 0; n < steps; ++n) {
        double left = h;
        while (left > 0) {
            if (Holds(state, Advance(state, y, left, c), c)) {
                y = cover(y, left);
                break;
            }
            double lo = 0;
            double hi = left;
            for (int b = 0; b < 80 && lo < hi; ++b) {
                const double mid = lo + (hi - lo) / 2;
                if (mid == lo || mid == hi)
                    break;
                (Holds(state, Advance(state, y, mid, c), c) ? lo : hi) = mid;
            }
            y = cover(y, hi);
            left -= hi;
            if (state == State::O)
                state = c.k * (1 - y[V]) / (1 + c.k) > 0 ? State::P : State::N;
            else
                state = StateAtZeroCurrent(y, c);
            if (state == State::O)
                y[Im] = y[I];
            intervals.push_back({state, 0});
            if (++changes > 10000)
                return run;
        }
    }
    run.end = y;
    run.iRms = std::sqrt(squares / tauH);
    run.rectifiedRms = std::sqrt(rectifiedSquares / tauH);
    for (const auto& [s, length] : intervals) {
        if (length < 1e-9 * tauH)
            continue;
        const char letter = s == State::P ? 'P' : s == State::N ? 'N' : 'O';
        if (run.states.empty() || run.states.back() != letter)
            run.states += letter;
    }
    return run;
}

}  // namespace tank_integrator
