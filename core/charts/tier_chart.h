// The chart of a tier for a game and a bet, wherever the program needs one (the trainer's
// Practice and Strategy tabs, This hand, zintra-analyze): the chart made for the preset and
// checked in when there is one, else a chart made here.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "chart.h"
#include "chart_gen.h"
#include "games.h"

// The chart checked in for the game (data/charts/): only for a preset with its own pays, at five
// coins, and a tier made for it ("beginner", "intermediate", "expert"; "basic" for 9/6 Jacks or
// Better). False, with the reason in error, when there is none.
bool CheckedInChart(const Game &game, std::string_view tier, int bet, Chart &chart, std::string &error);

// The checked-in chart when there is one; else the tier's chart made from every deal of the game
// at that bet (seconds to a minute, with progress), for any sound table, wild deuces included.
// False, with the reason in error, for an unknown tier or the basic chart of another table, and
// when stopped (error GenerationStopped, the chart untouched).
bool TierChart(const Game &game, std::string_view tier, int bet, Chart &chart, std::string &error,
    const ChartProgress &progress = {}, std::stop_token stop = {});
