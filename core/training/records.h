// The names of charts as the lasting record stores them, and what the record gives back to a
// drill.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drill.h"
#include "history.h"
#include "practice.h"
#include "trainer.h"

// The chart's name as stored: the name judged by ("Expert chart"), with the game's id after a
// comma for any game but 9/6 Jacks or Better, whose lines are numbered differently.
std::string StoredChartName(std::string_view judgedBy, std::string_view gameId);
// The other way: the name judged by and the game's id of a chart's name as stored ("Expert
// chart, bonus-poker-8-5" is the expert chart of that preset; a name without a preset's id after
// its last comma is of 9/6 Jacks or Better).
void SplitStoredChartName(std::string_view stored, std::string &judgedBy, std::string &gameId);
// What a drill of "My weak spots" deals for one chart: each costliest confusion with a line the
// hold matched, and each line with what its misses gave away beyond those confusions (the misses
// of no line among them). Given away in coin units; nothing given away, nothing dealt. With
// chartId, only what was recorded against the chart of that fingerprint: the lines of another
// chart of the same name are other lines.
std::vector<WeakSpot> WeakSpotsOf(std::string_view chart, const std::vector<LineFigures> &lines,
    const std::vector<Confusion> &confusions, std::optional<std::string_view> chartId = std::nullopt);
