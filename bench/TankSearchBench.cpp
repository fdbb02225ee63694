#include <benchmark/benchmark.h>

#include <optional>

#include "model/ExactTankJudge.h"
#include "model/FhaOperatingRange.h"
#include "model/OperatingRange.h"
#include "model/TankDesign.h"
#include "model/TankSearch.h"
#include "tests/support/RangeFixture.h"

// The tank search from requirements: the whole search on each judge, how it grows with the tanks
// it judges, and what one judgement costs. Run pinned (taskset -c 6,7).

namespace {

// The README's worked example: 337–400–410 V in, 12 V / 300 W out, 85 kHz, half bridge.
Requirements WorkedExample()
{
    Requirements r = range_fixture::Requirements337To410();
    r.frHz = 85e3;
    return r;
}

// The whole search on a judge, with its check of the tank found on the exact operating range.
// With a dead time of 100 ns and 200 pF per switch, the charge criterion binds too; with n fixed
// (the designer's rounded turns ratio), the line over k alone.
void BM_TankDesign(benchmark::State& state, TankDesign (*design)(const Requirements&, const SearchSpace&), bool deadTime,
                   double nFixed = 0)
{
    Requirements r = WorkedExample();
    if (deadTime) {
        r.deadTime = 100e-9;
        r.coss = 200e-12;
    }
    int evaluations = 0;
    for (auto _ : state) {
        TankDesign found = design(r, SpaceFor(nFixed > 0 ? std::optional<double>(nFixed) : std::nullopt));
        evaluations = found.evaluations;
        benchmark::DoNotOptimize(found);
    }
    state.counters["tanks"] = evaluations;
}
BENCHMARK_CAPTURE(BM_TankDesign, Exact, ExactTankDesign, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankDesign, ExactDeadTime, ExactTankDesign, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankDesign, ExactDeadTimeFixedN, ExactTankDesign, true, 30.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankDesign, Fha, FhaTankDesign, false)->Unit(benchmark::kMillisecond);

// The search's cost against the tanks it judges: the scans' points over k and Q grown together.
template <bool exact>
void BM_SearchByScan(benchmark::State& state)
{
    const Requirements r = WorkedExample();
    SearchSpace space;
    space.kScan = static_cast<int>(state.range(0));
    space.qScan = static_cast<int>(state.range(0));
    int evaluations = 0;
    for (auto _ : state) {
        TankSearchResult result;
        if constexpr (exact) {
            ExactTankJudge judge(r);
            result = SearchTank(judge, r, space);
        } else {
            FhaEvaluator judge{r};
            result = SearchTank(judge, r, space);
        }
        evaluations = result.evaluations;
        benchmark::DoNotOptimize(result);
    }
    state.counters["tanks"] = evaluations;
    state.counters["per_tank_us"] = benchmark::Counter(evaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_SearchByScan, false)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SearchByScan, true)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

// One judgement of a tank: on a curve already scanned (n moved), on a new curve, on FHA, and the
// operating range's own.
void BM_ExactJudgeSameCurve(benchmark::State& state)
{
    const Requirements r = WorkedExample();
    ExactTankJudge judge(r);
    // n as a root finder moves it: a new M every time, near the last.
    constexpr int kCycle = 1000;
    int i = 0;
    for (auto _ : state) {
        const double n = 16.8 * (1 + 1e-5 * (i++ % kCycle));
        benchmark::DoNotOptimize(judge({n, 8, 0.3}));
    }
}
BENCHMARK(BM_ExactJudgeSameCurve)->Unit(benchmark::kMicrosecond);

void BM_ExactJudgeNewCurve(benchmark::State& state)
{
    const Requirements r = WorkedExample();
    ExactTankJudge judge(r);
    double k = 8;
    for (auto _ : state) {
        k = k == 8 ? 8.01 : 8;
        benchmark::DoNotOptimize(judge({16.8, k, 0.3}));
    }
}
BENCHMARK(BM_ExactJudgeNewCurve)->Unit(benchmark::kMicrosecond);

void BM_FhaJudge(benchmark::State& state)
{
    const Requirements r = WorkedExample();
    const FhaEvaluator judge{r};
    for (auto _ : state)
        benchmark::DoNotOptimize(judge({16.8, 8, 0.3}));
}
BENCHMARK(BM_FhaJudge)->Unit(benchmark::kMicrosecond);

void BM_OperatingRangeOfTank(benchmark::State& state)
{
    const Requirements r = WorkedExample();
    const TankComponents tank = ComponentsOf(r, {16.8, 8, 0.3});
    for (auto _ : state)
        benchmark::DoNotOptimize(OperatingRangeOf(r, tank));
}
BENCHMARK(BM_OperatingRangeOfTank)->Unit(benchmark::kMicrosecond);

}  // namespace
