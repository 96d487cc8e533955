// The Bankroll tab: how much money to bring. For a game, a bet, a way of playing, a session's
// length and a bankroll (or the chance wanted to finish), it answers in words, plots the chance
// to finish against the bankroll and the distribution of the result, and says what the
// player's own record (the History tab's lifetime given away per hand) costs in bankroll.
// The work runs off the window's thread (core/risk) and is stopped when the inputs change.
#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <stop_token>
#include <thread>
#include <tuple>

#include "risk.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class ResultPlot;
class SurvivalPlot;

class BankrollTab : public QWidget {
    Q_OBJECT

public:
    explicit BankrollTab(QWidget *parent = nullptr);
    ~BankrollTab() override;

    QComboBox *gameBox;  // the preset games
    QSpinBox *betBox;    // coins, 1 to 5
    QComboBox *playBox;  // PlayChoice's order
    QSpinBox *handsBox;  // hands a session
    QComboBox *askBox;   // "Bankroll (bets)" or "Chance to finish (%)"
    QSpinBox *bankrollBox;
    QDoubleSpinBox *survivalBox;
    QDoubleSpinBox *cashbackBox;  // percent of each bet
    QLabel *answer;               // in words
    QLabel *details;              // the royal flush, the long run
    QLabel *ownPlay;              // what the player's record costs
    SurvivalPlot *survivalPlot;
    ResultPlot *resultPlot;

    // The choices of "Judge by": best play and the tiers' charts for any preset, the basic
    // strategy for 9/6 Jacks or Better only, "My chart…" a chart file read for the game chosen.
    enum PlayChoice { BestPlay, Expert, Intermediate, Beginner, Basic, Mine };

    // Plays by the chart in a file (what "My chart…" does with the file chosen): false, with the
    // reason in a sentence, when it cannot be read or does not parse for the game chosen; the
    // choice then stays as it was.
    bool playByFile(const QString &path, QString &error);

    // What the player gives away per hand against the best play, in bets (the History tab's
    // lifetime figure); negative when there is no record.
    void setGivenAwayPerHand(double perHand);

    // The inputs' answer is shown (words and survival plot), and the result's distribution too.
    bool answered() const { return answered_; }
    bool resultShown() const;

signals:
    void answerShown();
    void resultReady();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Question {
        int Game = 0, Bet = 5, Play = BestPlay, Hands = 2000, Bankroll = 200, Cashback = 0;
        bool BySurvival = false;
        double Survival = 0.95, PerHand = -1;
        std::string Chart;  // "My chart…"'s text
    };
    struct Answer {
        std::vector<double> Survival;
        int Bankroll = 0, OwnBankroll = -1;
        double Chance = 0, RoyalChance = 0;
        LongRunRuin Ruin;
        QString Refused;  // why best play is shown in place of the play chosen
    };
    using OddsKey = std::tuple<int, int, int>;

    void recompute();
    void choosePlay(int index);
    void work(Question question, std::optional<HandOdds> odds, unsigned generation, std::stop_token stop);
    void showAnswer(const Question &question, const Answer &answer);

    std::map<OddsKey, HandOdds> odds_;  // worked out so far, by game, bet and play
    std::jthread job_;
    unsigned generation_ = 0;
    bool answered_ = false, started_ = false;
    double perHand_ = -1;
    int play_ = BestPlay;  // the choice in force ("My chart…" only once a file is read)
    std::string myChart_;
};
