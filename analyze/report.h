// What zintra-analyze prints: a table for people or JSON for programs. Numbers are written the
// same whatever the locale.
#pragma once

#include <string>

#include "analysis.h"
#include "strategy.h"

std::string HandText(const THand &hand, const HandAnalysis &analysis, const Advice &advice);
std::string HandJson(const THand &hand, const HandAnalysis &analysis, const Advice &advice);

// seconds: how long the strategy took, tables included.
std::string StrategyText(const StrategyReturn &result, double seconds);
std::string StrategyJson(const StrategyReturn &result, double seconds);

// Numbers as the reports write them, whatever the locale: fixed decimals, the shortest form that
// reads back the same, a whole number; and text padded to a width.
std::string Fixed(double value, int decimals);
std::string Shortest(double value);
std::string Whole(std::int64_t value);
std::string PadLeft(const std::string &text, std::size_t width);
std::string PadRight(const std::string &text, std::size_t width);
