#include "model/OrbitWaveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The largest |a cos ωτ + b sin ωτ| over [0, T]: at an end, or at the amplitude where the phase
// passes a multiple of π.
double LargestSwing(double a, double b, double omega, double T)
{
    const double phase = std::atan2(b, a);
    const double firstTop = phase - kPi * std::floor(phase / kPi);
    if (firstTop <= omega * T)
        return std::hypot(a, b);
    return std::max(std::fabs(a), std::fabs(a * std::cos(omega * T) + b * std::sin(omega * T)));
}

// ∫₀^T (a cos τ + b sin τ − m − dτ)² dτ, term by term.
double SquareIntegral(double a, double b, double m, double d, double T)
{
    const double sine = std::sin(T);
    const double cosine = std::cos(T);
    const double versine = 2 * std::sin(T / 2) * std::sin(T / 2);  // 1 − cos T without cancelling
    const double swing = (a * a + b * b) * T / 2 + (a * a - b * b) * sine * cosine / 2 + a * b * sine * sine;
    const double swingTimesOne = a * sine + b * versine;
    const double swingTimesTau = a * (T * sine - versine) + b * (sine - T * cosine);
    const double ramp = m * m * T + m * d * T * T + d * d * T * T * T / 3;
    return swing - 2 * (m * swingTimesOne + d * swingTimesTau) + ramp;
}

}  // namespace

WaveformFigures WaveformFiguresOf(const ExactPoint& point, double k)
{
    const double w = 1 / std::sqrt(1 + k);
    double imPeak = 0;
    double squares = 0;
    for (const ExactInterval& stretch : ExactIntervalsOf(point, k)) {
        const ExactState& s = stretch.start;
        const double T = stretch.length;
        if (stretch.state == 'O') {
            // Off, I = Im swings about the bridge's +1 at w: I = I0 cos wτ − w(V0 − 1) sin wτ.
            imPeak = std::max(imPeak, LargestSwing(s.I, -w * (s.V - 1), w, T));
            continue;
        }
        // Conducting, the primary is clamped at σM: I swings about 1 − σM at 1, Im ramps at σM/k.
        const double sigma = stretch.state == 'P' ? 1 : -1;
        const double ramp = sigma * point.gain / k;
        imPeak = std::max({imPeak, std::fabs(s.Im), std::fabs(s.Im + ramp * T)});
        squares += SquareIntegral(s.I, -(s.V - (1 - sigma * point.gain)), s.Im, ramp, T);
    }
    return {imPeak, std::sqrt(std::max(squares, 0.0) * point.g / kPi)};
}
