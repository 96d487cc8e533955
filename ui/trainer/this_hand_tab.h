// The trainer's "This hand" tab: the hand on the table with its holds ranked, the warning of a
// held-back draw, the verdict on the last draw, the record and the last mistakes. It shows what
// the core's Trainer knows and takes no keyboard.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "job.h"
#include "made_charts.h"
#include "practice.h"
#include "trainer.h"

class CardGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WhyView;

class ThisHandTab : public QWidget {
    Q_OBJECT

public:
    ThisHandTab();
    ~ThisHandTab() override;  // the hint lights follow the basic strategy again

    QLabel *dealLine;          // the cards dealt and the bet; or what the trainer waits for
    CardGrid *holds;           // the ten best holds, and the player's and the basic one
    QLabel *warning;           // why a draw was held back
    QLabel *lastDecision;      // the verdict on the last draw; its tool tip tells the chart words
    WhyView *why;              // under the verdict on a mistake: where the difference comes from
    CardGrid *recordGrid;      // decisions, shares, coins given away, returns
    QLabel *practiceRecord;    // the Practice tab's decisions, on a line of their own
    CardGrid *mistakes;        // the last twenty, newest first
    QCheckBox *warnBox;        // "Warn before a costly draw", off at first
    QPushButton *resetButton;  // clears the record and the mistakes, after asking
    QComboBox *judgeBy;        // Best play, the charts, "My chart…" (JudgeChoice's order)
    QLabel *distanceMark;      // beside the verdict by a chart: how far off, in colour and words
    QLabel *readingNote;       // "Reading the chart…" while a chart file is read
    QLabel *betChartNote;      // judging by the best play while the chart of the bet is made
    QComboBox *hintLights;     // what the table's hint follows (HintChoice's order)

    // What the table's hint (bottom lights, Hint button) follows.
    enum class HintChoice { Basic, Expert, Intermediate, Beginner, BestPlay };

    // The contents scroll where the window is too small for all of them.
    QScrollArea *scroller() const { return scroller_; }
    // All of the contents, without scrolling, at the width of the holds.
    QSize sizeHint() const override;
    // As wide as the holds, as tall as the deal and the verdict.
    QSize minimumSizeHint() const override;
    // The height of the deal and the verdict: the least height worth showing.
    int leastHeight() const;
    // Whether the verdict stands right after the deal (the tab is too short for the whole page).
    bool verdictFirst() const { return verdictFirst_; }

    void showTrainer(const Trainer &trainer);
    void showPracticeRecord(const PracticeRecord &record);
    // Scrolls the warning into view.
    void showWarning();

    // Judges by the chart in a file (what "My chart…" does with the file chosen), read and parsed
    // off the window's thread, so that a slow file system cannot freeze the window; a file chosen
    // again before the first is read takes its place. done(error) on the window's thread: "" when
    // the chart was taken, else why not, the choice then staying as it was.
    void judgeByFile(const QString &path, std::function<void(const QString &error)> done = {});
    // A chart file is being read.
    bool readingFile() const { return reading_.running(); }

    // The charts of tiers made for other bets than five coins, kept for the run.
    const std::shared_ptr<MadeCharts> &madeCharts() const { return made_; }
    // The choice of "Judge by" is a tier (Expert, Intermediate, Beginner), whose chart differs by bet.
    bool judgesByTier() const;
    // The chosen tier's chart for a bet of 1..4 coins, where it was made; else null.
    std::shared_ptr<const JudgingChart> betChart(int bet) const;
    // The trainer listens to the table (shown): the hint follows the choice of "Hint lights
    // follow"; else the basic strategy, as the game.
    void setHintActive(bool on);
    // The chart of the bet dealt is being made.
    bool makingChart() const { return making_.running(); }

signals:
    // A choice of "Judge by": the chart, or null for the best play.
    void judgeByChanged(std::shared_ptr<const JudgingChart> chart);
    // A chart of the bet was made (null: it could not be, or it is of a tier no longer chosen).
    void betChartMade(int bet, std::shared_ptr<const JudgingChart> chart);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int pageWidth() const;
    int pageHeight(int width) const;
    void arrange();
    void fitBoxes(int width);
    void fitVerdict();
    void showDeal(const Trainer &trainer);
    void showRecord(const Trainer &trainer);
    void choose(int index);
    void chooseHintLights(int index);
    void followHint();
    // Starts making the chart of the bet dealt where the tier judged by awaits it; the note.
    void followBet(const Trainer &trainer);
    void showBetNote();

    QWidget *page_;
    QVBoxLayout *layout_;
    QVBoxLayout *verdict_;  // the verdict's title and box
    bool verdictFirst_ = false;
    QStringList longestWarning_, longestVerdicts_;  // the longest texts the boxes hold
    int boxWidth_ = 0;                              // and the width they have
    QScrollArea *scroller_;
    std::vector<std::shared_ptr<const JudgingChart>> charts_;  // by choice
    int chosen_ = 0;
    int nineSix_ = 0;  // the place of 9/6 Jacks or Better among the presets
    std::shared_ptr<MadeCharts> made_ = std::make_shared<MadeCharts>();
    std::set<std::pair<int, int>> unmade_;  // choice and bet of the charts that could not be made
    bool hintActive_ = false;
    int makingBet_ = 0;
    bool awaiting_ = false;  // the deal or the last decision awaits the chart of its bet
    QString makingStep_, betNote_;
    Job making_;   // the chart of the bet being made
    Job reading_;  // the chart file being read; last, so that it is stopped before the rest goes
};
