// The trainer's Practice tab: hands of any game dealt at keyboard speed, each hold judged by the
// chosen chart (the core's PracticeSession); the tab only shows the session and hands it keys
// and clicks. It takes the keyboard while it is shown: a s d f g (or h j k l ;) hold or release
// a card, x . or Enter submit the hold; after the verdict any of those keys or Space deals the
// next hand. Its controls never take the focus, so that the keys always reach it.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "job.h"
#include "made_charts.h"
#include "practice.h"

class CardGrid;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;
class TImage;
class WhyView;

class PracticeTab : public QWidget {
    Q_OBJECT

public:
    // The tab going stops a chart being made (within one step of the generator) and waits for it.
    explicit PracticeTab(QWidget *parent = nullptr, std::uint64_t seed = 0);

    QComboBox *gameBox;   // every preset by name, then "Pay table file…"
    QComboBox *betBox;    // 1..5 coins
    QComboBox *judgeBox;  // "Best play", the charts, "My chart…"
    QComboBox *modeBox;   // Lesson, Practice, Exam of 25, 50 or 100 hands, Speed 60 s or 180 s
    CardGrid *payTable;   // the game's lines and their pays at the bet
    std::array<TImage *, 5> cards{};
    std::array<TImage *, 5> overlays{};  // the HOLD picture over a held card
    std::array<QLabel *, 5> marks{};  // "HELD", and "WILD" under a deuce in a wild game
    QLabel *status;       // the hand's place in an exam, or the record
    QLabel *distance;     // the verdict's colour and word
    QLabel *verdict;      // the verdict, the lesson's hint, or the exam's score; its tool tip tells the chart words
    WhyView *why;         // under the verdict on a mistake: where the difference comes from
    CardGrid *bestHolds;  // the five best holds after a decision
    QCheckBox *drawBox;   // "Show the draw", off at first
    QLabel *drawLine;     // the cards drawn, when asked for

    PracticeSession &session() { return session_; }
    // A chart is being made for the game (its tier has none made in advance): the practice goes
    // on judged as before, the verdict area tells the progress, and the chart is taken when
    // it is done if the game is still the same.
    bool makingChart() const { return job_.running(); }
    // A pay table or chart file chosen is read (and parsed) off the window's thread, so that a
    // slow file system cannot freeze the window; the verdict area says so meanwhile, and a file
    // chosen before the last one is read takes its place. A table read is played (its first
    // game), a chart read judges; one refused leaves the choice as it was, with the fault in the
    // verdict area ("Pay table: ...", "My chart: ...").
    void readPayTable(const QString &path);
    void readChartFile(const QString &path);
    bool readingFile() const { return reading_.running(); }
    // All of the contents, without scrolling.
    QSize sizeHint() const override;
    // As wide as the cards and the widest choices.
    QSize minimumSizeHint() const override;
    // Whether the verdict stands beside the cards (the tab is short and wide), the choices under them.
    bool verdictBeside() const;
    // Told of a speed drill's figures once its time is up, with the game's id; answers the line
    // shown under them (the best so far).
    void setSpeedRecord(std::function<QString(const SpeedScore &, const std::string &)> keep);
    // Told of every decision counted (after the session's record took it).
    void setDecisionCallback(std::function<void(const JudgedDecision &)> callback);
    // Puts what the session says on the screen (called after every key and click).
    void refresh();
    // A choice of another part of the trainer, under the tab's own: its label, and the control
    // across the tab's width.
    void addChoice(const QString &label, QWidget *control);
    // Keeps the charts it makes in made, shared with another tab, and judges by those made there.
    void shareMadeCharts(std::shared_ptr<MadeCharts> made) { made_ = std::move(made); }
    // Shown under the score while an exam is over (the progress plot).
    void setExamResult(QWidget *widget);

    // The key (a Qt::Key) that holds or releases position 1..5, and whether a key submits.
    static int positionOfKey(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    void press(int position);  // 1..5 toggles, 0 submits or deals
    void configure();
    void chooseGame(int index);
    void chooseJudge(int index);
    void rejudge();
    // The coins bet, 1..5.
    int bet() const;
    // The judge of a choice for the game played ("My chart…": the text of the file read last).
    bool judgeOf(int index, PracticeJudge &judge);
    void makeChart(int index);
    void takeChart(int index, int game, int bet, std::shared_ptr<Chart> chart, const std::string &error);
    void takeGame(int index);
    void showPayTable();
    void showCards();
    void showVerdict();

    QScrollArea *scroller_;
    QGridLayout *choices_;
    QBoxLayout *play_;  // the cards and the verdict
    QVBoxLayout *pageLayout_;
    QWidget *examResult_ = nullptr;
    PracticeSession session_;
    std::vector<Game> games_;  // the presets, then any read from files
    PracticeJudge judge_;
    int judgeIndex_ = 0, gameIndex_ = 0;
    std::string myChart_;  // the text of the player's chart, read once
    std::string myChartName_;  // its file's name
    QString notice_;       // why a choice was refused; shown until the next key
    // The charts made, kept for the run: by game, choice and bet.
    std::shared_ptr<MadeCharts> made_ = std::make_shared<MadeCharts>();
    QTimer *speedTimer_ = nullptr;  // the time left, while a speed drill runs
    std::function<QString(const SpeedScore &, const std::string &)> keepSpeed_;
    bool speedKept_ = false;  // the drill that is over was told
    QString speedBest_;       // and what it answered
    Job reading_;  // the file being read; these two last, so that they are stopped before the rest goes
    Job job_;      // the chart being made
};
