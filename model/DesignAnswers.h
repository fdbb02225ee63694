#pragma once

#include <optional>

// Exact answers on the same first-harmonic gain h(g) the chart samples, over
// every g > 0. With x = g² the questions are low-order polynomials in x; each
// root is bracketed where it provably lies and polished to full double
// precision, in a wider type and in forms that neither overflow nor cancel, so
// that every finite k > 0, finite Q and G > 0 is answered. An answer itself
// can lie beyond a double: it then comes back infinite or 0. Q counts by its
// absolute value.

// Whether the answers hold: a real tank has a positive finite ratio Lm/Lr and
// a finite quality factor. The chart draws anything.
enum class DesignInputFault { None, Ratio, Quality };
DesignInputFault DesignInputFaultOf(double k, double Q);
bool CanBeAnswered(double k, double Q);

struct GainPoint {
    double g;
    double gain;  // h(g)
};

// The curve's true maximum: the one positive root of
// Q²k²x³ + (2(k+1) − Q²k²)x − 2 = 0, in (1/(k+1), 1). None for Q = 0, where
// the gain is unbounded at the lower resonance.
std::optional<GainPoint> ExactPeak(double k, double Q);

// fr2, where Lr + Lm resonate with Cr: g = 1/sqrt(1 + k).
double LowerResonanceG(double k);

// The gain at no load (Q → 0, g → ∞): at light load it cannot be brought below k/(k+1).
double NoLoadGain(double k);

// Where the input impedance is resistive: the positive root of
// Q²k²x² + (1 + k − Q²k²)x − 1 = 0. Below it the tank is capacitive (no ZVS).
// For Q = 0 it is fr2, with an infinite gain.
GainPoint ZeroPhase(double k, double Q);

// The zero-phase boundary over every Q: where some Q's input turns resistive
// at g, 1/h² = 1 + (1 − 1/g²)/k. It runs from infinity at fr2 down to 1 at
// g = 1; everything below it, and below fr2, is capacitive. Its gain at g (0
// from g = 1 on), and the g at which it has a gain (1 for a gain up to 1).
double BoundaryGainAt(double g, double k);
double BoundaryGOf(double gain, double k);

// Where the gain equals G > 0: one frequency below the peak and one above,
// both the peak's at tangency, none when G is above the peak. For Q = 0 the
// frequency above fr2 exists only for G above the no-load gain.
struct GainCrossings {
    bool reachable = false;
    std::optional<double> belowPeakG;
    std::optional<double> abovePeakG;
};
GainCrossings CrossingsOf(double k, double Q, double G);

// The largest Q whose peak still reaches G, and the largest whose zero-phase
// point does (so that G is met with ZVS). Both only for G > 1: every curve
// reaches 1 at g = 1, so any Q reaches a smaller G.
double LargestQByPeak(double k, double G);
double LargestQByZeroPhase(double k, double G);
