// Why a hold is worth less than the right one, in numbers: of all the draws from each hold, how
// many end on each pay line of the game and what those add to the hold's value, and one sentence
// naming the line the difference comes from. And what the chart words of a verdict mean.
//
// Values are coin units (coin_text.h) in coins for the coins bet; texts show them per coin bet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cards.h"
#include "games.h"
#include "judged_decision.h"

// One pay line, for both holds: [0] the player's, [1] the right one.
struct WhyLine {
    int Line = 0;      // the game's line, 0-based
    std::string Name;  // as the pay table shows it: "Three of a Kind"
    std::array<std::int64_t, 2> Draws{};  // the draws that end on the line
    // What those draws add to the hold's value: Draws x the line's coins at the bet, over all
    // the hold's draws (exact: the number of draws divides a coin unit).
    std::array<std::int64_t, 2> Value{};
};

struct WhyReport {
    THand Hand;
    int Bet = 1;
    bool ByChart = false;                // the right hold is a chart's play, else the best
    std::array<unsigned, 2> Held{};      // position bits
    std::array<std::int64_t, 2> Draws{};  // all draws of each hold: C(47, 5 - cards held)
    std::array<std::int64_t, 2> Value{};  // each hold's value: the sum of its lines' values
    std::vector<WhyLine> Lines;  // the lines where either hold has draws, in the table's order
    // Of Lines: where the right hold gains most over the player's, and where the player's
    // gains most over the right one; -1 for none (the first of equal gains).
    int Deciding = -1, Against = -1;
};

// The counts of two holds of a hand at a bet of 1..5, from the game's exact engine (analysis.h
// for the 9/6 table, games.h for any other).
WhyReport ExplainHolds(const Game &game, const THand &hand, int bet, unsigned held, unsigned right);
// A decision's hold against the right one: the chart's play, or the best without a chart.
WhyReport ExplainDecision(const Game &game, const JudgedDecision &decision);
// A decision that gets a reason: its hold is worth less than the right one.
inline bool NeedsWhy(const JudgedDecision &decision)
{
    return decision.Value < decision.ChartValue;
}

// "The difference comes from Jacks or Better: the best hold (J♥ J♣) ends there on 4,661 of
// 16,215 draws (0.2874 per coin bet), yours (8♥ 5♥ 2♥ J♥) on 2 of 47 (0.0426); yours does
// better on Flush: 9 of 47 (1.1489) against 0 of 16,215 (0.0000)." "" without a difference.
std::string WhySentence(const WhyReport &why);

// A whole number with commas between thousands: "1,533,939".
std::string GroupedText(std::int64_t value);

// The chart words a text uses (penalty, gap, high card, suited, "the lowest", ...), each with
// what it means in plain words, one a line; "" when it uses none.
std::string ChartWordsHelp(std::string_view text);
