/*
 * Implements the trainer: deals are analysed on OnDeal, holds tracked on OnHoldsChanged, and
 * OnDraw judges the hold and either holds the draw back or counts it. ChartAt picks the chart for
 * the deal's bet, Judge builds the decision, and Count feeds the record, the per-line tallies and
 * the mistake ring. The text functions at the end word a decision for the window.
 */
#include "trainer.h"

#include <algorithm>

#include "card_text.h"
#include "chart_fingerprint.h"
#include "text.h"

void Trainer::OnDeal(const THand &hand, int bet)
{
    if (simulating_)
        return;
    hand_ = hand;
    analysis_ = AnalyseHand(hand, bet);
    // The values by bits feed JudgeByChart in Judge.
    values_ = HoldValuesOf(analysis_);
    basic_ = AdviseHold(hand);
    held_ = 0;
    // A new deal may warn again, even for a hold equal to the last one held back.
    heldBack_ = NoHold;
    dealt_ = true;
    analysed_ = true;
    Changed();
}

void Trainer::OnHoldsChanged(unsigned held)
{
    if (simulating_)
        return;
    held_ = held & 31u;
    heldBack_ = NoHold;
    Changed();
}

bool Trainer::OnDraw(unsigned held)
{
    // Returning true lets the draw go on. With no deal awaiting its draw there is nothing to judge
    // or count.
    if (simulating_ || !dealt_)
        return true;
    held_ = held & 31u;
    const JudgedDecision decision = Judge(held_);
    // More than 0.01 coins per coin bet, compared exactly: 100 * cost > one coin per coin bet.
    const bool costly = 100 * decision.CostAgainstBest() > CoinUnits * decision.Bet;
    // The second Draw with the same hold finds heldBack_ equal to held_ and goes ahead.
    // OnHoldsChanged resets heldBack_, so a changed hold warns again.
    if (warn_ && costly && heldBack_ != held_) {
        heldBack_ = held_;
        Changed();
        return false;
    }
    // The record is updated before decided_ runs, and decided_ runs before Changed, as the header
    // promises.
    Count(decision);
    dealt_ = false;
    heldBack_ = NoHold;
    if (decided_)
        decided_(decision);
    Changed();
    return true;
}

void Trainer::OnSimulation(bool running)
{
    simulating_ = running;
    if (running)
        analysed_ = false;  // the table goes on to hands of its own
    Changed();
}

void Trainer::OnTableCleared()
{
    dealt_ = false;
    analysed_ = false;
    heldBack_ = NoHold;
    Changed();
}

void Trainer::JudgeBy(std::shared_ptr<const JudgingChart> chart, bool byBet)
{
    chart_ = std::move(chart);
    // Tier mode needs a chart; with none every bet is judged by the best play.
    byBet_ = byBet && chart_;
    atBet_ = {};
    atBetId_ = {};
    // The tallies are sized to the new chart's lines and start from zero.
    chartId_ = chart_ ? ChartFingerprint(chart_->Lines) : std::string();
    const std::size_t lines = chart_ ? chart_->Lines.Lines.size() : 0;
    lineDecisions_.assign(lines, 0);
    lineMisses_.assign(lines, 0);
    Changed();
}

void Trainer::SetBetChart(int bet, std::shared_ptr<const JudgingChart> chart)
{
    // A bet of 5 is judged by chart_ itself, so only 1..4 take a chart of their own.
    if (!byBet_ || bet < 1 || bet > 4)
        return;
    const auto at = static_cast<std::size_t>(bet);
    atBet_[at] = std::move(chart);
    atBetId_[at] = atBet_[at] ? ChartFingerprint(atBet_[at]->Lines) : std::string();
    Changed();
}

const std::shared_ptr<const JudgingChart> &Trainer::ChartAt(int bet) const
{
    // In tier mode, a bet of 1..4 with no chart given yet returns null, so it is judged by the
    // best play.
    return byBet_ && bet >= 1 && bet <= 4 ? atBet_[static_cast<std::size_t>(bet)] : chart_;
}

bool Trainer::AwaitsBetChart(int bet) const
{
    return byBet_ && bet >= 1 && bet <= 4 && !atBet_[static_cast<std::size_t>(bet)];
}

void Trainer::Reset()
{
    record_ = {};
    std::fill(lineDecisions_.begin(), lineDecisions_.end(), 0);
    std::fill(lineMisses_.begin(), lineMisses_.end(), 0);
    hasLast_ = false;
    mistakeNext_ = mistakeCount_ = 0;
    Changed();
}

void Trainer::SetWarnBeforeDraw(bool on)
{
    warn_ = on;
    Changed();
}

void Trainer::Changed() const
{
    if (changed_)
        changed_();
}

