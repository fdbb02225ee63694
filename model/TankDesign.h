#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/OperatingRange.h"
#include "model/Requirements.h"
#include "model/TankCandidate.h"
#include "model/TankSearch.h"

// The tank from the requirements (with fr, and n when fixed): the one the search finds on a judge,
// with its exact operating range, or, where no tank meets them, what stops every tank.

struct TankDesign {
    std::optional<TankCandidate> candidate;  // none: no tank meets the requirements
    std::optional<TankComponents> tank;
    double rmsObjectiveA = 0;  // the judge's own figure of the current minimised
    bool kAtBound = false;     // the best k is 0.5 or 50: the optimum may lie beyond
    bool qAtBound = false;     // the best Q is at an end of the space searched
    std::optional<OperatingRange> range;  // the exact operating range of the tank found
    // Where none meets them: the requirement that stops every tank and what would free it.
    std::vector<std::string> obstacles;
    int evaluations = 0;  // tanks judged, the obstacle's searches included: at most the space's budget
    bool budgetSpent = false;
};

// The tank that meets every requirement exactly with the least primary RMS current at Vin nominal,
// full load, checked on the exact operating range.
TankDesign ExactTankDesign(const Requirements& requirements, const SearchSpace& space = {});

// The tank the same search picks on FHA, and its exact operating range: what that design really does.
TankDesign FhaTankDesign(const Requirements& requirements, const SearchSpace& space = {});

// The search space for the requirements: n fixed where given.
SearchSpace SpaceFor(std::optional<double> nFixed);
