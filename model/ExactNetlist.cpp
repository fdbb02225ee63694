#include "model/ExactNetlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "model/Tank.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The rectifier's output voltage in the netlist: ngspice's default diode drops well under a volt.
constexpr double kRectifierVolts = 1e4;
// The output capacitor against the load, in switching periods: its ripple stays far below the
// agreement asked of the run.
constexpr double kOutputTimeConstant = 1e4;
// The bridge's edges take this share of the period: ideal to the run's accuracy, yet not a jump.
constexpr double kEdgeShare = 1e-6;
// Time steps a period at most.
constexpr int kStepsPerPeriod = 2000;
// ngspice's leaks measured against the rectifier's load, which a light load scales to 1e12 Ω and more:
// gmin across each diode, the shunt from every node, and the smallest current it resolves.
constexpr double kDefaultGmin = 1e-12;
constexpr double kGminTimesLoad = 1e-8;
constexpr double kDefaultShunt = 1e12;
constexpr double kShuntOverLoad = 1e5;
constexpr double kDefaultAbsTol = 1e-9;
constexpr double kAbsTolOverLoadCurrent = 1e-5;
// A capacitor across the primary whose swing from -M to +M takes this share of the charge the load
// draws in a half period: without it a primary that only Lm loads (k = 1000) floats while the
// rectifier commutates, and ngspice steps off the orbit or stops on "timestep too small".
constexpr double kCommutationChargeShare = 1e-6;

// The shortest text that reads back as the same double, in every locale.
std::string Number(double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// vp/(Vin/2) at τ = 0: ±M while the rectifier conducts, what Lm takes of s − V while it is off.
double StartingPrimaryVoltage(const ExactPoint& point, double k)
{
    const double current = point.start.I - point.start.Im;
    if (current != 0)
        return current > 0 ? point.gain : -point.gain;
    return std::clamp(k * (1 - point.start.V) / (1 + k), -point.gain, point.gain);
}

// Every number the netlist writes, worked out once for the fault check and the text.
struct NetlistNumbers {
    double base, z0, ts, vo, scale, ratio, r, co, cp, edge, end, step, iLr, vCr, iLm, k, q, vp;
    double gmin, shunt, absTol;
};

NetlistNumbers NumbersOf(const NetlistCircuit& tank, const ExactPoint& point, int periods)
{
    NetlistNumbers n{};
    n.base = BaseVoltage(tank.vin, tank.bridge);
    n.z0 = std::sqrt(tank.lr / tank.cr);
    const double fr = 1 / (2 * kPi * std::sqrt(tank.lr * tank.cr));
    n.ts = 1 / (point.g * fr);
    n.vo = point.gain * n.base / tank.n;
    // The secondary runs at `scale` times its own voltage; its load scale² times higher keeps the
    // power, and the reflected load, the same.
    n.scale = kRectifierVolts / n.vo;
    n.ratio = n.scale / tank.n;
    n.r = tank.rload * n.scale * n.scale;
    n.co = kOutputTimeConstant * n.ts / n.r;
    // Its swing 2Vp·Cp against the load's Vp/(n²R)·Ts/2.
    n.cp = kCommutationChargeShare * n.ts / (4 * tank.n * tank.n * tank.rload);
    n.edge = kEdgeShare * n.ts;
    n.end = periods * n.ts;
    n.step = n.ts / kStepsPerPeriod;
    n.iLr = point.start.I * n.base / n.z0;
    n.vCr = point.start.V * n.base;
    n.iLm = point.start.Im * n.base / n.z0;
    n.k = tank.lm / tank.lr;
    n.q = n.z0 / AcResistance(tank.n, tank.rload);
    n.vp = StartingPrimaryVoltage(point, n.k) * n.base;
    n.gmin = std::min(kDefaultGmin, kGminTimesLoad / n.r);
    n.shunt = std::max(kDefaultShunt, kShuntOverLoad * n.r);
    n.absTol = std::min(kDefaultAbsTol, kAbsTolOverLoadCurrent * kRectifierVolts / n.r);
    return n;
}

std::optional<std::string> FaultOf(const NetlistCircuit& tank, const ExactPoint& point, const NetlistNumbers& n)
{
    const struct {
        const char* name;
        double value;
    } sizes[] = {
        {"the supply", tank.vin},
        {"Lr", tank.lr},
        {"Cr", tank.cr},
        {"Lm", tank.lm},
        {"the turns ratio", tank.n},
        {"the load", tank.rload},
        {"the bridge's voltage", n.base},
        {"the output voltage", n.vo},
        {"the switching period", n.ts},
        {"the time step", n.step},
        {"the run's length", n.end},
        {"the bridge's edge", n.edge},
        {"the rectifier's scale", n.scale},
        {"the transformer's ratio", n.ratio},
        {"the rectifier's load", n.r},
        {"the output capacitor", n.co},
        {"the primary's capacitor", n.cp},
        {"the diodes' leak", n.gmin},
        {"the shunt", n.shunt},
        {"the current tolerance", n.absTol},
    };
    for (const auto& size : sizes) {
        if (!(std::isnormal(size.value) && size.value > 0))
            return std::string(size.name) + " of the netlist would be " + Number(size.value)
                + ", outside a double's positive range";
    }
    const double values[] = {point.g, point.gain, n.iLr, n.vCr, n.iLm, n.k, n.q, n.vp, n.end + n.step};
    for (const double value : values) {
        if (!std::isfinite(value))
            return "a number of the netlist would be " + Number(value) + ", past a double's range";
    }
    // The edges and the last step must stay apart from the instants they are added to.
    if (!(n.ts / 2 - n.edge < n.ts / 2 && n.end + n.step > n.end))
        return "the time step would vanish beside the run's length at a double's precision";
    return std::nullopt;
}

}  // namespace

