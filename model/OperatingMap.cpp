/*
 * Turns a finished operating range into a map: each load becomes one line over a shared grid of
 * input voltages, solved in LineAt by a downward scan of the exact curve. Corners, frequency
 * limits and the resonant frequency are copied from the range, so it must be complete before it
 * comes here.
 */
#include "model/OperatingMap.h"

#include <cstddef>

#include "model/OperatingPoints.h"
#include "model/Requirements.h"

namespace {

// The last voltage is pushed as vinMax itself, so rounding cannot move it. From 300 to 400 V the
// 40 steps are 2.5 V each; equal limits give one point instead of 41 copies.
std::vector<double> VinGrid(const Requirements& r)
{
    if (r.vinMin == r.vinMax)
        return {r.vinMin};
    std::vector<double> vins;
    for (int i = 0; i < kMapVinPoints - 1; ++i)
        vins.push_back(r.vinMin + (r.vinMax - r.vinMin) * i / (kMapVinPoints - 1));
    vins.push_back(r.vinMax);
    return vins;
}

MapLine LineAt(const OperatingRange& range, double share, const std::vector<double>& vins)
{
    const Requirements& r = range.requirements;
    const double Q = LoadQuality(r, range.tank, share * r.pout);
    std::vector<double> gains;
    for (double vin : vins)
        gains.push_back(RequiredGain(r, range.tank, vin));
    // One scan down the load's curve meets every input's gain.
    const DownwardScan scan = ScanDown(range.k, Q, gains, false);
    // Zero stands for no dead time and makes ZvsAt take the solver's own verdict.
    const double needed = ZvsCurrentNeeded(r, range.tank).value_or(0);
    MapLine line{share, {}};
    for (std::size_t i = 0; i < vins.size(); ++i) {
        MapPoint point{vins[i], std::nullopt, std::nullopt, Zvs::Undecided};
        if (const std::optional<ExactPoint>& p = scan.points[i].point) {
            point.fsHz = p->g * range.frHz;
            point.zvs = ZvsAt(*p, needed);
        }
        // Solved apart from the exact point, so either frequency can be present without the other.
        if (const std::optional<double> fhaG = FhaOperatingG(range.k, Q, gains[i]))
            point.fhaFsHz = *fhaG * range.frHz;
        line.points.push_back(point);
    }
    return line;
}

}  // namespace

OperatingMap OperatingMapOf(const OperatingRange& range)
{
    const Requirements& r = range.requirements;
    OperatingMap map;
    const std::vector<double> vins = VinGrid(r);
    for (double share : kMapLoadShares)
        map.lines.push_back(LineAt(range, share, vins));
    map.lines.push_back(LineAt(range, r.light, vins));
    for (const RangeCorner& c : range.corners)
        map.corners.push_back({c.name, c.vin, c.fsHz});
    map.fminHz = r.fminHz;
    map.fmaxHz = range.fmaxHz;
    map.fmaxGiven = r.fmaxHz.has_value();
    map.frHz = range.frHz;
    map.vinMin = r.vinMin;
    map.vinNom = r.vinNom;
    map.vinMax = r.vinMax;
    return map;
}
