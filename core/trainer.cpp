#include "trainer.h"

#include <algorithm>

#include "card_text.h"
#include "text.h"

void Trainer::OnDeal(const THand &hand, int bet)
{
    if (simulating_)
        return;
    hand_ = hand;
    analysis_ = AnalyseHand(hand, bet);
    values_ = HoldValuesOf(analysis_);
    basic_ = AdviseHold(hand);
    held_ = 0;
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
    if (simulating_ || !dealt_)
        return true;
    held_ = held & 31u;
    const Decision decision = Judge(held_);
    // More than 0.01 coins per coin bet, compared exactly: 100 * cost > one coin per coin bet.
    const bool costly = 100 * decision.Cost() > CoinUnits * decision.Bet;
    if (warn_ && costly && heldBack_ != held_) {
        heldBack_ = held_;
        Changed();
        return false;
    }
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

void Trainer::JudgeBy(std::shared_ptr<const JudgingChart> chart)
{
    chart_ = std::move(chart);
    const std::size_t lines = chart_ ? chart_->Lines.Lines.size() : 0;
    lineDecisions_.assign(lines, 0);
    lineMisses_.assign(lines, 0);
    Changed();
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
    for (int rank = 0; rank < 32; ++rank) {
        const unsigned bits = analysis_.Ranked[rank].Bits;
        if (rank < Best || bits == held_ || bits == BasicHold())
            rows[count++] = rank;
    }
    return count;
}

Decision Trainer::Judge(unsigned held) const
{
    Decision d;
    d.Hand = hand_;
    d.Bet = analysis_.Bet;
    d.Held = held & 31u;
    d.BestHeld = analysis_.Ranked[0].Bits;
    d.BasicHeld = BasicHold();
    d.BasicCase = basic_.Category;
    d.Value = ScaledValue(analysis_.ForBits(d.Held));
    d.BestValue = ScaledValue(analysis_.Ranked[0]);
    d.BasicValue = ScaledValue(analysis_.ForBits(d.BasicHeld));
    d.Kind = d.Value == d.BestValue ? Verdict::Best
        : d.Value == d.BasicValue   ? Verdict::Basic
                                    : Verdict::Mistake;
    if (chart_) {
        d.ByChart = true;
        d.Lines = JudgeByChart(chart_->Lines, chart_->Game, hand_, values_, d.Bet, d.Held);
    }
    return d;
}

void Trainer::Count(const Decision &decision)
{
    ++record_.Decisions;
    record_.BestPlays += decision.Value == decision.BestValue;
    record_.BasicPlays += decision.Value == decision.BasicValue;
    record_.CoinsBet += decision.Bet;
    record_.Value += decision.Value;
    record_.OptimalValue += decision.BestValue;
    record_.BasicValue += decision.BasicValue;
    record_.GivenAwayPerCoin += decision.CostPerCoin();
    if (decision.ByChart && decision.Lines.ChartLine > 0) {
        const auto line = static_cast<std::size_t>(decision.Lines.ChartLine - 1);
        ++lineDecisions_[line];
        lineMisses_[line] += !decision.Lines.Right();
    }
    last_ = decision;
    hasLast_ = true;
    if (decision.Kind != Verdict::Mistake)
        return;
    mistakes_[mistakeNext_] = decision;
    mistakeNext_ = (mistakeNext_ + 1) % MistakesKept;
    if (mistakeCount_ < MistakesKept)
        ++mistakeCount_;
}

const Decision &Trainer::Mistake(int newest) const
{
    return mistakes_[(mistakeNext_ - 1 - newest + 2 * MistakesKept) % MistakesKept];
}

// Texts -------------------------------------------------------------------------------------

std::string CardSymbols(CardCode code)
{
    return CardText(code, CardStyle::Symbols);
}

std::string HeldCardsText(const THand &hand, unsigned held)
{
    std::string text;
    for (int p = 1; p <= 5; ++p) {
        if (!(held >> (p - 1) & 1u))
            continue;
        if (!text.empty())
            text += ' ';
        text += CardSymbols(hand[p]);
    }
    return text.empty() ? "none" : text;
}

namespace {

// numerator / denominator rounded to four decimals, halves away from zero, as text. The
// rounded value is a whole number of ten-thousandths, which FormatFixed writes back exactly.
std::string FourDecimals(__int128 numerator, __int128 denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    const __int128 tenThousandths = (numerator * 20000 + denominator) / (2 * denominator);
    const double value = static_cast<double>(tenThousandths) / 10000.0;
    return FormatFixed(negative && tenThousandths != 0 ? -value : value, 4);
}

}  // namespace

std::string CoinsText(std::int64_t units)
{
    return FourDecimals(units, CoinUnits);
}

std::string PerCoinText(std::int64_t units, int bet)
{
    if (bet <= 0)
        return {};
    return FourDecimals(units, static_cast<__int128>(CoinUnits) * bet);
}

std::string PerDecisionsText(std::int64_t units, std::int64_t decisions, int times)
{
    if (decisions <= 0)
        return {};
    return FourDecimals(static_cast<__int128>(units) * times, static_cast<__int128>(CoinUnits) * decisions);
}

std::string PercentOf(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return {};
    return FourDecimals(static_cast<__int128>(numerator) * 100, denominator) + "%";
}

std::string VerdictText(const Decision &d)
{
    if (d.ByChart) {
        std::string text = ChartVerdictText(d.Lines);
        if (!d.Lines.Right())
            text += " The chart holds (" + HeldCardsText(d.Hand, d.Lines.ChartHeld) + ").";
        return text;
    }
    switch (d.Kind) {
    case Verdict::Best: return "Best play";
    case Verdict::Basic:
        return "Basic strategy play: costs " + PerCoinText(d.Cost(), d.Bet) + " per coin bet against the best";
    case Verdict::Mistake: break;
    }
    return "Mistake: your hold (" + HeldCardsText(d.Hand, d.Held) + ") costs " + PerCoinText(d.Cost(), d.Bet)
        + " per coin bet; best was (" + HeldCardsText(d.Hand, d.BestHeld) + ")";
}

std::string HeldBackText(const Decision &d)
{
    return "Draw held back: your hold (" + HeldCardsText(d.Hand, d.Held) + ") gives away "
        + PerCoinText(d.Cost(), d.Bet) + " per coin bet; best is (" + HeldCardsText(d.Hand, d.BestHeld)
        + "). Press Draw again to draw anyway.";
}