NetlistCircuit NormalisedTank(double k, double Q)
{
    constexpr double kMicro = 1e-6;
    // Rac = 1/Q in units of Z0 = 1 Ω, on a 1:1 transformer.
    return {2, Bridge::Half, kMicro, kMicro, k * kMicro, 1, LoadOfAcResistance(1 / Q)};
}

std::optional<std::string> NetlistFault(const NetlistCircuit& tank, const ExactPoint& point, int periods)
{
    return FaultOf(tank, point, NumbersOf(tank, point, periods));
}

std::string ExactNetlist(const NetlistCircuit& tank, const ExactPoint& point, int periods)
{
    const NetlistNumbers n = NumbersOf(tank, point, periods);
    if (FaultOf(tank, point, n))
        return {};
    const double ts = n.ts;
    const double base = n.base;
    const double end = n.end;
    const double step = n.step;

    std::string s;
    const auto line = [&s](const std::string& text) { s += text + '\n'; };
    line("* LLC tank at one exact operating point, started on its steady-state orbit");
    line("* g = " + Number(point.g) + " (fs = " + Number(1 / ts) + " Hz), k = " + Number(n.k) + ", Q = " + Number(n.q)
         + ", " + (tank.bridge == Bridge::Full ? "full" : "half") + " bridge, Vin = " + Number(tank.vin) + " V");
    line("* exact gain M = " + Number(point.gain) + ", rectifier states " + point.states + ", Vo = " + Number(n.vo)
         + " V");
    line("* the bridge: +-" + Number(base) + " V, from - to + at t = 0");
    // High from the start; each edge centred on its instant.
    line("Vab a 0 PULSE(" + Number(base) + " " + Number(-base) + " " + Number(ts / 2 - n.edge / 2) + " " + Number(n.edge)
         + " " + Number(n.edge) + " " + Number(ts / 2 - n.edge) + " " + Number(ts) + ")");
    line("Vilr a a1 0");
    line("Lr a1 b " + Number(tank.lr) + " IC=" + Number(n.iLr));
    line("Cr b p " + Number(tank.cr) + " IC=" + Number(n.vCr));
    line("Vilm p p1 0");
    line("Lm p1 0 " + Number(tank.lm) + " IC=" + Number(n.iLm));
    line("* ideal transformer n:1, and a further " + Number(n.scale) + ":1 for the rectifier's scale");
    line("E1 s1 0 p 0 " + Number(n.ratio));
    line("E2 s2 0 p 0 " + Number(-n.ratio));
    line("Vd1 s1 d1 0");
    line("Vd2 s2 d2 0");
    line("F1 p 0 Vd1 " + Number(n.ratio));
    line("F2 p 0 Vd2 " + Number(-n.ratio));
    line("D1 d1 out rectifier");
    line("D2 d2 out rectifier");
    line(".model rectifier D");
    line("Co out 0 " + Number(n.co) + " IC=" + Number(kRectifierVolts));
    line("Rload out 0 " + Number(n.r));
    line("Cp p 0 " + Number(n.cp));
    line("* the output in the circuit's own volts, and the voltage across Cr");
    line("Bvo vo 0 V=v(out)/" + Number(n.scale));
    line("Bvcr vcr 0 V=v(b)-v(p)");
    // The primary's voltage as the state at the start has it, for the diodes to start from.
    line(".ic v(p)=" + Number(n.vp));
    // A leak from every node keeps the diodes' off state well posed: without it ngspice can stop on
    // "timestep too small" where a diode turns on at a bridge edge. It, gmin across the diodes and the
    // smallest current resolved stay far from the rectifier's load and current, which a light load
    // makes 1e12 Ω and a nanoampere or less.
    line(".options reltol=1e-6 abstol=" + Number(n.absTol) + " vntol=1e-6 gmin=" + Number(n.gmin)
         + " rshunt=" + Number(n.shunt));
    // One step past the end, so that rounding cannot leave the last period's end outside the run.
    line(".tran " + Number(step) + " " + Number(end + step) + " 0 " + Number(step) + " UIC");
    line("* the last period: the output's average, and the state it ends in, which is the start's");
    line(".meas tran vo_avg AVG v(vo) FROM=" + Number(end - ts) + " TO=" + Number(end));
    line(".meas tran ilr_end FIND i(Vilr) AT=" + Number(end));
    line(".meas tran vcr_end FIND v(vcr) AT=" + Number(end));
    line(".meas tran ilm_end FIND i(Vilm) AT=" + Number(end));
    line("* expected: vo_avg = " + Number(n.vo) + ", ilr_end = " + Number(n.iLr) + ", vcr_end = " + Number(n.vCr)
         + ", ilm_end = " + Number(n.iLm));
    line(".end");
    return s;
}

