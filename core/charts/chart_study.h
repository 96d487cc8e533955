// A chart studied over every deal of its game: the evaluator's figures, and for each line the
// hands it decides and those where its hold is worth less than the best. The trainer's Strategy
// tab shows it; the charts the trainer judges by are made here too.
#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "chart.h"
#include "chart_eval.h"

// The deals of 9/6 Jacks or Better at five coins, by suit class: built on first use (about a
// second), then shared. Safe to call from any thread.
const DealClasses &NineSixClasses();
// The same, for work that may be stopped: null when stop was requested while they were being
// built (the next call builds them again).
const DealClasses *NineSixClasses(std::stop_token stop);

// A chart the trainer judges by, with the name it goes by ("Expert chart").
struct JudgingChart {
    std::string Name;
    Chart Lines;
    ChartGame Game;
};

// The trainer's choices in the order it offers them; BestPlay judges by the best hold alone.
enum class JudgeChoice { BestPlay, Expert, Intermediate, Beginner, Basic, Mine };

// "Best play", "Expert chart", "Intermediate chart", "Beginner chart", "Basic strategy",
// "My chart…".
std::string_view JudgeChoiceName(JudgeChoice choice);

// The 9/6 Jacks or Better chart of a choice other than Mine; null for BestPlay or a chart that is
// not there.
std::shared_ptr<const JudgingChart> PresetJudgingChart(JudgeChoice choice);

// A chart of the player's for 9/6 Jacks or Better, from a file's text: refused (false, with the
// parser's message) when it does not parse. A chart that parses decides every deal: its last
// line is "discard everything".
bool ReadJudgingChart(std::string_view text, std::string name, std::shared_ptr<const JudgingChart> &chart,
    std::string &error);

struct ChartStudy {
    ChartResult Result;                // at the bet of the classes
    std::vector<std::int16_t> Line;    // by class: the deciding line, -1 for none
    std::vector<std::uint8_t> Chosen;  // by class: the hold the line takes (as the trainer judges)
};

// Every class worked through once: the evaluator's result, and the line and hold of each. When
// stop is requested before the end, Result.Stopped is set and nothing else counts.
ChartStudy StudyChart(const Chart &chart, const ChartGame &game, const DealClasses &classes,
    std::stop_token stop = {});

// A line of the study as the Strategy tab shows it: "7", "4 to a flush", its share of the
// deals ("2.1234%"), what the chart gives away there against the best play in percentage
// points of the return ("0.000123%"; "0" where it gives nothing away), and the player's misses on it ("2 of 5"; "" for none
// decided).
struct StudyLineTexts {
    std::string Number, Text, Share, GivesAway, Misses;
};
StudyLineTexts StudyLine(const ChartStudy &study, const Chart &chart, const DealClasses &classes, int line,
    std::int64_t decided, std::int64_t missed);
// "Return 99.5439% against 99.5439% for the best play: gives away 0.00002 percentage points."
std::string StudyReturnText(const ChartStudy &study);

struct LineExamples {
    std::vector<ChartDeal> Decided;  // hands the line decides, spread over its classes
    std::vector<ChartDeal> Wrong;    // hands where its hold is worth less than the best, costliest first
    std::int64_t WrongDeals = 0;     // all the deals where it is wrong
};

// Examples of one line (0-based): `decided` hands it decides and up to `wrong` hands where it is
// wrong. Loss is per deal, in units of 1 / CommonDraws coin at the classes' bet.
LineExamples ExamplesOfLine(const ChartStudy &study, const DealClasses &classes, int line, int decided = 3,
    int wrong = 5);
