#pragma once

#include <optional>
#include <string>

#include "model/Tank.h"

// What a designer starts from: the supply range, the output, the switching limits, the bridge, and
// what decides whether it switches softly. SI units throughout.

inline constexpr double kDefaultLightShare = 0.1;
inline constexpr double kDefaultMargin = 0.1;
// Without --fmax the controller may go up to the chart's highest frequency.
inline constexpr double kDefaultFmaxPerFr = 3;

struct Requirements {
    double vinMin = 0;  // V, the bridge's supply
    double vinNom = 0;
    double vinMax = 0;
    double vout = 0;  // V
    double pout = 0;  // W at full load
    double light = kDefaultLightShare;  // the light load, a share of pout
    std::optional<double> frHz;         // none: from the tank's Lr and Cr
    std::optional<double> fminHz;       // none: no lower limit
    std::optional<double> fmaxHz;       // none: kDefaultFmaxPerFr·fr
    Bridge bridge = Bridge::Half;
    double vf = 0;  // V, the rectifier's forward drop in each conduction path
    double margin = kDefaultMargin;  // the gain headroom over M at the lowest input
    std::optional<double> deadTime;  // s; with coss, or neither
    std::optional<double> coss;      // F, each switch's equivalent linear output capacitance
};

// A real tank: the transformer's turns ratio n:1 and the three reactances.
struct TankComponents {
    double n;
    double lr;  // H
    double cr;  // F
    double lm;  // H
};

// The tank as it was given: all four parts, none, or n alone (fixed for the search).
struct TankInputs {
    std::optional<double> n;
    std::optional<double> lr;
    std::optional<double> cr;
    std::optional<double> lm;
};

// Why the requirements cannot be answered, as one line naming the requirement, or empty: one that
// contradicts itself or another, a tank given in part (n alone is not: the search keeps it), or
// numbers whose answers lie beyond a double.
std::string RequirementsError(const Requirements& requirements, const TankInputs& tank);

// The tank when all four parts were given.
std::optional<TankComponents> TankOf(const TankInputs& tank);

double FmaxHz(const Requirements& requirements, double frHz);

// The model's view of the requirements on a tank, each rule once: Z0 = sqrt(Lr/Cr); the gain
// M = n(Vout + Vf)/Vb the rectifier's clamp needs at an input; the quality factor Q = Z0/Rac of the
// load at an output power, R' = (Vout + Vf)/Io with Io = P/Vout; the current Vb/Z0 that the
// normalised currents are in; and the normalised switching current whose charge covers the bridge
// node's swing, |I| ≥ 2·Coss·Z0/(t_dead·Vb/Vin), the same at every input (none without a dead time).
double TankImpedance(const TankComponents& tank);
double RequiredGain(const Requirements& requirements, const TankComponents& tank, double vin);
double LoadQuality(const Requirements& requirements, const TankComponents& tank, double pout);
double CurrentScale(const Requirements& requirements, const TankComponents& tank, double vin);
std::optional<double> ZvsCurrentNeeded(const Requirements& requirements, const TankComponents& tank);
