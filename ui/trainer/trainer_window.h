// The trainer window: a companion beside the table in five tabs. "This hand" shows what each
// hold of the hand on the table is worth, judges every draw and keeps the record (the core's
// Trainer); "Practice", "Strategy", "History" and "Bankroll" are pages of their own. Unlike the side
// windows it leaves the table enabled, and it never takes the keyboard from the table while
// "This hand" shows.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

#include "line_schedule.h"
#include "line_tally.h"
#include "records.h"
#include "trainer_settings.h"
#include "trainer.h"

class BankrollTab;
class CardGrid;
class HistoryTab;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class DrillChoice;
class ProgressPlot;
class PracticeTab;
class StrategyTab;
class TForm1;
class ThisHandTab;

class TrainerWindow : public QWidget {
    Q_OBJECT

public:
    explicit TrainerWindow(TForm1 *table);
    // Stops listening to the game; the tabs' work in the background is stopped and waited for.
    ~TrainerWindow() override;

    // "This hand", "Practice", "Strategy", "History", "Bankroll", in this order.
    QTabWidget *tabs;
    ThisHandTab *thisHand;
    PracticeTab *practice;
    DrillChoice *drills;    // the Practice tab's deal source
    ProgressPlot *examPlot;  // under the exam's score
    StrategyTab *strategy;
    HistoryTab *history;
    BankrollTab *bankroll;

    // This hand's controls (see ThisHandTab).
    QLabel *dealLine;
    CardGrid *holds;
    QLabel *warning;
    QLabel *lastDecision;
    CardGrid *recordGrid;
    CardGrid *mistakes;
    QCheckBox *warnBox;
    QPushButton *resetButton;

    // The question the reset button asks, with its detail.
    static const QString ResetQuestion, ResetDetail;
    // What the table's message line says while a draw is held back.
    static const QString HeldBackNote;

    const Trainer &trainer() const { return trainer_; }
    // Clears the record and the mistakes without asking (Reset asks first).
    void resetRecord();

    // The lasting record of the decisions judged here; the file is touched with the first one.
    HistoryStore &historyStore();
    // Practice deals for a chart's line (or a confusion), judged by that chart where it can be.
    void drillInPractice(const QString &chart, DrillTarget target, const QString &chartId = {});
    // Stores a decision judged at the table or in practice; one by a chart moves its line in the
    // review schedule.
    void recordDecision(const JudgedDecision &record);
    // Practice deals the lines due today: of the chart judged by where some of its lines are
    // due, else of the chart with the most lines due. False when none is due.
    bool practiseDue();
    // The review schedule as the record keeps it, by the window's clock.
    LineSchedule lineSchedule();
    // The clock that says which day it is (for tests).
    void setScheduleClock(ScheduleClock clock);

    // Shows the window beside the table, or restores and raises it, without taking the
    // keyboard from the table; from then until it is hidden the trainer listens to the game.
    void open();

    // This hand's contents scroll where the screen is too small for all of them.
    QScrollArea *scroller() const;

protected:
    // Esc hides the window; the table's keys typed here reach the table (its menu shortcuts
    // work here as there).
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void comeForward();
    void placeBesideTable();
    void setLeastSize();
    void loadSettings();
    void saveSettings();
    void trainerChanged();
    void showHeldBackOnTable();
    bool askReset();
    // Practice plays the game of the chart of that stored name and judges by it, where it can.
    void judgeInPractice(const QString &chart);
    // A speed drill's result kept where it is the best; the line under its figures.
    QString keepSpeed(const SpeedScore &score, const std::string &game);

    TForm1 *table_;
    Trainer trainer_;
    LineTally practiceLines_;  // practice's decisions by chart line, for the Strategy tab
    std::unique_ptr<HistoryStore> history_;
    ScheduleClock scheduleClock_ = SystemScheduleClock();
    bool listening_ = false;
    bool opened_ = false;  // shown at least once: the settings are kept
    SettingsFile settingsFile_ = SettingsFile::Missing;  // what was found where the settings are kept
    QRect keptGeometry_;   // where an earlier run left the window; taken at the first showing
    bool noteShown_ = false;    // the table's message line shows HeldBackNote
    QString messageBeforeNote_;  // and said this before
};
