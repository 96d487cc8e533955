// The exact value of a strategy chart over every deal: what each line decides, where it gives
// value away, and whether every deal resolves to one hold. Never by simulation: every class of
// deals that differ only by suits is worked through once with the exact values of its holds.
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "analysis.h"
#include "chart.h"
#include "games.h"

// The values of all 32 holds of one deal of each suit class, for one game and bet: all that the
// chart evaluator and generator need of the analysis engine.
struct DealClasses {
    int Bet = 5;
    std::vector<THand> Hands;
    std::vector<std::int32_t> Weights;  // deals in the class; 2,598,960 in all
    // By hold bits: the coins for the coins bet, in units of 1 / CommonDraws coin (exact).
    std::vector<std::array<std::int64_t, 32>> Values;
    std::vector<std::uint8_t> Best;  // a best hold of each class
    bool Stopped = false;            // built in part only, when asked to stop: not to be used

    // Sums of weight * value over all deals are in units of 1 / Denominator() coin per coin bet.
    std::int64_t Denominator() const;
    std::size_t Size() const { return Hands.size(); }
};

// Every suit class of a game at a bet of 1..5; with Stopped set when stop was requested first.
DealClasses BuildDealClasses(const Game &game, int bet, std::stop_token stop = {});

// What a chart needs to know of a game: the lowest paying pair, wild deuces.
ChartGame ChartGameOf(const Game &game);

// One deal as a report shows it.
struct ChartDeal {
    THand Hand;
    std::int32_t Weight = 0;  // deals like it (by a change of suits)
    int Line = -1;            // the deciding line, -1 if none
    unsigned Chosen = 0, Best = 0;
    std::uint32_t Candidates = 0;  // the holds the deciding line matches
    std::int64_t Loss = 0;         // best minus chosen, per deal, in units of 1 / CommonDraws coin
};

struct ChartLineResult {
    std::int64_t Deals = 0;  // deals it decides
    std::int64_t Wrong = 0;  // of those, where its hold is worth less than the best
    std::int64_t Loss = 0;   // the value given away there, weighted, over DealClasses::Denominator
};

struct ChartResult {
    Fraction Return, Optimal, Cost;  // coins won over coins bet; cost = optimal - return
    std::int64_t ReturnUnits = 0;    // the return over DealClasses::Denominator
    std::vector<ChartLineResult> Lines;
    // Deals whose deciding line matches holds of different values and does not say which it
    // takes; they count with the least of those values.
    std::int64_t AmbiguousDeals = 0;
    std::int64_t UnmatchedDeals = 0;  // no line matches (a chart without "discard everything")
    std::vector<ChartDeal> Ambiguous, Unmatched;  // examples, a few of each
    std::vector<ChartDeal> Costliest;             // the classes that give away the most, most first
    bool Stopped = false;  // stop was requested before the end: none of the above counts
};

// The hold a chart is counted with on one deal (values: by hold bits, as DealClasses::Values):
// the deciding line's hold; on a line that matches holds of different values without saying
// which (ambiguous), the least of them; "discard everything" when no line matches (line -1).
unsigned CountedHold(const Chart &chart, const ChartGame &game, const std::array<HoldFacts, 32> &holds,
    const std::array<std::int64_t, 32> &values, int &line, std::uint32_t &matched, bool &ambiguous);

ChartResult EvaluateChart(const Chart &chart, const ChartGame &game, const DealClasses &classes,
    int examples = 10, std::stop_token stop = {});
