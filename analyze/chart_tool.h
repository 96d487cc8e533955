// zintra-analyze's chart commands: chart (a made or a player's chart, evaluated exactly), hold
// (the holds of hands read from standard input) and compare (how optimal play differs between
// two tables).
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

// args without the program's name, the command first. Returns the exit status: 0, or 2 for bad
// input (one line on err; for hold, after the holds of the lines before it).
int RunChartCommand(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err);

bool IsChartCommand(std::string_view command);
