// Drills: sorting a chart's deals by line once, then dealing one hand for a line or a confusion.
#include <benchmark/benchmark.h>

#include "chart.h"
#include "drill.h"

namespace {

const ChartGame JacksOrBetter;

const Chart &Basic()
{
    static const Chart chart = [] {
        Chart parsed;
        ChartError error;
        ParseChart(BasicChartText, JacksOrBetter, parsed, error);
        return parsed;
    }();
    return chart;
}

const DrillDeals &BasicDeals()
{
    static const DrillDeals deals(Basic(), JacksOrBetter);
    return deals;
}

void BM_BuildDrillDeals(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DrillDeals(Basic(), JacksOrBetter));
}
BENCHMARK(BM_BuildDrillDeals)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lines of the basic chart: 21 "discard everything" (the most deals), 14 "low pair", 13 "4 to
// a flush" with 14 matching too (a confusion: every class of the line is looked at).
void BM_DrillDeal(benchmark::State &state)
{
    const DrillTarget target{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const DrillDeals &deals = BasicDeals();
    std::mt19937_64 random(1);
    THand hand;
    for (auto _ : state) {
        deals.Deal(target, random, hand);
        benchmark::DoNotOptimize(hand);
    }
}
BENCHMARK(BM_DrillDeal)->Args({21, 0})->Args({14, 0})->Args({13, 14})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
