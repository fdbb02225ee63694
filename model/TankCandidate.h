#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "model/SearchRequirements.h"
#include "model/Tank.h"

// A tank as the search moves it: the turns ratio, k = Lm/Lr and Q at full load. With the
// requirements these give the components, and everything at the six corners in the model's
// normalised terms (base voltage Vb, base impedance Z0).

struct TankCandidate {
    double n = 0;
    double k = 0;
    double q = 0;  // at full load
};

inline constexpr int kCorners = 6;
// The corners in the order of their names: input min, nom, max, each at full and light load.
inline constexpr std::array<const char*, kCorners> kCornerNames = {
    "vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full", "vin_max_light"};
inline constexpr int kNominalFull = 2;
inline constexpr int kMinFull = 0;

inline double CornerVin(const SearchRequirements& r, int corner)
{
    const int level = corner / 2;
    return level == 0 ? r.vinMin : level == 1 ? r.vinNom : r.vinMax;
}

inline bool CornerIsLight(int corner)
{
    return corner % 2 == 1;
}

// The load resistance the output presents at full load, as the tank's clamp sees it: (Vout + Vf)/Io.
inline double FullLoadResistance(const SearchRequirements& r)
{
    return (r.vout + r.vf) * r.vout / r.pout;
}

inline double BaseImpedance(const SearchRequirements& r, const TankCandidate& t)
{
    return t.q * AcResistance(t.n, FullLoadResistance(r));
}

// M at a corner: the primary clamped at n(Vout + Vf) over the base voltage.
inline double RequiredGain(const SearchRequirements& r, const TankCandidate& t, int corner)
{
    return t.n * (r.vout + r.vf) / BaseVoltage(CornerVin(r, corner), r.bridge);
}

// The same Z0 over the light load's larger Rac.
inline double CornerQ(const SearchRequirements& r, const TankCandidate& t, int corner)
{
    return CornerIsLight(corner) ? r.light * t.q : t.q;
}

// The highest g a corner may run at: fmax's, and never above the model's 3.
inline double HighestG(const SearchRequirements& r)
{
    constexpr double kTopG = 3.0;
    return r.fmaxHz > 0 ? std::fmin(r.fmaxHz / r.frHz, kTopG) : kTopG;
}

inline double LowestG(const SearchRequirements& r)
{
    return r.fminHz / r.frHz;
}

// The normalised switching current whose charge just swings the bridge node in the dead time:
// |i|·(Vb/Z0)·t_dead ≥ 2·Coss·Vin. 0 without a dead time.
inline double ChargeThreshold(const SearchRequirements& r, const TankCandidate& t)
{
    if (!(r.deadTime > 0 && r.coss > 0))
        return 0;
    const double vinOverVb = r.bridge == Bridge::Full ? 1.0 : 2.0;
    return 2 * r.coss * BaseImpedance(r, t) * vinOverVb / r.deadTime;
}

struct TankParts {
    double z0, lr, cr, lm;  // Ω, H, F, H
};

inline TankParts PartsOf(const SearchRequirements& r, const TankCandidate& t)
{
    const double z0 = BaseImpedance(r, t);
    const double w = 2 * std::numbers::pi * r.frHz;
    return {z0, z0 / w, 1 / (w * z0), t.k * z0 / w};
}
