#pragma once

#include <vector>

// First-harmonic voltage gain of an LLC resonant tank over g = F/Fr.

struct ResponseSample {
    double g;
    double h;
};

struct ResponseSweep {
    std::vector<ResponseSample> samples;  // always the whole grid, 2,901 points
    bool bPeakFound = false;
    double dPeakFreq = 0.0;      // the first sample lower than the one before it
    double dPeakResponse = 0.0;
    int nUnits = 1;              // amplitude units of the vertical scale, 1 to 10
};

inline constexpr double kSweepStart = 0.1;
inline constexpr double kSweepStep = 0.001;
inline constexpr double kSweepEnd = 3.0;
inline constexpr int kMaxUnits = 10;

// The chart's grid of g, kSweepStart to kSweepEnd by kSweepStep: every sweep samples these values.
const std::vector<double>& SweepGrid();

// k = Lm/Lr, Q = quality factor of the circuit.
double CalcResponse(double g, double k, double Q);
// The amplitude units a vertical scale needs to show this response, 1 to kMaxUnits.
int AmplitudeUnits(double response);
ResponseSweep SweepResponse(double k, double Q);

// Horizontal chart position of g: 1000 logical units per decade, g = 0.1 at 0.
int FreqToX(double g);
