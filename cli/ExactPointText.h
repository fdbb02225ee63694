#pragma once

#include <optional>
#include <string>

#include "model/ExactGain.h"

// The exact answers at one operating point, for a person to read: normalised as the model states
// them (over Vin/2, or Vin for a full bridge, and Z0), and in volts and amperes where the circuit is known.

struct CircuitScale {
    double baseVolts;               // BaseVoltage of the supply and the bridge
    double z0;                      // sqrt(Lr/Cr), ohm
    std::optional<double> turns;    // n, for the output voltage itself; none with --rac
};

// point is ExactGainAt(g, k, Q), none where no orbit was found.
std::string ExactPointText(double g, const std::optional<double>& frHz, double k, double Q,
                           const std::optional<ExactPoint>& point, const std::optional<CircuitScale>& scale);

// The first of those answers (and of g in hertz) that a double cannot hold, by name, or empty: such
// a point is refused rather than printed as inf or 0.
std::string ExactPointBeyondRange(double g, const std::optional<double>& frHz, const ExactPoint& point,
                                  const std::optional<CircuitScale>& scale);
