// Judging a decision by a strategy chart: which line the chart plays, which line the player's
// hold falls on, how far apart the two lines are, and what the hold costs against the chart's
// and against the best.
//
// Values are the 32 holds' values by hold bits in coin units (coins for the coins bet, in units
// of 1 / CommonDraws coin: see trainer.h); texts show them per coin bet.
//
// The rule distance counts only the lines that match the dealt hand (some hold of it matches
// them); the chart's line is the first of those, so it is distance 0 and the next one 1:
// - ChartPlay: the chart's hold, or any hold worth exactly as much.
// - BeatsChart: a hold worth more than the chart's. Not a fault: the chart is a simplification
//   of the best play, and a player who finds a better hold has done nothing wrong.
// - OtherCards: the chart's own line, but other cards of it, worth less (the line matches
//   several holds and takes one: "the lowest", or the first). The right rule, a near miss.
// - NextLine: the next matching line after the chart's.
// - OffChart: a line further down, or no line at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis.h"
#include "chart.h"
#include "games.h"
#include "judged_decision.h"

using HoldValues = std::array<std::int64_t, 32>;

// The table that analysis.h analyses: the 9/6 preset's lines and pays, no progressive royal.
bool IsNineSixTable(const Game &game);

// The 32 holds' values of a hand at a bet of 1..5, by hold bits, in coin units. For the 9/6
// Jacks or Better table (the preset, or a table with exactly its lines and pays) by the game's
// own engine (analysis.h), for any other by the games' engine (games.h).
HoldValues HoldValuesOf(const Game &game, const THand &hand, int bet);
HoldValues HoldValuesOf(const HandAnalysis &analysis);
HoldValues HoldValuesOf(const GameAnalysis &analysis);

// The player's hold (position bits 0..31) of a dealt hand judged by a chart of the game: the hand,
// bet, holds, lines, distance and values of a JudgedDecision (judged_decision.h); where, when and
// by which chart it was judged are the caller's to fill in. The chart's play is the hold the
// evaluator counts (chart_eval.h, CountedHold): on a line of the player's that matches holds of
// different value without saying which it takes, the least of them.
JudgedDecision JudgeByChart(const Chart &chart, const ChartGame &game, const THand &hand,
    const HoldValues &values, int bet, unsigned held);

// By the best play alone: the best hold (the first in ascending bits) stands where the chart's
// would, the texts are the holds' names in chart words, the lines 0; ChartPlay for a hold worth the
// best, OffChart for any other.
JudgedDecision JudgeByBestPlay(const ChartGame &game, const THand &hand, const HoldValues &values, int bet,
    unsigned held);

// What a hold gives away, as the verdict's mark shows it: nothing (worth the chart's play, or
// the best play's when judged by no chart), a little (less than a hundredth of a coin per coin
// bet), or more. The words beside it say how far the lines are apart.
enum class CostMark : std::uint8_t { Right, Close, Costly };
inline constexpr std::int64_t CloseCostPerHundredCoins = 1;  // under 1/100 coin per coin bet: close
// cost: coin units at the bet (negative: more than the chart's play).
CostMark CostMarkOf(std::int64_t cost, int bet);
inline CostMark CostMarkOf(const JudgedDecision &j)
{
    return CostMarkOf(j.CostAgainstChart(), j.Bet);
}

// A short word for the distance, so that a colour is never its only sign: "Chart play",
// "Beats the chart", "Right line, other cards", "Next line", "Off the chart".
std::string_view DistanceWord(RuleDistance kind);

// "Chart: 4 to a flush (line 8). You held: low pair (line 9) — costs 0.0350 against the chart,
// 0.0350 against the best." Costs per coin bet; a hold better than the chart's "gains" against
// it; a hold on no line says "(no line)".
std::string ChartVerdictText(const JudgedDecision &judgement);
