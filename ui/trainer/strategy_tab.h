// The trainer's "Strategy" tab: the chart the trainer judges by (the expert chart while it judges
// by the best play), line by line with each line's share of the deals, what the chart gives away
// there, and the player's misses on it this session; the chart's return against the best play.
// A line selected shows three hands it decides and the hands where it is wrong, with the cost.
// The selected line can be drilled in Practice. The chart can be copied as text or saved in the form "My chart…" reads,
// and printed on one page, or saved so as a PDF file (print/chart_card_paint.h).
//
// Working a chart out over every deal takes a moment: it is done once a chart, off the window's
// thread, while the tab says so; switching to the tab is instant.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "chart_card.h"
#include "chart_study.h"
#include "drill.h"
#include "job.h"
#include "line_tally.h"

class CardGrid;
class QBoxLayout;
class QScrollArea;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

class StrategyTab : public QWidget {
    Q_OBJECT

public:
    StrategyTab();

    // The least it needs: the window takes its size from the other tabs, and the lines scroll.
    QSize sizeHint() const override;
    // As wide as the examples, as tall as eight lines.
    QSize minimumSizeHint() const override;
    // Whether the selected line's details stand beside the lines (the tab is wide enough).
    bool detailsBeside() const;

    QLabel *title;           // the chart's name and its return, or that it is being worked out
    QTableWidget *lines;     // #, Line, Share of deals, Gives away, Your misses
    QLabel *lineTitle;       // the selected line
    CardGrid *examples;      // three hands the selected line decides
    CardGrid *wrong;         // hands where it is wrong against the best play, costliest first
    QPushButton *drillButton;  // the selected line in Practice ("One line")
    QPushButton *copyButton, *saveButton;
    QPushButton *printButton, *pdfButton;  // the chart's card: Print..., Save as PDF...

    // The chart judged by (null: the best play; the expert chart shows).
    void setChart(std::shared_ptr<const JudgingChart> chart);
    // The player's decisions and misses on each line of the chart judged by.
    void setMisses(const std::vector<std::int64_t> &decided, const std::vector<std::int64_t> &missed);
    // Practice's decisions by line, added to the misses of the chart shown where practice judged
    // by it (null: none); shown again by the call after each change.
    void setPracticeTally(const LineTally *tally);
    // The chart shown; its study once worked out (null before).
    const std::shared_ptr<const JudgingChart> &shownChart() const { return shown_; }
    const ChartStudy *study() const;
    // Writes the chart shown to a file: false with the reason when it cannot be written.
    bool saveTo(const QString &path, QString &error) const;
    // The name Save chart... proposes for the chart shown.
    QString proposedFileName() const;
    // The chart shown as text: a comment with its name, then its lines.
    QString chartText() const;
    // The card of the chart shown, once studied; dated today, or the date set.
    ChartCard card() const;
    void setCardDate(const std::string &date) { cardDate_ = date; }
    // The card printed, or written to a PDF file of the page size the locale uses (A4, or Letter
    // where the locale measures in inches), whole or not at all: false with the reason when it
    // cannot be.
    bool printTo(QPrinter &printer, QString &error) const;
    bool savePdfTo(const QString &path, QString &error) const;

signals:
    void studied();  // a study was worked out and is shown
    // Drill this line of the chart (by its stored name) in Practice.
    void drillRequested(const QString &chart, DrillTarget target, const QString &chartId);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    void startStudy();
    void showStudy();
    void showLine(int line);
    void showMisses();

    QScrollArea *scroller_;
    QWidget *details_;  // the selected line's title, examples and buttons
    QScrollArea *detailsScroller_;
    QBoxLayout *columns_;  // the lines, and the details beside or under them
    std::shared_ptr<const JudgingChart> chart_, shown_;
    // The studies worked out, by chart.
    std::map<std::shared_ptr<const JudgingChart>, std::shared_ptr<const ChartStudy>> studies_;
    std::shared_ptr<const JudgingChart> working_;
    std::vector<std::int64_t> decided_, missed_;
    const LineTally *practiceTally_ = nullptr;
    std::string cardDate_;  // empty: today
    Job job_;  // the study under way; last, so that it is stopped before the rest goes
};
