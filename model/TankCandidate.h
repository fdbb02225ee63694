#pragma once

#include <array>

#include "model/Requirements.h"

// A tank as the search moves it: the turns ratio, k = Lm/Lr and Q at full load. With the
// requirements' fr these give the components: Z0 = Q·Rac, Lr = Z0/(2π fr), Cr = 1/(2π fr Z0),
// Lm = k·Lr.

struct TankCandidate {
    double n = 0;
    double k = 0;
    double q = 0;  // at full load
};

// The corners in the operating range's order: input min, nom, max, each at full and light load.
inline constexpr int kCorners = 6;
inline constexpr std::array<const char*, kCorners> kCornerNames = {
    "vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full", "vin_max_light"};
inline constexpr int kMinFullCorner = 0;
inline constexpr int kNomFullCorner = 2;

double CornerVin(const Requirements& r, int corner);
bool CornerIsLight(int corner);

// For requirements with fr.
TankComponents ComponentsOf(const Requirements& r, const TankCandidate& t);

// The g a corner may run at: from fmin's (0 without one) to fmax's, never above the chart's top.
double LowestG(const Requirements& r);
double HighestG(const Requirements& r);
