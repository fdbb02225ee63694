#pragma once

#include <optional>

// Exact answers on the same first-harmonic gain h(g) the chart samples, over
// every g > 0. With x = g² the questions are low-order polynomials in x; each
// root is bracketed where it provably lies and polished to full double
// precision. All of them need k = Lm/Lr > 0 and finite; Q counts by its
// absolute value and must be finite.

struct GainPoint {
    double g;
    double gain;  // h(g), as CalcResponse gives it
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
