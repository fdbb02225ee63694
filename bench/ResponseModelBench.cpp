#include <benchmark/benchmark.h>

#include <optional>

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
// The corners of the documented domain, k 0.2 to 1000 and Q 0.001 to 100: at the lightest load and
// the smallest ratio the tank rings most and its peak at fr2 is sharpest.
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK0_2Q0_001, 0.2, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK0_5Q0_001, 0.5, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK1Q0_001, 1.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK2Q0_001, 2.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK5Q0_001, 5.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK20Q0_001, 20.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, LightLoadK1000Q0_001, 1000.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, HeavyLoadK0_2Q100, 0.2, 100.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepExact, HeavyLoadK1000Q100, 1000.0, 100.0)->Unit(benchmark::kMillisecond);

// A point below the exact answers' range: refused at once, where it once took minutes.
void BM_ExactGainAtBelowTheRange(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<ExactPoint> point = ExactGainAt(1e-5, 5.0, 0.4);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_ExactGainAtBelowTheRange)->Unit(benchmark::kMicrosecond);

}  // namespace
