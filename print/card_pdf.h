// A chart's card written as a PDF file, for programs without windows (zintra-analyze). Plain C++
// to its callers; a build without Qt has a version that refuses.
#pragma once

#include <string>

#include "chart_card.h"

enum class Paper { A4, Letter };

// Writes the card to path as a PDF of one page, whole or not at all (the file is as it was on a
// fault). Drawn by Qt on its offscreen platform, in an application of its own made for the
// drawing when the program has none: no display is needed. False with the reason in error.
bool WriteChartCardPdf(const ChartCard &card, Paper paper, const std::string &path, std::string &error);
