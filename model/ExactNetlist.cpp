#include "model/ExactNetlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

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

}  // namespace

NetlistCircuit NormalisedTank(double k, double Q)
{
    constexpr double kMicro = 1e-6;
    // Rac = 1/Q in units of Z0 = 1 Ω, and Rac = 8n²R/π² with n = 1.
    return {2, Bridge::Half, kMicro, kMicro, k * kMicro, 1, kPi * kPi / (8 * Q)};
}

std::string ExactNetlist(const NetlistCircuit& tank, const ExactPoint& point, int periods)
{
    const double base = BaseVoltage(tank.vin, tank.bridge);
    const double z0 = std::sqrt(tank.lr / tank.cr);
    const double fr = 1 / (2 * kPi * std::sqrt(tank.lr * tank.cr));
    const double ts = 1 / (point.g * fr);
    const double vo = point.gain * base / tank.n;
    // The secondary runs at `scale` times its own voltage; its load scale² times higher keeps the
    // power, and the reflected load, the same.
    const double scale = kRectifierVolts / vo;
    const double ratio = scale / tank.n;
    const double r = tank.rload * scale * scale;
    const double co = kOutputTimeConstant * ts / r;
    const double edge = kEdgeShare * ts;
    const double end = periods * ts;
    const double iLr = point.start.I * base / z0;
    const double vCr = point.start.V * base;
    const double iLm = point.start.Im * base / z0;
    const double k = tank.lm / tank.lr;
    const double q = z0 * kPi * kPi / (8 * tank.n * tank.n * tank.rload);

    std::string s;
    const auto line = [&s](const std::string& text) { s += text + '\n'; };
    line("* LLC tank at one exact operating point, started on its steady-state orbit");
    line("* g = " + Number(point.g) + " (fs = " + Number(1 / ts) + " Hz), k = " + Number(k) + ", Q = " + Number(q) + ", "
         + (tank.bridge == Bridge::Full ? "full" : "half") + " bridge, Vin = " + Number(tank.vin) + " V");
    line("* exact gain M = " + Number(point.gain) + ", rectifier states " + point.states + ", Vo = " + Number(vo) + " V");
    line("* the bridge: +-" + Number(base) + " V, from - to + at t = 0");
    // High from the start; each edge centred on its instant.
    line("Vab a 0 PULSE(" + Number(base) + " " + Number(-base) + " " + Number(ts / 2 - edge / 2) + " " + Number(edge) + " "
         + Number(edge) + " " + Number(ts / 2 - edge) + " " + Number(ts) + ")");
    line("Vilr a a1 0");
    line("Lr a1 b " + Number(tank.lr) + " IC=" + Number(iLr));
    line("Cr b p " + Number(tank.cr) + " IC=" + Number(vCr));
    line("Vilm p p1 0");
    line("Lm p1 0 " + Number(tank.lm) + " IC=" + Number(iLm));
    line("* ideal transformer n:1, and a further " + Number(scale) + ":1 for the rectifier's scale");
    line("E1 s1 0 p 0 " + Number(ratio));
    line("E2 s2 0 p 0 " + Number(-ratio));
    line("Vd1 s1 d1 0");
    line("Vd2 s2 d2 0");
    line("F1 p 0 Vd1 " + Number(ratio));
    line("F2 p 0 Vd2 " + Number(-ratio));
    line("D1 d1 out rectifier");
    line("D2 d2 out rectifier");
    line(".model rectifier D");
    line("Co out 0 " + Number(co) + " IC=" + Number(kRectifierVolts));
    line("Rload out 0 " + Number(r));
    line("* the output in the circuit's own volts, and the voltage across Cr");
    line("Bvo vo 0 V=v(out)/" + Number(scale));
    line("Bvcr vcr 0 V=v(b)-v(p)");
    // The primary's voltage as the state at the start has it, for the diodes to start from.
    line(".ic v(p)=" + Number(StartingPrimaryVoltage(point, k) * base));
    // A leak of 1 TΩ from every node keeps the diodes' off state well posed: without it ngspice can
    // stop on "timestep too small" where a diode turns on at a bridge edge.
    line(".options reltol=1e-6 abstol=1e-9 vntol=1e-6 rshunt=1e12");
    // One step past the end, so that rounding cannot leave the last period's end outside the run.
    const double step = ts / kStepsPerPeriod;
    line(".tran " + Number(step) + " " + Number(end + step) + " 0 " + Number(step) + " UIC");
    line("* the last period: the output's average, and the state it ends in, which is the start's");
    line(".meas tran vo_avg AVG v(vo) FROM=" + Number(end - ts) + " TO=" + Number(end));
    line(".meas tran ilr_end FIND i(Vilr) AT=" + Number(end));
    line(".meas tran vcr_end FIND v(vcr) AT=" + Number(end));
    line(".meas tran ilm_end FIND i(Vilm) AT=" + Number(end));
    line("* expected: vo_avg = " + Number(vo) + ", ilr_end = " + Number(iLr) + ", vcr_end = " + Number(vCr)
         + ", ilm_end = " + Number(iLm));
    line(".end");
    return s;
}