int Trainer::ShownRows(std::array<int, 12> &rows) const
{
    constexpr int Best = 10;
    int count = 0;
    // Walking all 32 ranks in order keeps the rows best-first. Lower ranks are added only when
    // they are the player's or the basic hold.
    for (int rank = 0; rank < 32; ++rank) {
        const unsigned bits = analysis_.Ranked[rank].Bits;
        if (rank < Best || bits == held_ || bits == BasicHold())
            rows[count++] = rank;
    }
    return count;
}

JudgedDecision Trainer::Judge(unsigned held) const
{
    JudgedDecision d;
    const std::shared_ptr<const JudgingChart> &chart = ChartAt(analysis_.Bet);
    if (chart) {
        d = JudgeByChart(chart->Lines, chart->Game, hand_, values_, analysis_.Bet, held);
        d.Chart = chart->Name;
        // The fingerprint follows whichever chart judged, so Count can tell a bet chart's lines
        // from chart_'s.
        d.ChartId = chart == chart_ ? chartId_ : atBetId_[static_cast<std::size_t>(analysis_.Bet)];
    }
    d.Mode = DecisionMode::Table;
    d.Game = "jacks-or-better-9-6";
    d.Hand = hand_;
    d.Bet = analysis_.Bet;
    d.Held = held & 31u;
    d.BestHeld = analysis_.Ranked[0].Bits;
    d.BasicHeld = BasicHold();
    d.Value = ScaledValue(analysis_.ForBits(d.Held));
    d.BestValue = ScaledValue(analysis_.Ranked[0]);
    d.BasicValue = ScaledValue(analysis_.ForBits(d.BasicHeld));
    // Without a chart, the chart's hold is the best one, so Right() compares against the best.
    if (!chart) {
        d.ChartHeld = d.BestHeld;
        d.ChartValue = d.BestValue;
    }
    return d;
}

Verdict VerdictOf(const JudgedDecision &d)
{
    // Best is tested first, so a basic hold that is also best counts as Best.
    return d.Value == d.BestValue ? Verdict::Best
        : d.Value == d.BasicValue ? Verdict::Basic
                                  : Verdict::Mistake;
}

void Trainer::Count(const JudgedDecision &decision)
{
    ++record_.Decisions;
    record_.BestPlays += decision.Value == decision.BestValue;
    record_.BasicPlays += decision.Value == decision.BasicValue;
    record_.CoinsBet += decision.Bet;
    record_.Value += decision.Value;
    record_.OptimalValue += decision.BestValue;
    record_.BasicValue += decision.BasicValue;
    record_.GivenAwayPerCoin += decision.CostPerCoin();
    // The lines counted are those of the chart judged by; a bet's own chart has lines of its own.
    if (decision.ByChart && decision.ChartLine > 0 && decision.ChartId == chartId_
        && static_cast<std::size_t>(decision.ChartLine) <= lineDecisions_.size()) {
        const auto line = static_cast<std::size_t>(decision.ChartLine - 1);
        ++lineDecisions_[line];
        lineMisses_[line] += !decision.Right();
    }
    last_ = decision;
    hasLast_ = true;
    if (VerdictOf(decision) != Verdict::Mistake)
        return;
    mistakes_[mistakeNext_] = decision;
    // Once 20 are kept, each new mistake overwrites the oldest.
    mistakeNext_ = (mistakeNext_ + 1) % MistakesKept;
    if (mistakeCount_ < MistakesKept)
        ++mistakeCount_;
}

const JudgedDecision &Trainer::Mistake(int newest) const
{
    // Adding 2 * MistakesKept keeps the index non-negative. With mistakeNext_ 0 and newest 0 the
    // index is 19.
    return mistakes_[(mistakeNext_ - 1 - newest + 2 * MistakesKept) % MistakesKept];
}

// Texts -------------------------------------------------------------------------------------

std::string VerdictText(const JudgedDecision &d)
{
    if (d.ByChart) {
        std::string text = ChartVerdictText(d);
        // A chart verdict that is not right also names the cards the chart holds.
        if (!d.Right())
            text += " The chart holds (" + HeldCardsText(d.Hand, d.ChartHeld) + ").";
        return text;
    }
    switch (VerdictOf(d)) {
    case Verdict::Best: return "Best play";
    case Verdict::Basic:
        return "Basic strategy play: costs " + PerCoinText(d.CostAgainstBest(), d.Bet) + " per coin bet against the best";
    case Verdict::Mistake: break;
    }
    return "Mistake: your hold (" + HeldCardsText(d.Hand, d.Held) + ") costs " + PerCoinText(d.CostAgainstBest(), d.Bet)
        + " per coin bet; best was (" + HeldCardsText(d.Hand, d.BestHeld) + ")";
}

std::string HeldBackText(const JudgedDecision &d)
{
    return "Draw held back: your hold (" + HeldCardsText(d.Hand, d.Held) + ") gives away "
        + PerCoinText(d.CostAgainstBest(), d.Bet) + " per coin bet; best is (" + HeldCardsText(d.Hand, d.BestHeld)
        + "). Press Draw again to draw anyway.";
}
