// Decisions of the trainer and of practice as the lasting record stores them, and what the
// record gives back to a drill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drill.h"
#include "history.h"
#include "practice.h"
#include "trainer.h"

// The chart a decision was judged by ("" none) and its judgement's lines, hold and value.
void SetChartLines(DecisionRecord &record, std::string_view chart, const ChartJudgement &judgement);
// A decision at the table as stored: 9/6 Jacks or Better, by the chart of that name when the
// trainer judged it by one, else by the best hold alone; stored at the time it is added.
DecisionRecord TableRecord(const Decision &decision, std::string_view chart);
// The chart's name as stored: the name judged by ("Expert chart"), with the game's id after a
// comma for any game but 9/6 Jacks or Better, whose lines are numbered differently.
std::string StoredChartName(std::string_view judgedBy, std::string_view gameId);
// A practice decision as stored, in its mode, by its chart when judged by one.
DecisionRecord PracticeDecisionRecord(const PracticeDecision &decision);
// What a drill of "My weak spots" deals for one chart: each costliest confusion with a line the
// hold matched, and each line with what its misses gave away beyond those confusions (the misses
// of no line among them). Given away in coin units; nothing given away, nothing dealt.
std::vector<WeakSpot> WeakSpotsOf(
    std::string_view chart, const std::vector<LineFigures> &lines, const std::vector<Confusion> &confusions);
