/*
 * Turns the search's dimensionless n, k and Q into real component values at the requirements' fr,
 * and gives each corner its input voltage, load and permitted span of g.
 */
#include "model/TankCandidate.h"

#include <cmath>
#include <numbers>

#include "model/ResponseModel.h"
#include "model/Tank.h"

double CornerVin(const Requirements& r, int corner)
{
    // Full and light load share an input, so corners 4 and 5 both give 2, vinMax.
    const int input = corner / 2;
    return input == 0 ? r.vinMin : input == 1 ? r.vinNom : r.vinMax;
}

bool CornerIsLight(int corner)
{
    return corner % 2 == 1;
}

TankComponents ComponentsOf(const Requirements& r, const TankCandidate& t)
{
    const double outputCurrent = r.pout / r.vout;
    // Q = Z0/Rac solved for Z0, with Vf counted in the load's voltage.
    const double z0 = t.q * AcResistance(t.n, (r.vout + r.vf) / outputCurrent);
    const double w = 2 * std::numbers::pi * r.frHz.value_or(0);
    return {t.n, z0 / w, 1 / (w * z0), t.k * z0 / w};
}

double LowestG(const Requirements& r)
{
    return r.fminHz ? *r.fminHz / *r.frHz : 0;
}

double HighestG(const Requirements& r)
{
    // With fr 100 kHz, an fmax of 500 kHz gives 5, cut to 3.
    return std::fmin(FmaxHz(r, *r.frHz) / *r.frHz, kSweepEnd);
}
