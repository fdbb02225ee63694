#pragma once

#include <array>
#include <optional>

#include "model/Requirements.h"
#include "model/TankCandidate.h"
#include "model/TankVerdict.h"

// A tank's operating range as the first-harmonic approximation sees it: the corners on h(g) above
// its peak, ZVS on the inductive side of the zero-phase point (FHA has no switching instant, so no
// charge criterion), the headroom as the highest gain on that side at full load, and the RMS of the
// first-harmonic input current at Vin nominal, full load, as the current to minimise.

struct FhaCorner {
    double m = 0;               // required gain
    double q = 0;
    std::optional<double> g;    // the crossing above the peak, none above g = 3 or past the peak
    bool zvs = false;           // g at or above the zero-phase point
};

struct FhaOperatingRange {
    std::array<FhaCorner, kCorners> corners;
    double headroomGain = 0;      // the highest full-load gain on the inductive side in [0.1, 3]
    double headroomRequired = 0;  // (1 + margin)·M at Vin min
    double rmsObjectiveA = 0;     // the first harmonic's RMS input current at Vin nominal, full load
    CandidateVerdict verdict;
};

FhaOperatingRange FhaOperatingRangeOf(const Requirements& r, const TankCandidate& t);

// |Zin|/Z0 of the tank on the first harmonic: j(g − 1/g) in series with jkg ∥ 1/Q.
double FhaInputImpedance(double g, double k, double q);

// The search's view of a tank on FHA.
struct FhaEvaluator {
    Requirements requirements;
    CandidateVerdict operator()(const TankCandidate& t) const { return FhaOperatingRangeOf(requirements, t).verdict; }
};
