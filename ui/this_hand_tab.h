// The trainer's "This hand" tab: the hand on the table with its holds ranked, the warning of a
// held-back draw, the verdict on the last draw, the record and the last mistakes. It shows what
// the core's Trainer knows and takes no keyboard.
#pragma once

#include <QWidget>

#include "trainer.h"

class CardGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class ThisHandTab : public QWidget {
    Q_OBJECT

public:
    ThisHandTab();

    QLabel *dealLine;          // the cards dealt and the bet; or what the trainer waits for
    CardGrid *holds;           // the ten best holds, and the player's and the basic one
    QLabel *warning;           // why a draw was held back
    QLabel *lastDecision;      // the verdict on the last draw
    CardGrid *recordGrid;      // decisions, shares, coins given away, returns
    CardGrid *mistakes;        // the last twenty, newest first
    QCheckBox *warnBox;        // "Warn before a costly draw", off at first
    QPushButton *resetButton;  // clears the record and the mistakes, after asking

    // The contents scroll where the window is too small for all of them.
    QScrollArea *scroller() const { return scroller_; }
    // All of the contents, without scrolling.
    QSize sizeHint() const override;
    // How far down the contents the middle of the holds is: the least height worth showing.
    int leastHeight() const;

    void showTrainer(const Trainer &trainer);
    // Scrolls the warning into view.
    void showWarning();

private:
    void showDeal(const Trainer &trainer);
    void showRecord(const Trainer &trainer);

    QWidget *page_;
    QScrollArea *scroller_;
};
