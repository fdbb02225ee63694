#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/ExactGain.h"
#include "model/OperatingPoints.h"
#include "model/Requirements.h"

// A tank against the designer's requirements: the six corners {Vin min, nom, max} × {full, light
// load}, each at its exact operating point (where a frequency controller coming down from 3·fr
// first meets the gain the corner needs), with its ZVS and its stresses, and the gain headroom.

struct CornerStresses {
    double iRmsA;     // the primary's RMS current
    double iOffA;     // the current the bridge turns off, |i_sw|
    double imPeakA;   // the magnetising current's peak
    double vCrPeakV;  // the resonant capacitor's peak voltage
    double iSecRmsA;  // the secondary's RMS current, n·RMS(I − Im)
};

struct RangeCorner {
    std::string name;  // vin_min_full, vin_min_light, vin_nom_full, vin_nom_light, vin_max_full, vin_max_light
    double vin;        // V
    double pout;       // W
    double mRequired;
    double q;
    OperatingPoint operating;
    std::optional<double> fsHz;             // the exact operating point's; none without one
    std::optional<double> fhaFsHz;          // FHA's for the same M, by the same definition
    std::optional<double> fhaErrorPercent;  // FHA's fs against the exact one
    std::optional<Zvs> zvs;                 // at the operating point, the charge criterion included
    // With a dead time: the switching current's charge over the one the bridge node's swing needs;
    // below 0 where the current leads.
    std::optional<double> zvsMargin;
    std::optional<CornerStresses> stresses;
};

struct Headroom {
    // The highest exact gain at full load among the g in [kSweepStart, kSweepEnd] with ZVS by the
    // charge criterion; none where no such g keeps ZVS.
    std::optional<ExactPoint> point;
    double required;  // (1 + margin)·M at Vin min
    bool met;
};

enum class MissKind { NoOperatingPoint, BelowFmin, AboveFmax, NoZvs, ZvsUndecided, Headroom };

struct RangeMiss {
    MissKind kind;
    std::optional<std::size_t> corner;  // into OperatingRange::corners; none for the headroom
};

struct OperatingRange {
    Requirements requirements;
    TankComponents tank;
    double k;
    double z0;  // ohm
    double frHz;
    double fmaxHz;  // the limit, given or by default
    double qFull;
    double qLight;
    std::vector<RangeCorner> corners;
    Headroom headroom;
    std::vector<RangeMiss> misses;  // the corners' in their order, then the headroom's

    bool Meets() const { return misses.empty(); }
};

// The highest gain among a scan's g (in falling g) with ZVS by `needed`: at a sample, where the ZVS
// boundary passes between two samples, or at a maximum polished between two samples with ZVS.
std::optional<ExactPoint> HighestWithZvs(const std::vector<ExactSample>& samples, double needed, double k, double Q);

// The points HighestWithZvs polishes, from a caller that keeps them as `needed` moves: the ZVS
// boundary between two neighbouring samples (the one above in g first), and the maximum of the gain
// around the sample at an index.
struct ZvsPolish {
    std::function<std::optional<ExactPoint>(const ExactPoint& above, const ExactPoint& below)> boundary;
    std::function<std::optional<ExactPoint>(std::size_t index)> peak;
};

std::optional<ExactPoint> HighestWithZvs(const std::vector<ExactSample>& samples, double needed, const ZvsPolish& polish);

// For requirements and a tank that RequirementsError passes.
OperatingRange OperatingRangeOf(const Requirements& requirements, const TankComponents& tank);

// Soft switching at a point: the current at the − to + instant lags by at least `needed` (0
// without a dead time), leads or falls short, or lies within the solver's tolerance of the line.
Zvs ZvsAt(const ExactPoint& point, double needed);

// FHA's operating point by the exact one's definition: the highest g up to kSweepEnd where h = M.
std::optional<double> FhaOperatingG(double k, double Q, double M);

inline double FhaErrorPercent(double fhaG, double exactG)
{
    return 100 * (fhaG - exactG) / exactG;
}
