// The mark beside a verdict judged by a chart: how far the player's line is from the chart's, in
// colour and in a sign and a word, so that it reads without the colours too.
#pragma once

#include <QString>

#include "chart_judge.h"

class QLabel;

// Colours and sign the label with the distance and writes word after the sign.
void showDistance(QLabel *label, RuleDistance kind, const QString &word);
