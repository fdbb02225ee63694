#pragma once

#include <optional>
#include <vector>

#include "model/ExactGain.h"

// The design answers on the exact curve, beside the first-harmonic ones they check.

struct ExactCrossing {
    double g;
    std::optional<bool> zvs;                // I at switching below 0; none without an orbit there
    std::optional<double> fhaErrorPercent;  // FHA's g on the same side against this one
};

// One side of the peak: a crossing, or why there is none.
struct ExactSide {
    std::optional<ExactCrossing> crossing;
    bool gap = false;  // no orbit was found on the way, so whether the curve meets G there is unknown
};

struct ExactGainAnswer {
    double gain;
    bool reachable;  // the exact peak is at least the gain
    ExactSide below;
    ExactSide above;
};

struct ExactDesign {
    ExactCurve curve;
    std::vector<ExactGainAnswer> gains;
    int gaps = 0;  // grid points without an orbit
    double firstGapG = 0;
    double lastGapG = 0;
};

// fhaCrossings[i] are FHA's answers for gains[i], for its error; Q > 0.
ExactDesign ExactDesignOf(double k, double Q, const std::vector<double>& gains,
                          const std::vector<GainCrossings>& fhaCrossings);
