#pragma once

#include <optional>
#include <string>

#include "model/Requirements.h"
#include "model/TankDesign.h"
#include "model/TankSearch.h"

// The tank the requirements are answered for: the one given, or the one the search finds from the
// requirements alone (n fixed where --n was given), with FHA's choice beside it. Every output
// follows from its tank.

// The search's two answers: the exact design and the one FHA would have chosen.
struct SearchedDesigns {
    SearchSpace space;  // what was searched
    TankDesign exact;
    TankDesign fha;
};

struct TankChoice {
    std::optional<TankComponents> tank;  // none: the search found no tank that meets them
    std::optional<SearchedDesigns> search;  // none: the tank was given
};

// For requirements and a tank that RequirementsError passes.
TankChoice TankFor(const Requirements& requirements, const TankInputs& inputs);
