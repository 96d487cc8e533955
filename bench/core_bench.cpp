// The game's hot paths: the evaluator, the adviser and whole hands through the controller.
#include <benchmark/benchmark.h>

#include "cards.h"
#include "game.h"
#include "headless.h"
#include "strategy.h"

namespace {

HeadlessDisplay display;

// A fixed spread of dealt hands to classify.
std::vector<THand> SampleHands(int count)
{
    SeedRandom(1);
    std::vector<THand> hands(count);
    for (THand &hand : hands) {
        ResetDeck();
        for (int p = 1; p <= 5; ++p)
            hand[p] = static_cast<std::uint8_t>(DrawCard());
    }
    return hands;
}

void SetUpGame()
{
    AttachDisplay(display);
    GameState = TGameState{};
    InitialiseGame();
    SeedRandom(7);
    GameState.RevealDelay = 0;
    GameState.SoundEnabled = 0;
}

// Runs the work on each of a fixed spread of dealt hands in turn.
template <class Work> void OverSampleHands(benchmark::State &state, Work work)
{
    SetUpGame();
    const auto hands = SampleHands(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        Hand = hands[i++ & 4095];
        work();
    }
}

void BM_EvaluateHand(benchmark::State &state)
{
    OverSampleHands(state, [] { benchmark::DoNotOptimize(EvaluateHand()); });
}
BENCHMARK(BM_EvaluateHand);

void BM_AdviseHold(benchmark::State &state)
{
    OverSampleHands(state, [] { benchmark::DoNotOptimize(AdviseHold()); });
}
BENCHMARK(BM_AdviseHold);

void BM_EvaluateAndAdvise(benchmark::State &state)
{
    OverSampleHands(state, [] {
        benchmark::DoNotOptimize(EvaluateHand());
        benchmark::DoNotOptimize(AdviseHold());
    });
}
BENCHMARK(BM_EvaluateAndAdvise);

// A whole hand as a player plays it: five coins, deal, the advised holds, draw and payout.
void BM_WholeHand(benchmark::State &state)
{
    SetUpGame();
    GameState.Credits = 2000000000;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i)
            BetOne();
        DealOrDraw();
        ApplyAdvisedHolds();
        DealOrDraw();
        if (GameState.Credits < 1000)
            GameState.Credits = 2000000000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeHand);

// The simulation runner itself, basic strategy, five coins.
void BM_RunSimulation(benchmark::State &state)
{
    SetUpGame();
    display.setBetIndex(4);
    GameState.SimulationStrategy = 2;
    const auto hands = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        GameState.Credits = 2000000000;
        RunSimulation(hands);
    }
    state.SetItemsProcessed(state.iterations() * hands);
}
BENCHMARK(BM_RunSimulation)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
