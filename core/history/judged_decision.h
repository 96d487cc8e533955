// One judged decision: a dealt hand, the player's hold, and what it was judged against (the best
// hold, and a chart's play with the lines of both holds). Judging makes it (chart_judge.h), the
// trainer and practice tell it, and the record stores it as it is (history.h).
//
// Values are whole coin units (1 / CommonDraws coin) in coins for the coins bet.
#pragma once

#include <cstdint>
#include <string>

#include "cards.h"

// Where a decision was judged and how: at the table, or in one of the practice modes.
enum class DecisionMode { Table, Lesson, Practice, Exam };

// How far the player's hold is from the chart's play (chart_judge.h tells each).
enum class RuleDistance : std::uint8_t { ChartPlay, BeatsChart, OtherCards, NextLine, OffChart };

struct JudgedDecision {
    std::int64_t When = 0;  // milliseconds since 1970-01-01 UTC; 0: the time it is stored
    DecisionMode Mode = DecisionMode::Table;
    std::string Game;  // the game's id, "jacks-or-better-9-6"
    int Bet = 1;       // 1..5
    THand Hand;        // as dealt: five different CardCodes
    // Holds: bit p - 1 marks position p as held (0..31).
    unsigned Held = 0;       // the player's
    unsigned BestHeld = 0;   // a best hold: the first in ascending bits (at the table, the analysis's first)
    unsigned ChartHeld = 0;  // the chart's play; the best hold when judged by no chart
    // Judged by a chart: its name as stored ("Expert chart", "Expert chart, bonus-poker-8-5",
    // "mine.chart") and its fingerprint (16 hexadecimal digits, which tells apart charts of one
    // name; "" for a decision stored before the record kept it). Without a chart both are "".
    bool ByChart = false;
    std::string Chart, ChartId;
    // The chart's deciding line and the first line the player's hold matches, numbered from 1;
    // 0 for none. The names are the lines' words for the hold (of a line "A or B", the one
    // the hold matches), or for a hold on no line its name in chart words ("KQ unsuited"); by
    // the best play, the holds' names and both lines 0. The record keeps the name of a line only.
    int ChartLine = 0, HeldLine = 0;
    std::string ChartLineName, HeldLineName;
    // Of each line, the alternative the hold matched, as the verdicts quote it ("3 to a royal" of
    // "4 to a flush or 3 to a royal"); otherwise as the name. Not stored.
    std::string ChartRule, HeldRule;
    // The player's line's place among the lines that match the hand, counted from the chart's
    // (0); -1 when the hold is on no line. Not stored.
    int Distance = -1;
    RuleDistance Kind = RuleDistance::ChartPlay;  // not stored
    // 0 <= Value, ChartValue <= BestValue. ChartValue is BestValue without a chart.
    std::int64_t Value = 0, BestValue = 0, ChartValue = 0;
    // At the table: what the basic strategy holds, and its value. Not stored.
    unsigned BasicHeld = 0;
    std::int64_t BasicValue = 0;

    std::int64_t CostAgainstChart() const { return ChartValue - Value; }  // negative: beats it
    std::int64_t CostAgainstBest() const { return BestValue - Value; }
    // What the hold gives away against the best for each coin bet (exact: every pay at a bet is a
    // multiple of the bet).
    std::int64_t CostPerCoin() const { return Bet > 0 ? CostAgainstBest() / Bet : 0; }
    // The chart's play or better.
    bool Right() const { return Kind == RuleDistance::ChartPlay || Kind == RuleDistance::BeatsChart; }

    // Equal as the record keeps them: what is not stored, and a line's name without its line, are
    // left out.
    bool operator==(const JudgedDecision &) const;
};
