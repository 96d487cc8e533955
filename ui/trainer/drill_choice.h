// The Practice tab's deal source: "Random" (as the session deals by itself), "My weak spots"
// (the lines and confusions of the chart judged by where the history says the player gave the
// most away, weighted by it), "One line" (a line or a confusion chosen in the History tab) and
// "Lines due" (the lines of the chart judged by that the review schedule brings back today).
// A chart's deals are sorted by line once, off the GUI thread; until they are ready, and when
// nothing is left to drill, hands are dealt at random and the note says so.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "drill.h"
#include "job.h"
#include "line_schedule.h"
#include "records.h"
#include "practice.h"

class QComboBox;
class QLabel;

class DrillChoice : public QWidget {
    Q_OBJECT

public:
    enum Source { Random, WeakSpots, OneLine, LinesDue };

    DrillChoice(PracticeSession &session, HistoryStore &history, QWidget *parent = nullptr);

    QComboBox *sourceBox;  // "Random", "My weak spots", "One line", "Lines due"
    QLabel *note;          // what is drilled, or why hands come at random

    // "One line": the chart's line (with a line the hold matched, for a confusion).
    // The line (and the confusion) of the chart of that name and fingerprint ("": any of the name).
    void drillLine(const QString &chart, DrillTarget target, const QString &chartId = {});
    // "Lines due": the lines of the chart judged by that are due today.
    void drillDue();
    // The clock that says which day it is (for tests).
    void setScheduleClock(ScheduleClock clock) { clock_ = std::move(clock); }
    // Tells the drill of a decision: a line leaves after three right in a row.
    void judged(const JudgedDecision &decision);
    // The same for a decision judged elsewhere (at the table) by the chart of that stored name.
    void judged(const std::string &chart, int chartLine, bool right);
    // The drill once its chart's deals are sorted (null before, and for Random).
    const Drill *drill() const { return drill_.get(); }
    // Waits until the deals for the current chart are sorted (for tests).
    void waitForDeals();

private:
    THand deal(std::mt19937_64 &random);
    void choose(int index);
    void prepare();  // the drill for the session's chart, sorted if need be
    void sorted(std::shared_ptr<const Chart> chart, std::shared_ptr<const DrillDeals> deals);
    void showNote();

    PracticeSession &session_;
    HistoryStore &history_;
    Source source_ = Random;
    DrillTarget target_;
    QString targetChart_;
    QString targetId_;  // its fingerprint; "" any chart of the name
    bool isTargetChart(const std::string &name) const;
    ScheduleClock clock_ = SystemScheduleClock();
    std::shared_ptr<const Chart> chart_;  // the chart the drill's deals are for
    std::shared_ptr<const DrillDeals> deals_;
    std::unique_ptr<Drill> drill_;
    Job job_;  // sorting a chart's deals off the GUI thread; last, so that it is stopped before the rest goes
};
