// Exact analysis of 9/6 Jacks or Better: the value of each of the 32 ways to hold a dealt
// hand over every possible draw, and the exact return of a whole strategy over all deals. It is
// the analysis of any game (games.h) on the preset "jacks-or-better-9-6", with its final hands
// counted by HandCategory and the basic strategy's cases.
//
// Holds are position sets: bit p - 1 marks position p (1..5) as held, as MaskFromBits takes.
// Values are kept as exact integers (total coins paid over all draws, and the number of
// draws); compare them with CompareValue, never through floating point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards.h"

// Coins paid per coin bet for each HandCategory at a bet of 1..5 coins (the rules of
// PayoutFor): a royal flush pays 800 per coin with five coins, 250 otherwise.
std::array<std::int32_t, 10> PayPerCoin(int bet);

struct HoldValue {
    unsigned Bits = 0;                      // the positions held
    std::int64_t Draws = 0;                 // possible draws: C(47, 5 - cards held)
    std::int64_t TotalPay = 0;              // coins paid over all those draws at the analysed bet
    std::array<std::int64_t, 10> Counts{};  // final hands over the draws, by HandCategory

    // Coins returned per coin bet: TotalPay / Draws / bet.
    double ValuePerCoin(int bet) const;
};

// The least common multiple of the numbers of draws C(47, k), k = 0..5: a hold's value scaled
// by it is a whole number, so values add and compare exactly.
inline constexpr std::int64_t CommonDraws = 7669695;  // 3 * 5 * 11 * 23 * 43 * 47

// TotalPay * CommonDraws / Draws: the value in coins for the coins bet, in units of
// 1 / CommonDraws coin; 0 for an entry with no draws.
std::int64_t ScaledValue(const HoldValue &value);

// Exact: negative when a is worth less than b, 0 when equal, positive when more (by their
// ScaledValue).
int CompareValue(const HoldValue &a, const HoldValue &b);

struct HandAnalysis {
    int Bet = 0;                       // 1..5
    std::array<HoldValue, 32> Ranked;  // best first; equal values in ascending Bits
    int BestCount = 0;                 // the first BestCount entries share the best value

    const HoldValue &ForBits(unsigned bits) const;  // the entry of one hold
    bool IsBest(unsigned bits) const;
    // The best value minus the value of the hold, in coins per coin bet (0 for a best hold).
    double LossPerCoin(unsigned bits) const;
};

// All 32 holds of the five cards of hand (CardCodes 1..52, all different) at bet 1..5.
// Needs no window and no loaded card table; safe to call from any thread once
// PrepareAnalysis has returned, and prepares the tables itself on first use otherwise.
HandAnalysis AnalyseHand(const THand &hand, int bet);

// An exact ratio of whole numbers.
struct Fraction {
    std::int64_t Numerator = 0;
    std::int64_t Denominator = 1;

    double Value() const;
};

// Whole-table play: which hold a strategy takes on every deal.
enum class Strategy {
    Optimal,  // a best hold (the first in Ranked order)
    Basic,    // what AdviseHold holds
    None,     // nothing: five new cards
};

// The exact results of one strategy over all 2,598,960 deals at a bet of 1..5, every deal
// counted once.
struct StrategyReturn {
    Strategy Kind = Strategy::Optimal;
    int Bet = 0;
    Fraction Return;                       // coins won over coins bet
    std::array<Fraction, 10> Frequencies;  // final hands by HandCategory, as fractions of all deals
    // Basic only, by AdviceCategory 0..20: the deals on which that case decides, and what the
    // adviser gives away there against a best hold, in coins per coin bet averaged over all
    // deals; the losses add up to the optimal return minus the basic one.
    std::array<std::int64_t, 21> CaseDeals{};
    std::array<Fraction, 21> CaseLoss;
};

// One deal of each of the 134,459 classes of deals that differ only by a change of suits, and
// the number of deals in its class (1..24; the weights add up to 2,598,960). Listed once, on
// first use; thread-safe.
struct SuitClass {
    THand Hand;
    int Weight = 0;
};
const std::vector<SuitClass> &SuitClasses();

// Works through the 134,459 deals that differ by more than a change of suits, each weighted by
// the deals it stands for. Prepares the tables on first use, like AnalyseHand.
StrategyReturn WholeTableReturn(Strategy strategy, int bet);

// Builds the shared tables once (later calls return at once); thread-safe. The first analysis
// calls it (a few tens of milliseconds); a caller may call it sooner to have them ready.
void PrepareAnalysis();

// Builds a private set of the tables and frees it again; returns its size in bytes. For
// measuring the build: the shared tables are not touched.
std::size_t BuildAnalysisTablesForMeasurement();
