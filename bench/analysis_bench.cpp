// The exact analysis: all 32 holds of a hand, building the tables, and whole-table returns.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis.h"
#include "games.h"
#include "random_hands.h"

namespace {

// A different hand each time, so that the table look-ups miss the cache as they do in play.
void BM_AnalyseHand(benchmark::State &state)
{
    PrepareAnalysis();
    const auto hands = RandomHands(4096);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseHand(hands[i++ & 4095], 5));
}
BENCHMARK(BM_AnalyseHand);

void BM_BuildTables(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = BuildAnalysisTablesForMeasurement();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

void WholeTable(benchmark::State &state, Strategy strategy)
{
    PrepareAnalysis();
    for (auto _ : state)
        benchmark::DoNotOptimize(WholeTableReturn(strategy, 5));
}
BENCHMARK_CAPTURE(WholeTable, optimal, Strategy::Optimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeTable, basic, Strategy::Basic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeTable, none, Strategy::None)->Unit(benchmark::kMillisecond);

// One preset of each family.
const char *const FamilyGames[] = {"jacks-or-better-9-6", "bonus-poker-8-5", "double-bonus-10-7",
    "double-double-bonus-9-6", "deuces-wild-full-pay"};

void GameHand(benchmark::State &state)
{
    const Game &game = *FindGame(FamilyGames[state.range(0)]);
    PrepareGame(game);
    const auto hands = RandomHands(4096);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseHand(game, hands[i++ & 4095], 5));
    state.SetLabel(game.Id);
}
BENCHMARK(GameHand)->DenseRange(0, 4);

// The same with the game made ready once, as a caller analysing many hands keeps it.
void GameAnalyserHand(benchmark::State &state)
{
    const Game &game = *FindGame(FamilyGames[state.range(0)]);
    const GameAnalyser analyser(game);
    const auto hands = RandomHands(4096);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(analyser.Analyse(hands[i++ & 4095], 5));
    state.SetLabel(game.Id);
}
BENCHMARK(GameAnalyserHand)->DenseRange(0, 4);

// The same into one analysis kept from hand to hand.
void GameAnalyserInto(benchmark::State &state)
{
    const Game &game = *FindGame(FamilyGames[state.range(0)]);
    const GameAnalyser analyser(game);
    const auto hands = RandomHands(4096);
    GameAnalysis analysis;
    std::size_t i = 0;
    for (auto _ : state) {
        analyser.Analyse(hands[i++ & 4095], 5, analysis);
        benchmark::DoNotOptimize(analysis);
    }
    state.SetLabel(game.Id);
}
BENCHMARK(GameAnalyserInto)->DenseRange(0, 4);

void GameTables(benchmark::State &state)
{
    const Game &game = *FindGame(FamilyGames[state.range(0)]);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = BuildGameTablesForMeasurement(game);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(game.Id);
}
BENCHMARK(GameTables)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The whole table with its tables built first, as a first use in a fresh program needs them.
void GameWholeTable(benchmark::State &state)
{
    const Game &game = *FindGame(FamilyGames[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildGameTablesForMeasurement(game));
        benchmark::DoNotOptimize(WholeTableFigures(game, 5));
    }
    state.SetLabel(game.Id);
}
BENCHMARK(GameWholeTable)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Every preset at one bet, as zintra-analyze games computes them (tables shared by family).
void AllPresets(benchmark::State &state)
{
    for (auto _ : state)
        for (const Game &game : PresetGames())
            benchmark::DoNotOptimize(WholeTableFigures(game, 5));
    state.counters["games"] = static_cast<double>(PresetGames().size());
}
BENCHMARK(AllPresets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
