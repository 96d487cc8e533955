// zintra-analyze risk: how much bankroll a session needs, exactly, for a game, a bet and a way
// of playing (core/risk).
#pragma once

#include <ostream>
#include <span>
#include <string_view>

// args without the program's name, "risk" first. Returns the exit status: 0, 1 when out cannot
// be written, or 2 for bad input (one line on err).
int RunRiskCommand(std::span<const std::string_view> args, std::ostream &out, std::ostream &err);
