// The hot paths allocate nothing: every allocation of this test program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "analysis.h"
#include "card_text.h"
#include "games.h"
#include "hold.h"
#include "recording_display.h"
#include "risk.h"
#include "risk_odds.h"
#include "strategy.h"

namespace {

std::atomic<long long> allocations{0};

void *Allocate(std::size_t size)
{
    ++allocations;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void PlayHands(int hands)
{
    for (int hand = 0; hand < hands; ++hand) {
        for (int coin = 0; coin < 5; ++coin)
            BetOne();
        DealOrDraw();
        ApplyAdvisedHolds();
        DealOrDraw();
    }
}

TEST(Allocation, WholeHandsAndSimulationsAllocateNothing)
{
    HeadlessDisplay display;
    StartFreshGame(display);
    SeedRandom(3);
    GameState.RevealDelay = 0;
    GameState.SoundEnabled = 0;
    GameState.Credits = 2000000000;
    PlayHands(1);  // the first return text may size its buffer

    const long long before = allocations;
    PlayHands(2000);
    GameState.SimulationStrategy = 2;
    RunSimulation(2000);
    GameState.SimulationStrategy = 1;
    RunSimulation(2000);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(GameState.Runs, 6001);

    const std::string text(100, 'x');  // the counter does see allocations
    EXPECT_GT(allocations - before, 0);
    EXPECT_EQ(text.size(), 100u);
}

// zintra-analyze hold, once the classes of the deals are worked out: reading a line, choosing the
// hold and writing it into the output buffer allocate nothing.
TEST(Allocation, HoldLinesAllocateNothing)
{
    std::vector<std::string> lines;
    for (int first = 1; first <= 48; ++first)
        lines.push_back(CardText(first) + " " + CardText(first + 1) + "," + CardText(first + 2) + " "
            + CardText(first + 3) + " " + CardText(first + 4));
    HoldLines holds(OptimalHoldRule(*FindGame("jacks-or-better-9-6"), 5));
    std::string out, error;
    out.reserve(1 << 16);
    for (const std::string &line : lines)
        ASSERT_TRUE(holds.Add(line, out, error)) << error;
    const std::string firstRound = out;

    out.clear();
    const long long before = allocations;
    for (const std::string &line : lines)
        holds.Add(line, out, error);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(out, firstRound);
}

// Once a game's tables are built, analysing hands allocates nothing, whether through an
// analyser kept by the caller or one made for each hand.
TEST(Allocation, AnalysingHandsOfAnyGameAllocatesNothing)
{
    const THand hands[] = {HandOf("Ah Kh Qh Jh Th"), HandOf("2c 2d 7h 7s 7c"), HandOf("3c 5d 8h Js Kc")};
    for (const Game &game : PresetGames()) {
        const GameAnalyser analyser(game);
        PrepareAnalysis();
        const long long before = allocations;
        int best = 0;
        for (const THand &hand : hands)
            for (int bet = 1; bet <= 5; ++bet)
                best += analyser.Analyse(hand, bet).BestCount + AnalyseHand(game, hand, bet).BestCount
                    + AnalyseHand(hand, bet).BestCount;
        EXPECT_EQ(allocations - before, 0) << game.Id;
        EXPECT_GT(best, 0);
    }
}

TEST(Allocation, RiskSweepsAllocateTheirBuffersOnlyAtTheStart)
{
    // However many hands a session has, the sweeps make the same few buffers before the first.
    RiskModel model;
    std::string error;
    ASSERT_TRUE(MakeRiskModel(OptimalOdds(*FindGame("jacks-or-better-9-6"), 5), 0, model, error));
    std::vector<double> survival;
    survival.reserve(10001);
    SessionFigures figures;
    auto count = [&](int hands) {
        const long long before = allocations;
        SurvivalByBankroll(model, hands, survival);
        const long long sweep = allocations - before;
        SessionOutcome(model, hands, 100, figures);
        return std::pair{sweep, allocations - before - sweep};
    };
    const auto shorter = count(500), longer = count(10000);
    EXPECT_EQ(shorter.first, longer.first);
    EXPECT_EQ(shorter.second, longer.second);
}

}  // namespace

void *operator new(std::size_t size)
{
    return Allocate(size);
}
void *operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void *memory) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}
// The standard library also allocates through the nothrow forms (stable_sort's buffer): they
// must come from the same heap as the deletes above.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
