// Strategy charts: building the deal classes, evaluating a chart exactly, and one hand's hold.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "card_text.h"
#include "chart.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "hold.h"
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

// zintra-analyze hold's path for one line of input: reading the cards, choosing the hold and
// writing the held cards into the output buffer, over a million different random deals as text.
const std::vector<std::string> &MillionLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        for (const THand &hand : RandomHands(1000000)) {
            std::string line = CardText(hand[1]);
            for (int p = 2; p <= 5; ++p)
                line += ' ' + CardText(hand[p]);
            made.push_back(line);
        }
        return made;
    }();
    return lines;
}

HoldRule RuleOf(int which)
{
    static const Chart basic = Basic();
    return which == 0 ? OptimalHoldRule(*FindGame("jacks-or-better-9-6"), 5) : ChartHoldRule(basic, JacksOrBetter);
}

// Every class of deal already worked out: the cost of a line from then on.
void BM_HoldLineWarm(benchmark::State &state)
{
    const std::vector<std::string> &lines = MillionLines();
    HoldLines holds(RuleOf(static_cast<int>(state.range(0))));
    std::string output, error;
    output.reserve(1 << 16);
    for (const std::string &line : lines) {
        holds.Add(line, output, error);
        output.clear();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        holds.Add(lines[i], output, error);
        if (output.size() > (1 << 16) - 64)
            output.clear();
        if (++i == lines.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "optimal" : "basic chart");
}
BENCHMARK(BM_HoldLineWarm)->Arg(0)->Arg(1);

// A million lines from the start, as one run of hold on a file of a million random deals: the
// classes are worked out as they come.
void BM_HoldMillionLines(benchmark::State &state)
{
    const std::vector<std::string> &lines = MillionLines();
    for (auto _ : state) {
        HoldLines holds(RuleOf(static_cast<int>(state.range(0))));
        std::string output, error;
        output.reserve(1 << 16);
        for (const std::string &line : lines) {
            holds.Add(line, output, error);
            if (output.size() > (1 << 16) - 64)
                output.clear();
        }
        benchmark::DoNotOptimize(output);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetLabel(state.range(0) == 0 ? "optimal" : "basic chart");
}
BENCHMARK(BM_HoldMillionLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
