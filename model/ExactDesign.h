#pragma once

#include <optional>
#include <vector>

#include "model/ExactGain.h"

// The design answers on the exact curve, beside the first-harmonic ones they check.

// One side of the peak: the crossing as ExactCrossingsOf found it, and FHA's g on the same side
// against the exact one where both exist.
struct ExactSide {
    ExactCrossing crossing;
    std::optional<double> fhaErrorPercent;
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
