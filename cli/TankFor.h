#pragma once

#include <optional>
#include <string>

#include "model/Requirements.h"

// The tank the requirements are answered for. Today it must be given; a search that chooses one
// from the requirements alone takes this function's place, and every output follows from its tank.

struct TankChoice {
    std::optional<TankComponents> tank;
    std::string error;  // one line, a usage error; empty with a tank
};

// For requirements and a tank that RequirementsError passes.
TankChoice TankFor(const Requirements& requirements, const TankInputs& inputs);
