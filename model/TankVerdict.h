#pragma once

#include <limits>

// What the tank search reads of one candidate tank, whoever judged it (the exact operating range or
// FHA's). The requirements fall in two families by the way a tank breaks them: a heavier tank (a
// larger n or Q) loses its operating point, fmin, ZVS and the headroom; a lighter one cannot bring
// the gain down to the light-load corners below fmax. Each family's slack is the least log ratio of
// what the tank does to what is required, ≥ 0 where all of them hold, so that it changes smoothly
// with the tank and the search can find where it crosses 0.

enum class Need {
    Point,     // the corner's M is above the curve's peak: no operating point
    Fmin,      // the corner runs below fmin
    Fmax,      // the corner runs above fmax (or g = 3)
    Zvs,       // the corner loses ZVS (or its charge falls short)
    Headroom,  // the full-load gain with ZVS falls short of (1 + margin)·M at Vin min
};

struct Binding {
    Need need = Need::Point;
    int corner = -1;  // into kCornerNames; none for the headroom
};

struct CandidateVerdict {
    double objective = std::numeric_limits<double>::infinity();  // A, the current to minimise
    double heavySlack = -std::numeric_limits<double>::infinity();
    Binding heavy;  // the requirement with the least heavy slack
    double lightSlack = -std::numeric_limits<double>::infinity();
    Binding light;

    bool Meets() const { return heavySlack >= 0 && lightSlack >= 0; }
    // How near the tank is to meeting them all: ≥ 0 where it does.
    double Gap() const { return heavySlack < lightSlack ? heavySlack : lightSlack; }
};

// Keeps the least slack of a family and the requirement it belongs to.
// A slack that is no number (a corner without an answer) counts as failed. Each family starts at
// +infinity.
inline void Tighten(double& slack, Binding& binding, double candidate, Binding what)
{
    const double value = candidate == candidate ? candidate : -std::numeric_limits<double>::infinity();
    if (value < slack) {
        slack = value;
        binding = what;
    }
}
