// zintra-analyze's chart commands: chart (a made or a player's chart, evaluated exactly), hold
// (the holds of hands read from standard input) and compare (how optimal play differs between
// two tables).
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// args without the program's name, the command first. Returns the exit status: 0, or 2 for bad
// input (one line on err; for hold, after the holds of the lines before it).
int RunChartCommand(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err);

bool IsChartCommand(std::string_view command);

struct Chart;
struct Game;
// The chart of --tier T or --chart FILE on a game at a bet, as hold takes it: a file, the basic
// chart, the chart that comes with the program, or one made for the tier (progress on err). On
// a fault, false and the fault in one line.
bool ResolveChart(const Game &game, int bet, const std::string &tier, const std::string &file, Chart &chart,
    std::ostream &err, std::string &error);
