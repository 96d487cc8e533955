// The trainer window: a companion beside the table that shows what each hold of the hand on
// the table is worth, judges every draw and keeps the record (the core's Trainer). Unlike the
// side windows it leaves the table enabled, and it never takes the keyboard from the table.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "history.h"
#include "trainer.h"

class CardGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TForm1;

class TrainerWindow : public QWidget {
    Q_OBJECT

public:
    explicit TrainerWindow(TForm1 *table);

    QLabel *dealLine;          // the cards dealt and the bet; or what the trainer waits for
    CardGrid *holds;           // the ten best holds, and the player's and the basic one
    QLabel *warning;           // why a draw was held back
    QLabel *lastDecision;      // the verdict on the last draw
    CardGrid *recordGrid;      // decisions, shares, coins given away, returns
    CardGrid *mistakes;        // the last twenty, newest first
    QCheckBox *warnBox;        // "Warn before a costly draw", off at first
    QPushButton *resetButton;  // clears the record and the mistakes, after asking

    // The reset button's text, and the question it asks with its detail.
    static const QString ResetText, ResetQuestion, ResetDetail;
    // What the table's message line says while a draw is held back.
    static const QString HeldBackNote;

    const Trainer &trainer() const { return trainer_; }
    // Clears the record and the mistakes without asking (Reset asks first).
    void resetRecord();

    // The lasting record of the decisions judged here; the file is touched with the first one.
    HistoryStore &historyStore();
    // Stores a decision judged at the table or in practice.
    void recordDecision(const DecisionRecord &record);

    // Shows the window beside the table, or restores and raises it, without taking the
    // keyboard from the table; from then until it is hidden the trainer listens to the game.
    void open();

    // The window's contents scroll where the screen is too small for all of them.
    QScrollArea *scroller() const { return scroller_; }

protected:
    // Esc hides the window; the table's keys typed here reach the table (its menu shortcuts
    // work here as there).
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void comeForward();
    void placeBesideTable();
    void trainerChanged();
    void showDeal();
    void showRecord();
    void showHeldBackOnTable();
    bool askReset();

    TForm1 *table_;
    QWidget *page_;
    QScrollArea *scroller_;
    Trainer trainer_;
    std::unique_ptr<HistoryStore> history_;
    bool listening_ = false;
    bool noteShown_ = false;    // the table's message line shows HeldBackNote
    QString messageBeforeNote_;  // and said this before
};
