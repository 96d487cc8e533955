// The mark beside a verdict: what the hold gives away, in colour and a sign (✓ nothing, ≈ a
// little, ✗ more), and a word for how far the player's line is from the chart's, so that it reads
// without the colours too.
#pragma once

#include <QString>

#include "chart_judge.h"

class QLabel;

// Colours and signs the label by what the hold gives away and writes word after the sign.
void showDistance(QLabel *label, CostMark cost, const QString &word);
