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
    // The last: components from a published half of a design, driven by a full bridge.
    const Case cases[] = {
        {"below-resonance", NormalisedTank(5, 0.4), 0.7},
        {"above-resonance", NormalisedTank(5, 0.4), 1.5},
        {"full-bridge-components", {400, Bridge::Full, 53e-6, 66e-9, 637e-6, 16.5, 0.48}, 0.5},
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

}  // namespace
