#pragma once

#include <optional>
#include <vector>

#include "model/ExactGain.h"

// The exact counterpart of the zero-phase boundary: where the switching current of the exact steady
// state changes sign. Over every Q, at each g between fr2 and fr (where the first-harmonic boundary
// runs), the lightest load at which the current stops lagging the bridge; the boundary's gain is the
// exact M there, and below it the bridge switches hard. Below fr2 the current already leads at light
// load, and heavier loads ring through narrow stripes of either sign: none of that is this line.

struct ExactZvsPoint {
    double g;
    double Q;     // where the current stops lagging
    double gain;  // the exact M there
};

// In rising g, from near fr2 to near fr; a g whose sign change was not found has no point.
struct ExactZvsBoundary {
    double k = 0;
    std::vector<ExactZvsPoint> points;
};

// The g at which the boundary is sought, spaced evenly in the first-harmonic boundary's 1/M² (so
// evenly in 1/g²), which crowds them where the gain climbs towards fr2.
inline constexpr int kExactZvsBoundaryPoints = 60;

// Empty for a k that cannot be answered.
ExactZvsBoundary ExactZvsBoundaryOf(double k);

// Where a curve itself enters ZVS for good: the highest g of its grid at which its switching current
// changes sign, polished between the two samples. None where it never changes sign there, or the
// orbit on the way is not found.
std::optional<ExactPoint> ExactZvsEdgeOf(const ExactCurve& curve, double k, double Q);
