#include "model/ResponseModel.h"

#include <cmath>

double CalcResponse(double g, double k, double Q)
{
    // Each step rounds on its own and in this order: charts must match bit for bit.
    const double a = 1 / g;
    const double l = (1 - a / g) / k + 1;
    const double m = (g - a) * Q;
    return 1 / std::sqrt(l * l + m * m);
}

int AmplitudeUnits(double response)
{
    // Written so that infinity and anything past the range of int land on the cap.
    if (!(response < kMaxUnits - 1))
        return kMaxUnits;
    return static_cast<int>(response) + 1;
}

const std::vector<double>& SweepGrid()
{
    static const std::vector<double> grid = [] {
        std::vector<double> g;
        // Accumulated, not computed from an index: its last point falls just short of 3 and the
        // chart depends on exactly these values.
        for (double x = kSweepStart; x <= kSweepEnd; x += kSweepStep)
            g.push_back(x);
        return g;
    }();
    return grid;
}

ResponseSweep SweepResponse(double k, double Q)
{
    ResponseSweep sweep;
    const std::vector<double>& grid = SweepGrid();
    sweep.samples.reserve(grid.size());
    double current = CalcResponse(kSweepStart, k, Q);
    double highestFinite = 0.0;
    bool found = false;
    for (const double g : grid) {
        const double previous = current;
        current = CalcResponse(g, k, Q);
        sweep.samples.push_back({g, current});
        if (!found && previous > current) {
            sweep.dPeakFreq = g;
            sweep.dPeakResponse = current;
            found = true;
        }
        if (std::isfinite(current) && current > highestFinite)
            highestFinite = current;
    }
    sweep.bPeakFound = found;
    // Without a peak the scale still has to hold the curve's finite part.
    sweep.nUnits = AmplitudeUnits(found ? sweep.dPeakResponse : highestFinite);
    return sweep;
}

int FreqToX(double g)
{
    return static_cast<int>(1000 * std::log10(10 * g));
}
