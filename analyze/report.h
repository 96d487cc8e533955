// What zintra-analyze prints: a table for people or JSON for programs. Numbers are written the
// same whatever the locale.
#pragma once

#include <string>

#include "analysis.h"
#include "strategy.h"

std::string HandText(const THand &hand, const HandAnalysis &analysis, const Advice &advice);
std::string HandJson(const THand &hand, const HandAnalysis &analysis, const Advice &advice);

// The text has the figures alone, so that two runs compare equal; the JSON also has how long the
// strategy took, tables included, in seconds.
std::string StrategyText(const StrategyReturn &result);
std::string StrategyJson(const StrategyReturn &result, double seconds);
