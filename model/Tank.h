#pragma once

#include <cmath>
#include <numbers>

// The few rules that turn a real tank into the model's normalised one, each written once.

enum class Bridge { Half, Full };

// The voltage the tank's input swings to either side: a half bridge gives ±Vin/2, a full one ±Vin.
inline double BaseVoltage(double vin, Bridge bridge)
{
    return bridge == Bridge::Full ? vin : vin / 2;
}

// The load as the tank sees it through an n:1 transformer and a full-wave rectifier, on the first
// harmonic: Rac = 8n²R/π².
inline double AcResistance(double n, double rload)
{
    return 8 * n * n * rload / (std::numbers::pi * std::numbers::pi);
}

// The load on the output that a tank sees as Rac through a 1:1 transformer.
inline double LoadOfAcResistance(double rac)
{
    return rac * std::numbers::pi * std::numbers::pi / 8;
}

// fr = 1/(2π sqrt(LrCr)) and Z0 = sqrt(Lr/Cr), in a wider type: the product or quotient of two
// doubles can leave a double's range while the answer does not. Infinite or 0 where it does.
inline double ResonantFrequency(double lr, double cr)
{
    using Wide = long double;
    return static_cast<double>(1 / (2 * std::numbers::pi_v<Wide> * std::sqrt(static_cast<Wide>(lr) * cr)));
}

inline double CharacteristicImpedance(double lr, double cr)
{
    using Wide = long double;
    return static_cast<double>(std::sqrt(static_cast<Wide>(lr) / cr));
}
