/*
 * Checks the designer's inputs and derives from them the figures the solvers work with: required
 * gain, load quality, current scale and the ZVS current. RequirementsError returns the first
 * problem as a message, or an empty string. It goes from single values to the tank's completeness
 * and then to derived numbers, and each stage relies on the ones before it. The derived functions
 * check nothing about ranges themselves, so they count on inputs that have passed.
 */
#include "model/Requirements.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "model/ExactGain.h"

namespace {

// NaN fails the first comparison and infinity the second test.
bool PositiveFinite(double v)
{
    return v > 0 && std::isfinite(v);
}

// An absent value passes; whether it may be absent is decided elsewhere.
bool NoneOrPositive(const std::optional<double>& v)
{
    return !v || PositiveFinite(*v);
}

// Refuses zero, subnormals, infinities and NaN, but not negative numbers; the inputs' signs are
// checked before this is used.
bool AllNormal(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isnormal(v))
            return false;
    return true;
}

// No part at all is accepted, as the search then starts from --fr. With only --lr and --cr given,
// the message names --lm --n as missing.
std::string TankError(const TankInputs& t)
{
    const std::pair<const char*, const std::optional<double>*> parts[] = {
        {"--lr", &t.lr}, {"--cr", &t.cr}, {"--lm", &t.lm}, {"--n", &t.n}};
    std::string missing;
    int given = 0;
    for (const auto& [name, value] : parts) {
        if (value->has_value())
            ++given;
        else
            missing += std::string(missing.empty() ? "" : " ") + name;
    }
    // --n alone fixes the turns ratio for the search; any other part alone is a tank given in part.
    const bool turnsAlone = given == 1 && t.n;
    if (given > 0 && given < 4 && !turnsAlone)
        return "the tank needs all four of --lr --cr --lm --n: " + missing + " missing";
    if (!NoneOrPositive(t.lr))
        return "--lr must be a positive inductance";
    if (!NoneOrPositive(t.cr))
        return "--cr must be a positive capacitance";
    if (!NoneOrPositive(t.lm))
        return "--lm must be a positive inductance";
    if (!NoneOrPositive(t.n))
        return "--n must be a positive turns ratio";
    return {};
}

// Every number an answer is made of, as a double: none may overflow or vanish.
std::string RangeError(const Requirements& r, const TankComponents& tank)
{
    if (!AllNormal({TankImpedance(tank)}))
        return "--lr and --cr give an impedance sqrt(Lr/Cr) beyond the range of a double";
    if (!AllNormal({tank.lm / tank.lr}))
        return "--lm and --lr give a ratio Lm/Lr beyond the range of a double";
    // The ends of the input range are enough: gain falls steadily with vin, so the nominal value
    // lies between them.
    if (!AllNormal({RequiredGain(r, tank, r.vinMin), RequiredGain(r, tank, r.vinMax)}))
        return "--vin, --vout, --vf and --n give a gain M beyond the range of a double";
    if (!AllNormal({LoadQuality(r, tank, r.pout), LoadQuality(r, tank, r.light * r.pout)}))
        return "--pout, --light, --vout, --vf and the tank give a quality factor Q beyond the range of a double";
    if (!AllNormal({CurrentScale(r, tank, r.vinMin), CurrentScale(r, tank, r.vinMax)}))
        return "--vin and the tank give currents beyond the range of a double";
    if (const std::optional<double> needed = ZvsCurrentNeeded(r, tank); needed && !AllNormal({*needed}))
        return "--dead-time, --coss and the tank give a switching current beyond the range of a double";
    return {};
}

}  // namespace

