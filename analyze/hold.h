// zintra-analyze hold, line by line: the cards held for a hand read as text, by optimal play or a
// chart. A million hands a second and more: each class of deals is worked out once (HoldCache),
// and a line is read and written without allocating.
#pragma once

#include <string>
#include <string_view>

#include "chart.h"
#include "games.h"
#include "hold_cache.h"

// The first of the best holds in the analysis's order (equal values in ascending bits).
HoldRule OptimalHoldRule(const Game &game, int bet);
// The hold of a chart: its first line that the hand matches.
HoldRule ChartHoldRule(const Chart &chart, const ChartGame &game);

class HoldLines {
public:
    explicit HoldLines(HoldRule rule) : cache_(std::move(rule)) {}

    // One line of input, five cards ("Ah Kh Qh Jh 9c", as hand reads them): appends the cards
    // held, separated by blanks, or "-" for none, and a line break to out. False, with the fault
    // in error and out as it was, for a line that is not five different cards.
    bool Add(std::string_view line, std::string &out, std::string &error);

private:
    HoldCache cache_;
};
