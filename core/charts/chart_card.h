// A chart as it prints on one page, and the counts of what a learner must remember of it: what
// the card says is decided here, as plain text; print/ draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart.h"
#include "chart_eval.h"
#include "games.h"

// How much a chart asks of a learner. A rule is one alternative of a line (the parts joined by
// "or"); the words are those of the lines as read: what stands between blanks and commas, "or"
// included, each rank set of a "/" list one word ("KQ/KJ suited" is three).
struct ChartCounts {
    int Lines = 0, Rules = 0, Words = 0;
};
ChartCounts CountChart(const Chart &chart);
// "20 lines, 31 rules" (one line, one rule).
std::string CountsText(const ChartCounts &counts);

struct ChartCardLine {
    std::string Number;  // "1"
    std::string Text;    // the line as the chart writes it
};

// What a printed chart says, top to bottom.
struct ChartCard {
    std::string Game;    // "9/6 Jacks or Better"
    std::string Chart;   // "Beginner chart"
    std::string Counts;  // "20 lines, 31 rules"
    std::string Pays;    // "Pays per coin at 5 coins: Royal Flush 800, Straight Flush 50, ..."
    std::vector<ChartCardLine> Lines;
    std::string Return;     // "Return 99.5411% at 5 coins."
    std::string GivenAway;  // "Gives away 0.00276 percentage points against the best play (99.5439%)."
    std::string Date;       // "2026-12-18"
};

// The card of a chart evaluated on a game at a bet (result from EvaluateChart or a study), under
// the chart's name, dated date.
ChartCard MakeChartCard(const Game &game, std::string_view chartName, const Chart &chart,
    const ChartResult &result, int bet, std::string_view date);

// Today's local date as YYYY-MM-DD.
std::string TodayText();
// True for a date written YYYY-MM-DD that the calendar has.
bool IsDateText(std::string_view text);
