// The trainer: judges each of the player's decisions exactly against the best hold and the
// basic-strategy hold, keeps a record and a log of mistakes, and can hold back a costly draw.
// It listens to the game controller as its GameObserver and ignores simulated hands; a window
// that shows it listens in turn to its one "changed" callback.
//
// Money is kept in coin units: every hold's value in coins for the coins bet (total pay over
// C(47, k) draws, divided by the number of draws) is a whole number of units, so sums stay exact.
// Every pay at a bet is a multiple of the bet, so a value per coin bet is whole units too; the
// window shows values and costs per coin bet, so that they read the same at every bet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "analysis.h"
#include "card_text.h"
#include "chart_judge.h"
#include "chart_study.h"
#include "coin_text.h"
#include "observer.h"
#include "strategy.h"

enum class Verdict {
    Best,     // a hold worth the best value (any of several equal ones)
    Basic,    // worth less than the best, as much as the basic-strategy hold
    Mistake,  // worth less than the best and not what the basic strategy holds
};

// The verdict on a decision at the table.
Verdict VerdictOf(const JudgedDecision &decision);

// The decisions since the trainer was started or reset.
struct TrainerRecord {
    std::int64_t Decisions = 0;
    std::int64_t BestPlays = 0;   // worth the best value
    std::int64_t BasicPlays = 0;  // worth as much as the basic-strategy hold (best ones included)
    std::int64_t CoinsBet = 0;
    // Sums of the values in coin units: of the player's holds, of the best and of the basic ones.
    std::int64_t Value = 0, OptimalValue = 0, BasicValue = 0;
    // The decisions' costs per coin bet, added up (coin units): over Decisions, the record's
    // given away per coin bet.
    std::int64_t GivenAwayPerCoin = 0;

    std::int64_t GivenAway() const { return OptimalValue - Value; }  // coin units
};

class Trainer : public GameObserver {
public:
    static constexpr int MistakesKept = 20;

    void OnDeal(const THand &hand, int bet) override;
    void OnHoldsChanged(unsigned held) override;
    // With the warning on, holds back a draw whose hold gives away more than 0.01 coins per coin
    // bet against the best, once: Draw again with the same hold goes ahead. Otherwise records
    // the decision and lets the draw go ahead.
    bool OnDraw(unsigned held) override;
    void OnSimulation(bool running) override;
    void OnTableCleared() override;

    // Clears the record, the mistake log and the last decision; the deal and its analysis stay.
    void Reset();
    void SetWarnBeforeDraw(bool on);
    // The chart each decision is judged by as well, from the next judgement on; null for the
    // best play alone. A new chart starts its misses from nothing.
    // byBet: the chart is a tier's, made for five coins, and a deal at one to four coins is
    // judged by the tier's chart for that bet (SetBetChart); until that is given, by the best play.
    void JudgeBy(std::shared_ptr<const JudgingChart> chart, bool byBet = false);
    const std::shared_ptr<const JudgingChart> &JudgedBy() const { return chart_; }
    // The chart of a tier judged by for a bet of 1..4 coins (other bets are passed by). A deal at
    // that bet awaiting its draw is judged by it from now on.
    void SetBetChart(int bet, std::shared_ptr<const JudgingChart> chart);
    // The chart a deal at the bet is judged by: null for the best play.
    const std::shared_ptr<const JudgingChart> &ChartAt(int bet) const;
    // Judging by a tier, a bet of 1..4 coins whose chart is not given yet.
    bool AwaitsBetChart(int bet) const;
    // By the chart's line (0-based): the decisions it decided and those that were not its play
    // (nor better), since the chart was chosen or the record reset.
    const std::vector<std::int64_t> &LineDecisions() const { return lineDecisions_; }
    const std::vector<std::int64_t> &LineMisses() const { return lineMisses_; }
    // Called after each of the above that changed what the trainer tells: a deal, a hold, a
    // draw held back or recorded, a simulation's start or end, a cleared table, a reset, the
    // warning switched, a chart chosen. Simulated hands change nothing. Empty: nobody is told.
    void SetChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }
    // Called with each decision as it is recorded (the draw went ahead), before the changed
    // callback. Empty: nobody is told.
    void SetDecisionCallback(std::function<void(const JudgedDecision &)> decided) { decided_ = std::move(decided); }
    bool WarnBeforeDraw() const { return warn_; }

    bool Simulating() const { return simulating_; }
    // A dealt hand awaits its draw; the functions below about the deal describe it.
    bool Dealt() const { return dealt_; }
    // The last deal's analysis is there to show: from the deal, through its draw, until the
    // next deal, a cleared table or a simulation. The functions below about the deal describe
    // it, with the player's hold as drawn once the draw went ahead.
    bool Analysed() const { return analysed_; }
    const THand &DealtHand() const { return hand_; }
    const HandAnalysis &Analysis() const { return analysis_; }
    unsigned PlayerHold() const { return held_; }
    const Advice &BasicAdvice() const { return basic_; }
    unsigned BasicHold() const { return BitsFromMask(basic_.Mask); }
    // The entries of Analysis().Ranked to show, best first: the ten best, and the player's and
    // the basic-strategy hold wherever they rank. Returns how many of rows are filled.
    int ShownRows(std::array<int, 12> &rows) const;
    // The last Draw was held back, the hold has not changed since and the warning is still on.
    bool HeldBack() const { return warn_ && dealt_ && heldBack_ == held_; }
    // The decision that the current hold would be (meaningful while Dealt()).
    JudgedDecision Judge(unsigned held) const;

    bool HasLastDecision() const { return hasLast_; }
    const JudgedDecision &LastDecision() const { return last_; }
    const TrainerRecord &Record() const { return record_; }
    int MistakeCount() const { return mistakeCount_; }
    const JudgedDecision &Mistake(int newest) const;  // 0 the newest .. MistakeCount() - 1

private:
    static constexpr unsigned NoHold = 32;

    void Count(const JudgedDecision &decision);
    void Changed() const;

    std::function<void()> changed_;
    std::function<void(const JudgedDecision &)> decided_;
    bool warn_ = false;
    std::shared_ptr<const JudgingChart> chart_;
    std::string chartId_;  // the chart's fingerprint
    bool byBet_ = false;
    std::array<std::shared_ptr<const JudgingChart>, 5> atBet_;  // by bet, 1..4
    std::array<std::string, 5> atBetId_;                        // their fingerprints
    HoldValues values_{};  // of the deal's holds, by bits
    std::vector<std::int64_t> lineDecisions_, lineMisses_;
    bool simulating_ = false;
    bool dealt_ = false;
    bool analysed_ = false;
    THand hand_;
    HandAnalysis analysis_;
    Advice basic_;
    unsigned held_ = 0;
    unsigned heldBack_ = NoHold;

    TrainerRecord record_;
    bool hasLast_ = false;
    JudgedDecision last_;
    std::array<JudgedDecision, MistakesKept> mistakes_{};  // a ring; newest at mistakeNext_ - 1
    int mistakeNext_ = 0, mistakeCount_ = 0;
};

// Texts of the trainer window.

// "Best play", "Basic strategy play: costs x.xxxx per coin bet against the best" or
// "Mistake: your hold (…) costs x.xxxx per coin bet; best was (…)"; judged by a chart, the
// lines: "Chart: 4 to a flush (line 8). You held: low pair (line 9) — costs …".
std::string VerdictText(const JudgedDecision &decision);
// Why a draw was held back, and what was better.
std::string HeldBackText(const JudgedDecision &decision);
