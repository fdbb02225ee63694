#pragma once

#include <optional>
#include <string>

#include "model/ExactGain.h"

// The exact answers at one operating point, for a person to read: normalised as the model states
// them (over Vin/2, or Vin for a full bridge, and Z0), and in volts and amperes where the circuit is known.

struct CircuitScale {
    double baseVolts;               // Vin/2 for a half bridge, Vin for a full one
    double z0;                      // sqrt(Lr/Cr), ohm
    std::optional<double> turns;    // n, for the output voltage itself; none with --rac
};

// point is ExactGainAt(g, k, Q), none where no orbit was found.
std::string ExactPointText(double g, const std::optional<double>& frHz, double k, double Q,
                           const std::optional<ExactPoint>& point, const std::optional<CircuitScale>& scale);
