#pragma once

#include "model/ExactGain.h"

// The figures of an exact orbit's waveform that ExactPoint does not carry, from the closed forms of
// its stretches (normalised as ExactPoint is: currents times Z0 over the base voltage).
struct WaveformFigures {
    double imPeak;        // the largest |Im|
    double rectifiedRms;  // RMS of I − Im over the period: the secondary's current, over n
};

WaveformFigures WaveformFiguresOf(const ExactPoint& point, double k);
