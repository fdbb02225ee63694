#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "model/ExactGain.h"
#include "model/ExactNetlist.h"

// The second, outside check of the exact model: ngspice itself, started on the exact orbit with a
// large output capacitor, has to stay on it and give the same average output.

namespace {

constexpr double kPi = 3.14159265358979323846;

struct SpiceRun {
    int status = -1;  // the shell's: 127 when ngspice is not there
    std::string output;
};

SpiceRun RunNgspice(const std::string& netlist, const std::string& name)
{
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("rezonix-exact-" + std::to_string(getpid()) + "-" + name + ".cir");
    std::ofstream(file) << netlist;
    SpiceRun run;
    const std::string command = "ngspice -b '" + file.string() + "' 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove(file);
    return run;
}

// "name   =  1.234567e+00 ..." as ngspice prints a measurement.
std::optional<double> Measured(const std::string& output, const std::string& name)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + ' ', 0) != 0)
            continue;
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            return std::strtod(line.c_str() + equals + 1, nullptr);
    }
    return std::nullopt;
}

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
        {"full-bridge-components", {400, true, 53e-6, 66e-9, 637e-6, 16.5, 0.48}, 0.5},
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

        const double base = c.tank.fullBridge ? c.tank.vin : c.tank.vin / 2;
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
