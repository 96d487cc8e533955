// Bankroll and risk on 9/6 Jacks or Better, five coins, optimal play.
#include <benchmark/benchmark.h>

#include "chart.h"
#include "chart_eval.h"
#include "chart_presets.h"
#include "games.h"
#include "risk.h"
#include "risk_odds.h"

namespace {

const RiskModel &NineSix(int cashback = 0)
{
    static const HandOdds odds = OptimalOdds(*FindGame("jacks-or-better-9-6"), 5);
    static RiskModel models[2];
    RiskModel &model = models[cashback ? 1 : 0];
    if (model.Steps.empty()) {
        std::string error;
        MakeRiskModel(odds, cashback, model, error);
    }
    return model;
}

// Survival over N hands for every bankroll at once: the answer for one bankroll and the search
// for the least bankroll of a survival are both this one sweep.
void BM_SurvivalSweep(benchmark::State &state)
{
    const RiskModel &model = NineSix(static_cast<int>(state.range(1)));
    std::vector<double> survival;
    for (auto _ : state) {
        SurvivalByBankroll(model, static_cast<int>(state.range(0)), survival);
        benchmark::DoNotOptimize(LeastBankroll(survival, 0.95));
    }
}
BENCHMARK(BM_SurvivalSweep)
    ->Args({500, 0})
    ->Args({2000, 0})
    ->Args({10000, 0})
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond);

// The result's distribution from one bankroll, with and without stopping when broke.
void BM_SessionOutcome(benchmark::State &state)
{
    SessionFigures figures;
    for (auto _ : state) {
        SessionOutcome(
            NineSix(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), figures);
        benchmark::DoNotOptimize(figures.Survival);
    }
}
BENCHMARK(BM_SessionOutcome)
    ->Args({2000, 202})
    ->Args({10000, 571})
    ->Args({10000, 5000})
    ->Unit(benchmark::kMillisecond);

void BM_LongRunRuin(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LongRunRuinOf(NineSix(100)).BankrollFor(0.01));
}
BENCHMARK(BM_LongRunRuin)->Unit(benchmark::kMicrosecond);

// The odds of a hand under a way of playing: what the Bankroll tab works out once for each game,
// bet and play before its first answer.
void BM_OptimalOdds(benchmark::State &state)
{
    const Game &game = *FindGame("jacks-or-better-9-6");
    for (auto _ : state)
        benchmark::DoNotOptimize(OptimalOdds(game, 5));
}
BENCHMARK(BM_OptimalOdds)->Unit(benchmark::kMillisecond);

void BM_ChartOdds(benchmark::State &state)
{
    const Game &game = *FindGame("jacks-or-better-9-6");
    std::string_view text;
    PresetChartText(game.Id, "expert", text);
    Chart chart;
    ChartError error;
    ParseChart(text, ChartGameOf(game), chart, error);
    HandOdds odds;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartOdds(game, 5, chart, odds));
}
BENCHMARK(BM_ChartOdds)->Unit(benchmark::kMillisecond);

}  // namespace
