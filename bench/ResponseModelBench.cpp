#include <benchmark/benchmark.h>

#include "model/ExactGain.h"
#include "model/ResponseModel.h"

namespace {

void BM_SweepResponseDefaults(benchmark::State& state)
{
    for (auto _ : state) {
        ResponseSweep sweep = SweepResponse(5.0, 0.4);
        benchmark::DoNotOptimize(sweep);
    }
}
BENCHMARK(BM_SweepResponseDefaults)->Unit(benchmark::kMicrosecond);

// One operating point from nothing: the first-harmonic guess and Newton's steps from it.
void BM_ExactGainAtOnePoint(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<ExactPoint> point = ExactGainAt(0.7, 5.0, 0.4);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_ExactGainAtOnePoint)->Unit(benchmark::kMicrosecond);

// The whole exact curve on the chart's grid with its polished peak: at the defaults, and at a light
// load where the tank rings several times per half period far below resonance.
void BM_SweepExact(benchmark::State& state, double k, double Q)
{
    for (auto _ : state) {
        ExactCurve curve = SweepExact(k, Q);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK_CAPTURE(BM_SweepExact, Defaults, 5.0, 0.4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoad, 12.0, 0.05)->Unit(benchmark::kMillisecond);

}  // namespace
