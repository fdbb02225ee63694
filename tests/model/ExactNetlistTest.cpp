#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "model/ExactGain.h"
#include "model/ExactNetlist.h"
#include "support/Ngspice.h"

// The second, outside check of the exact model: ngspice itself, started on the exact orbit with a
// large output capacitor, has to stay on it and give the same average output.

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ExactNetlist, NgspiceStaysOnTheOrbitAndAveragesTheExactOutput)
{
    struct Case {
        const char* name;
        NetlistCircuit tank;
        double g;
    };
    // Then: components from a published half of a design, driven by a full bridge. Then light loads,
    // which scale the rectifier's load to 1e11-1e13 Ω, where ngspice's own leaks once took 0.5-1 % of
    // the output; last, a primary that only a large Lm loads while the rectifier commutates.
    const Case cases[] = {
        {"below-resonance", NormalisedTank(5, 0.4), 0.7},
        {"above-resonance", NormalisedTank(5, 0.4), 1.5},
        {"full-bridge-components", {400, Bridge::Full, 53e-6, 66e-9, 637e-6, 16.5, 0.48}, 0.5},
        {"light-load", NormalisedTank(0.2, 0.001), 0.5},
        {"light-load-far-below", NormalisedTank(0.1, 0.001), 0.1},
        {"light-load-far-above", NormalisedTank(0.2, 0.001), 5},
        {"heavy-load-large-lm-far-above", NormalisedTank(1000, 100), 30},
    };
    for (const Case& c : cases) {
        const double k = c.tank.lm / c.tank.lr;
        const double z0 = std::sqrt(c.tank.lr / c.tank.cr);
        const double Q = z0 * kPi * kPi / (8 * c.tank.n * c.tank.n * c.tank.rload);
        const std::optional<ExactPoint> point = ExactGainAt(c.g, k, Q);
        ASSERT_TRUE(point) << c.name;
        const SpiceRun run = RunNgspice(ExactNetlist(c.tank, *point), c.name);
        if (run.status == 127)
            GTEST_SKIP() << "ngspice cannot run here (scripts/install-deps.sh installs it)";
        ASSERT_EQ(run.status, 0) << c.name << ":\n" << run.output;

        const double base = c.tank.bridge == Bridge::Full ? c.tank.vin : c.tank.vin / 2;
        const double vo = point->gain * base / c.tank.n;
        const std::optional<double> average = Measured(run.output, "vo_avg");
        ASSERT_TRUE(average) << c.name << ":\n" << run.output;
        EXPECT_NEAR(*average, vo, 1e-3 * vo) << c.name;
        // After the last whole period the state is the start's, to a hundredth of its swing: the diodes'
        // drop and the output's ripple move it a little, a wrong start far more.
        const double amperes = base / z0;
        const struct {
            const char* measure;
            double start;
            double swing;
        } states[] = {
            {"ilr_end", point->start.I * amperes, point->iPeak * amperes},
            {"vcr_end", point->start.V * base, point->vPeak * base},
            {"ilm_end", point->start.Im * amperes, point->iPeak * amperes},
        };
        for (const auto& s : states) {
            const std::optional<double> end = Measured(run.output, s.measure);
            ASSERT_TRUE(end) << c.name << " " << s.measure << ":\n" << run.output;
            EXPECT_NEAR(*end, s.start, 1e-2 * s.swing) << c.name << " " << s.measure;
        }
    }
}

// A netlist holds numbers a double holds: past them it has a reason instead of a text with inf, nan
// or a time step of 0.
TEST(ExactNetlist, ATankOrPointPastADoubleHasAFaultAndNoText)
{
    const NetlistCircuit tank = NormalisedTank(5, 0.4);
    const std::optional<ExactPoint> point = ExactGainAt(0.7, 5, 0.4);
    ASSERT_TRUE(point);
    EXPECT_FALSE(NetlistFault(tank, *point));
    const NetlistCircuit components = {400, Bridge::Full, 53e-6, 66e-9, 637e-6, 16.5, 0.48};
    EXPECT_FALSE(NetlistFault(components, *point));

    const double huge = std::numeric_limits<double>::max();
    const auto withG = [&](double g) {
        ExactPoint p = *point;
        p.g = g;
        return p;
    };
    const auto withVin = [&](double vin, bool fullBridge) {
        NetlistCircuit t = components;
        t.vin = vin;
        t.bridge = fullBridge ? Bridge::Full : Bridge::Half;
        return t;
    };
    const struct {
        const char* name;
        NetlistCircuit tank;
        ExactPoint point;
    } faults[] = {
        {"g 1e308: a period below a double's range", tank, withG(1e308)},
        {"g 1e300: a time step below it", tank, withG(1e300)},
        {"vin 1.7e308", withVin(1.7e308, false), *point},
        {"vin near the largest double on a full bridge", withVin(huge, true), *point},
        {"vin infinite", withVin(std::numeric_limits<double>::infinity(), false), *point},
        {"vin nan", withVin(std::numeric_limits<double>::quiet_NaN(), false), *point},
        {"no output", tank, [&] {
             ExactPoint p = *point;
             p.gain = 0;
             return p;
         }()},
    };
    for (const auto& f : faults) {
        const std::optional<std::string> fault = NetlistFault(f.tank, f.point);
        ASSERT_TRUE(fault) << f.name << ":\n" << ExactNetlist(f.tank, f.point);
        EXPECT_FALSE(fault->empty()) << f.name;
        EXPECT_EQ(fault->find('\n'), std::string::npos) << f.name << ": " << *fault;
        EXPECT_EQ(ExactNetlist(f.tank, f.point), "") << f.name;
    }
    // Far out but inside: no number of the text is inf or nan, and the run has a time step.
    for (const auto& t : {withVin(1e100, true), withVin(1e-100, false)}) {
        ASSERT_FALSE(NetlistFault(t, *point)) << t.vin << ": " << *NetlistFault(t, *point);
        const std::string text = ExactNetlist(t, *point);
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find(".tran 0 "), std::string::npos) << text;
    }
}

}  // namespace
