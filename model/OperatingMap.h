#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/ExactGain.h"
#include "model/OperatingRange.h"

// The operating map of a tank over its input range: the switching frequency each load needs at each
// input voltage, exactly and on the first harmonic, with the limits and the corners to draw over it.

struct MapPoint {
    double vin;                     // V
    std::optional<double> fsHz;     // the exact operating point; none where the curve never meets M
    std::optional<double> fhaFsHz;  // FHA's for the same M
    Zvs zvs = Zvs::Undecided;       // at the exact point (charge criterion included); Undecided without one
};

struct MapLine {
    double loadShare;  // of the full load: 1, 0.75, 0.5, 0.25, then the light load's
    std::vector<MapPoint> points;  // in increasing vin
    bool light = false;  // the light-load corner's line, named as such on the map
};

struct MapCorner {
    std::string name;  // "vin_min_full", ...
    double vin;
    std::optional<double> fsHz;
};

struct OperatingMap {
    std::vector<MapLine> lines;
    std::vector<MapCorner> corners;
    std::optional<double> fminHz;  // none: no lower limit
    double fmaxHz;
    double frHz;
    double vinMin, vinNom, vinMax;
    // Whether fmax is the designer's own limit; by default it is only where the chart's range ends,
    // and the map names it without stretching its scale to it.
    bool fmaxGiven = true;
};

// The loads drawn besides the light one, as shares of the full load.
inline constexpr double kMapLoadShares[] = {1, 0.75, 0.5, 0.25};
// Input voltages from Vin min to Vin max, both ends included.
inline constexpr int kMapVinPoints = 41;

// The map of the range's tank and requirements, with the range's corners on it.
OperatingMap OperatingMapOf(const OperatingRange& range);
