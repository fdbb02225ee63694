// For bench/exact-vs-spice.sh:
//   bench-exact-netlist K Q G PERIODS   the normalised tank at one exact operating point as an ngspice netlist
//   bench-exact-netlist --curve K Q     the median CPU time of the whole exact curve over 21 runs, in ms
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "model/ExactGain.h"
#include "model/ExactNetlist.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--curve") == 0) {
        std::vector<double> times;
        for (int run = 0; run < 21; ++run) {
            const double before = CpuSeconds();
            const ExactCurve curve = SweepExact(std::atof(argv[2]), std::atof(argv[3]));
            times.push_back(CpuSeconds() - before);
            if (!curve.peak)
                return 1;
        }
        std::nth_element(times.begin(), times.begin() + 10, times.end());
        std::printf("%.3f\n", times[10] * 1e3);
        return 0;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s K Q G PERIODS | --curve K Q\n", argv[0]);
        return 2;
    }
    const double k = std::atof(argv[1]);
    const double Q = std::atof(argv[2]);
    const double g = std::atof(argv[3]);
    const std::optional<ExactPoint> point = ExactGainAt(g, k, Q);
    if (!point) {
        std::fprintf(stderr, "no steady state found at k=%g Q=%g g=%g\n", k, Q, g);
        return 1;
    }
    std::fputs(ExactNetlist(NormalisedTank(k, Q), *point, std::atoi(argv[4])).c_str(), stdout);
    return 0;
}
