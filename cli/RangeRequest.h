#pragma once

#include "cli/PlotOptions.h"
#include "model/Requirements.h"

// The requirements as the options give them, defaults where they give none. ParsePlotOptions has
// made sure --vin MIN:NOM:MAX, --vout and --pout are there; RequirementsError judges the rest.
Requirements RequirementsOf(const PlotOptions& options);
TankInputs TankInputsOf(const PlotOptions& options);
