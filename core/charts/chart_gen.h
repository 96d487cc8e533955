// Strategy charts made for a game: a library of candidate lines, each scored exactly over every
// deal, put in order by a greedy build and a local search (remove a line, insert the best).
// Deterministic: the same game, bet, limits and version give the same chart on every machine.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "chart.h"
#include "chart_eval.h"

enum class QualifierUse { None, Penalties, All };

struct ChartLimits {
    int Lines = 20;  // "discard everything" included; lines that never compete count once
    QualifierUse Qualifiers = QualifierUse::None;
};

// beginner: 20 lines, no qualifiers; intermediate: 25, penalties; expert: 40, all. False for
// another name.
bool TierLimits(std::string_view tier, ChartLimits &limits);

// Progress for people, now and then: a short text.
using ChartProgress = std::function<void(const std::string &)>;

// The error of a generation that stopped because it was asked to.
inline constexpr const char *GenerationStopped = "stopped";

// The best chart the search finds within the limits, for games with wild deuces too. False, with
// the reason in error, for a limit below one line or a chart made with a fault (MadeChartFault); false with GenerationStopped (the chart left
// as it was) when stop is requested before the end: it is looked at after each step of progress.
bool GenerateChart(const ChartGame &game, const DealClasses &classes, const ChartLimits &limits, Chart &chart,
    std::string &error, const ChartProgress &progress = {}, std::stop_token stop = {});

// The last check of a chart made: evaluated over every deal, a chart that is ambiguous on some
// deal (a line matches holds of different value without saying which it takes) is a fault of
// the generator, whose search never lets such a line decide, not a result. "" for a sound
// chart, else what is wrong; GenerationStopped when stop is requested first.
std::string MadeChartFault(const Chart &chart, const ChartGame &game, const DealClasses &classes, std::stop_token stop = {});
