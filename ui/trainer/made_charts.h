// The tier charts the trainer made during the run (for a table of one's own, or a bet the program
// has none for), kept for the rest of it and shared by the tabs that judge by them.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "chart.h"

// By game (its place among Practice's games: the presets first, in PresetGames' order), choice of
// "Judge by" (as JudgeChoice) and bet.
using MadeCharts = std::map<std::tuple<int, int, int>, std::shared_ptr<const Chart>>;
