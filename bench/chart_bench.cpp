// Strategy charts: building the deal classes, evaluating a chart exactly, and one hand's hold.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "random_hands.h"

namespace {

const ChartGame JacksOrBetter;

Chart Basic()
{
    Chart chart;
    ChartError error;
    ParseChart(BasicChartText, JacksOrBetter, chart, error);
    return chart;
}

const DealClasses &FiveCoins()
{
    static const DealClasses classes = BuildDealClasses(*FindGame("jacks-or-better-9-6"), 5);
    return classes;
}

void BM_BuildDealClasses(benchmark::State &state)
{
    PrepareGame(*FindGame("jacks-or-better-9-6"));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildDealClasses(*FindGame("jacks-or-better-9-6"), 5));
}
BENCHMARK(BM_BuildDealClasses)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EvaluateBasicChart(benchmark::State &state)
{
    const Chart chart = Basic();
    const DealClasses &classes = FiveCoins();
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateChart(chart, JacksOrBetter, classes));
}
BENCHMARK(BM_EvaluateBasicChart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Making a tier's chart from the deal classes (built once, outside the timing).
void BM_GenerateChart(benchmark::State &state)
{
    const char *const tiers[] = {"beginner", "intermediate", "expert"};
    ChartLimits limits;
    TierLimits(tiers[state.range(0)], limits);
    const DealClasses &classes = FiveCoins();
    for (auto _ : state) {
        Chart chart;
        std::string error;
        benchmark::DoNotOptimize(GenerateChart(JacksOrBetter, classes, limits, chart, error));
    }
    state.SetLabel(tiers[state.range(0)]);
}
BENCHMARK(BM_GenerateChart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same for full-pay Deuces Wild.
void BM_GenerateWildChart(benchmark::State &state)
{
    const char *const tiers[] = {"beginner", "intermediate", "expert"};
    ChartLimits limits;
    TierLimits(tiers[state.range(0)], limits);
    const Game &game = *FindGame("deuces-wild-full-pay");
    static const DealClasses classes = BuildDealClasses(game, 5);
    for (auto _ : state) {
        Chart chart;
        std::string error;
        benchmark::DoNotOptimize(GenerateChart(ChartGameOf(game), classes, limits, chart, error));
    }
    state.SetLabel(tiers[state.range(0)]);
}
BENCHMARK(BM_GenerateWildChart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ChartHold(benchmark::State &state)
{
    const Chart chart = Basic();
    const std::vector<THand> hands = RandomHands(4096);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartHold(chart, hands[i++ & 4095], JacksOrBetter));
}
BENCHMARK(BM_ChartHold);

}  // namespace
