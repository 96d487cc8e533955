// The History tab: what the lasting record says. This session and all sessions (decisions,
// share right, coins given away per coin bet, the decisions' average, and in total), the same by
// source and by game, the chart lines with their misses, the costliest confusions in words, the
// progress plot; Reset history (after asking) and Export as CSV. A file the record could not use
// is named in one line.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "drill.h"
#include "records.h"

class CardGrid;
class ProgressPlot;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class HistoryTab : public QWidget {
    Q_OBJECT

public:
    // Reads nothing until it is shown or refreshed.
    explicit HistoryTab(HistoryStore &store, QWidget *parent = nullptr);

    QLabel *problem;          // what happened to the file; hidden while there is no problem
    QLabel *dueLine;          // "Due today: 3 lines"; hidden until a line is scheduled
    QPushButton *dueButton;   // "Practise what is due"
    CardGrid *figures;        // this session and all sessions
    QComboBox *scope;         // "This session", "All sessions": for the lists below
    CardGrid *groups;         // by source, then by game
    CardGrid *lines;          // the chart lines
    QListWidget *confusions;  // costliest first, in words
    QPushButton *drillButton;  // drills the chosen confusion
    ProgressPlot *plot;
    QPushButton *resetButton, *exportButton;

    static const QString ResetQuestion;
    // What the reset question says is lost, for this many decisions in all.
    static QString resetDetail(std::int64_t decisions);
    static constexpr int ConfusionsShown = 10;

    // What counts the chart lines due today, -1 while no line is scheduled (read with the figures).
    void setDueCounter(std::function<int()> counter);
    // Reads the figures again (while shown, after each decision stored).
    void refresh();
    // Writes the CSV; false when it could not be written (the button then says so).
    bool exportTo(const QString &file);
    // Deletes the history without asking.
    void resetHistory();

signals:
    // "Drill this" on a confusion: deals for the chart's line with the held line matching too.
    // chartId: the chart's fingerprint, "" for decisions stored before the record kept one.
    void drillRequested(const QString &chart, DrillTarget target, const QString &chartId);
    // "Practise what is due".
    void dueDrillRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool askReset();

    HistoryStore &store_;
    std::vector<Confusion> shown_;
    std::function<int()> countDue_;
    QWidget *dueRow_ = nullptr;
};
