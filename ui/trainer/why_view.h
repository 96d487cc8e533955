// The reason for a mistake in numbers, under a verdict: for the player's hold and the right one
// (the chart's play, or the best), how many of the draws end on each pay line and what those add
// to the value, and the sentence that names the line the difference comes from. It shows only
// for a hold worth less than the right one.
#pragma once

#include <QWidget>

#include "judged_decision.h"

class QLabel;
struct Game;

class WhyView : public QWidget {
public:
    WhyView();

    QLabel *table;     // the lines where either hold has draws, and the holds' totals
    QLabel *sentence;  // where the difference comes from

    // Shows the reason for a decision in the game, or hides itself: no mistake, or no game.
    void showDecision(const Game *game, const JudgedDecision &decision);
};

// What the chart words of a verdict mean, for its tool tip ("" for none).
QString chartWordsTip(const QString &verdict);