std::string RequirementsError(const Requirements& r, const TankInputs& tankInputs)
{
    if (!(PositiveFinite(r.vinMin) && PositiveFinite(r.vinNom) && PositiveFinite(r.vinMax)))
        return "--vin MIN:NOM:MAX: each must be a positive voltage";
    if (r.vinMin > r.vinNom)
        return "--vin MIN:NOM:MAX: MIN is above NOM";
    if (r.vinNom > r.vinMax)
        return "--vin MIN:NOM:MAX: NOM is above MAX";
    if (!PositiveFinite(r.vout))
        return "--vout must be a positive voltage";
    if (!PositiveFinite(r.pout))
        return "--pout must be a positive power";
    // Written as a negation so that NaN is refused too, as for --vf and --margin below.
    if (!(r.light > 0 && r.light <= 1))
        return "--light must lie in (0, 1]: the light load's share of --pout";
    if (!(r.vf >= 0 && std::isfinite(r.vf)))
        return "--vf must be a voltage of 0 or more";
    if (!(r.margin >= 0 && std::isfinite(r.margin)))
        return "--margin must be 0 or more";
    if (r.deadTime && !r.coss)
        return "--dead-time needs --coss";
    if (r.coss && !r.deadTime)
        return "--coss needs --dead-time";
    if (!NoneOrPositive(r.deadTime))
        return "--dead-time must be a positive time";
    if (!NoneOrPositive(r.coss))
        return "--coss must be a positive capacitance";
    // Must come before TankOf, which returns none for a partial tank; the user would otherwise be
    // told to give --fr instead of the missing parts.
    if (std::string error = TankError(tankInputs); !error.empty())
        return error;
    const std::optional<TankComponents> tank = TankOf(tankInputs);
    if (tank && r.frHz)
        return "--fr and --lr --cr both give the resonant frequency; use one";
    if (!tank && !r.frHz)
        return "the requirements need --fr, or the tank (--lr --cr --lm --n)";
    if (!NoneOrPositive(r.frHz))
        return "--fr must be a positive frequency";
    if (!NoneOrPositive(r.fminHz))
        return "--fmin must be a positive frequency";
    if (!NoneOrPositive(r.fmaxHz))
        return "--fmax must be a positive frequency";
    // Without a tank, r.frHz is known to be present here, because the checks above refuse having
    // neither or both.
    const double frHz = tank ? ResonantFrequency(tank->lr, tank->cr) : *r.frHz;
    // The answers' frequencies run from the lowest g of the exact answers to the limit.
    if (!AllNormal({frHz, kExactLowestG * frHz, FmaxHz(r, frHz)}))
        return tank ? "--lr and --cr give a resonant frequency beyond the range of a double"
                    : "--fr gives frequencies beyond the range of a double";
    // Equal limits are refused as well. With fr at 100 kHz and no --fmax the limit is 300 kHz, so
    // --fmin must be lower than that.
    if (r.fminHz && !(*r.fminHz < FmaxHz(r, frHz)))
        return r.fmaxHz ? "--fmin must be below --fmax" : "--fmin must be below --fmax (by default 3 times fr)";
    return tank ? RangeError(r, *tank) : std::string();
}

// All four parts or nothing; --n alone therefore gives no tank. The values' signs are not checked
// here.
std::optional<TankComponents> TankOf(const TankInputs& t)
{
    if (!(t.n && t.lr && t.cr && t.lm))
        return std::nullopt;
    return TankComponents{*t.n, *t.lr, *t.cr, *t.lm};
}

double FmaxHz(const Requirements& r, double frHz)
{
    return r.fmaxHz.value_or(kDefaultFmaxPerFr * frHz);
}

double TankImpedance(const TankComponents& tank)
{
    return CharacteristicImpedance(tank.lr, tank.cr);
}

// The diode drop adds to the output: n = 16, 12 V plus 0.5 V and a base voltage of 200 V give a
// gain of 1.
double RequiredGain(const Requirements& r, const TankComponents& tank, double vin)
{
    return tank.n * (r.vout + r.vf) / BaseVoltage(vin, r.bridge);
}

// The load resistance includes the diode drop, while the current comes from vout alone: 240 W at
// 12 V is 20 A, and with a 0.5 V drop the resistance is 12.5 / 20 = 0.625 ohm. Both pout and vout
// must be nonzero.
double LoadQuality(const Requirements& r, const TankComponents& tank, double pout)
{
    const double outputCurrent = pout / r.vout;
    return TankImpedance(tank) / AcResistance(tank.n, (r.vout + r.vf) / outputCurrent);
}

// Amperes per unit of normalised current: a base voltage of 200 V over 40 ohm makes 0.8 stand for
// 4 A.
double CurrentScale(const Requirements& r, const TankComponents& tank, double vin)
{
    return BaseVoltage(vin, r.bridge) / TankImpedance(tank);
}

std::optional<double> ZvsCurrentNeeded(const Requirements& r, const TankComponents& tank)
{
    if (!r.deadTime || !r.coss)
        return std::nullopt;
    // Moving a charge of 2·Coss·Vin within the dead time takes 2·Coss·Vin / deadTime amperes.
    // Dividing by CurrentScale cancels Vin, so the base voltage is taken at 1 V and one figure
    // serves every input. With 200 pF, 50 ohm, 200 ns and a base of 0.5 it is 0.2.
    return 2 * *r.coss * TankImpedance(tank) / (*r.deadTime * BaseVoltage(1, r.bridge));
}
