#include <benchmark/benchmark.h>

#include "model/OperatingMap.h"
#include "model/OperatingRange.h"
#include "tests/support/RangeFixture.h"

namespace {

using range_fixture::kTank;

// The tests' tank: k = 5 and Q = 0.4 at full load, the curve BM_SweepExact/Defaults sweeps. The bar:
// the whole range costs no more than that one curve, the map no more than five.
Requirements Fixture(double light)
{
    Requirements r = range_fixture::Requirements337To410();
    r.light = light;
    r.deadTime = 200e-9;
    r.coss = 200e-12;
    return r;
}

// Six corners and the headroom: at the default light load, and at 1 % where Q is 0.004.
void BM_OperatingRange(benchmark::State& state, double light)
{
    const Requirements r = Fixture(light);
    for (auto _ : state) {
        OperatingRange range = OperatingRangeOf(r, kTank);
        benchmark::DoNotOptimize(range);
    }
}
BENCHMARK_CAPTURE(BM_OperatingRange, Fixture, 0.1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OperatingRange, LightLoad, 0.01)->Unit(benchmark::kMillisecond);

// The map alone, from a range already answered: five loads over 41 inputs.
void BM_OperatingMap(benchmark::State& state, double light)
{
    const OperatingRange range = OperatingRangeOf(Fixture(light), kTank);
    for (auto _ : state) {
        OperatingMap map = OperatingMapOf(range);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK_CAPTURE(BM_OperatingMap, Fixture, 0.1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OperatingMap, LightLoad, 0.01)->Unit(benchmark::kMillisecond);

}  // namespace
