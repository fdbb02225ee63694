#include <benchmark/benchmark.h>

#include "chart/ResponseModel.h"

namespace {

void BM_SweepResponseDefaults(benchmark::State& state)
{
    for (auto _ : state) {
        ResponseSweep sweep = SweepResponse(5.0, 0.4);
        benchmark::DoNotOptimize(sweep);
    }
}
BENCHMARK(BM_SweepResponseDefaults)->Unit(benchmark::kMicrosecond);

}  // namespace
