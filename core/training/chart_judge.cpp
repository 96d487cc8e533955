#include "chart_judge.h"

#include <bit>

#include "chart_eval.h"
#include "coin_text.h"

bool IsNineSixTable(const Game &game)
{
    const Game *nineSix = FindGame("jacks-or-better-9-6");
    if (!nineSix || game.DeucesWild || game.ProgressiveRoyal != nineSix->ProgressiveRoyal
        || game.Lines.size() != nineSix->Lines.size())
        return false;
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const PayLine &a = game.Lines[i], &b = nineSix->Lines[i];
        if (!(a.Condition == b.Condition) || a.Pay != b.Pay || a.PayFive != b.PayFive)
            return false;
    }
    return true;
}

namespace {

std::string LineNumberText(int number)
{
    return number > 0 ? "(line " + std::to_string(number) + ")" : "(no line)";
}

// A line as the verdict quotes it for a hold: only the alternative the hold matches.
std::string LineNameFor(const ChartLine &line, const HoldFacts &hold, const ChartGame &game)
{
    const int alternative = MatchedAlternative(line, hold, game);
    return alternative < 0 ? line.Text : AlternativeText(line, static_cast<std::size_t>(alternative));
}

}  // namespace

HoldValues HoldValuesOf(const HandAnalysis &analysis)
{
    HoldValues values{};
    for (const HoldValue &hold : analysis.Ranked)
        values[hold.Bits & 31u] = ScaledValue(hold);
    return values;
}

HoldValues HoldValuesOf(const GameAnalysis &analysis)
{
    HoldValues values{};
    for (const GameHold &hold : analysis.Ranked)
        values[hold.Bits & 31u] = ScaledValue(hold);
    return values;
}

HoldValues HoldValuesOf(const Game &game, const THand &hand, int bet)
{
    if (IsNineSixTable(game))
        return HoldValuesOf(AnalyseHand(hand, bet));
    return HoldValuesOf(AnalyseHand(game, hand, bet));
}

namespace {

// The player's hold and the best, before any chart.
JudgedDecision ValuesJudged(const THand &hand, const HoldValues &values, int bet, unsigned held)
{
    JudgedDecision j;
    j.Hand = hand;
    j.Bet = bet;
    j.Held = held & 31u;
    for (unsigned bits = 1; bits < 32; ++bits)
        if (values[bits] > values[j.BestHeld])
            j.BestHeld = bits;
    j.BestValue = values[j.BestHeld];
    j.Value = values[j.Held];
    return j;
}

}  // namespace

JudgedDecision JudgeByBestPlay(const ChartGame &game, const THand &hand, const HoldValues &values, int bet,
    unsigned held)
{
    JudgedDecision j = ValuesJudged(hand, values, bet, held);
    j.ChartHeld = j.BestHeld;
    j.ChartValue = j.BestValue;
    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, game, holds);
    j.ChartLineName = j.ChartRule = HoldName(holds[j.ChartHeld], game);
    j.HeldLineName = j.HeldRule = HoldName(holds[j.Held], game);
    j.Kind = j.Value == j.BestValue ? RuleDistance::ChartPlay : RuleDistance::OffChart;
    return j;
}

JudgedDecision JudgeByChart(const Chart &chart, const ChartGame &game, const THand &hand,
    const HoldValues &values, int bet, unsigned held)
{
    JudgedDecision j = ValuesJudged(hand, values, bet, held);
    j.ByChart = true;

    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, game, holds);
    // The hold the evaluator counts: on a line that matches holds of different value without
    // saying which it takes, the least of them.
    std::uint32_t matched = 0;
    int deciding = -1;
    bool ambiguous = false;
    const unsigned counted = CountedHold(chart, game, holds, values, deciding, matched, ambiguous);
    if (deciding >= 0) {
        const ChartLine &line = chart.Lines[static_cast<std::size_t>(deciding)];
        j.ChartHeld = counted;
        j.ChartLine = deciding + 1;
        j.ChartLineName = line.Text;
        j.ChartRule = LineNameFor(line, holds[j.ChartHeld], game);
    } else {
        j.ChartLineName = j.ChartRule = HoldName(holds[0], game);
    }
    j.ChartValue = values[j.ChartHeld];

    // The player's line, and how many matching lines lie between the chart's and it.
    int matchingBefore = 0;
    for (std::size_t i = deciding < 0 ? chart.Lines.size() : static_cast<std::size_t>(deciding);
         i < chart.Lines.size(); ++i) {
        const ChartLine &line = chart.Lines[i];
        if (Matches(line, holds[j.Held], game)) {
            j.HeldLine = static_cast<int>(i) + 1;
            j.HeldLineName = line.Text;
            j.HeldRule = LineNameFor(line, holds[j.Held], game);
            j.Distance = matchingBefore;
            break;
        }
        bool matchesHand = false;
        for (unsigned bits = 0; bits < 32 && !matchesHand; ++bits)
            matchesHand = (line.HoldSizes >> holds[bits].Count & 1u) && Matches(line, holds[bits], game);
        if (matchesHand)
            ++matchingBefore;
    }
    if (j.HeldLine == 0)
        j.HeldLineName = j.HeldRule = HoldName(holds[j.Held], game);

    if (j.Value == j.ChartValue)
        j.Kind = RuleDistance::ChartPlay;
    else if (j.Value > j.ChartValue)
        j.Kind = RuleDistance::BeatsChart;
    else if (j.Distance == 0)
        j.Kind = RuleDistance::OtherCards;
    else if (j.Distance == 1)
        j.Kind = RuleDistance::NextLine;
    else
        j.Kind = RuleDistance::OffChart;
    return j;
}

std::string_view DistanceWord(RuleDistance kind)
{
    switch (kind) {
    case RuleDistance::ChartPlay: return "Chart play";
    case RuleDistance::BeatsChart: return "Beats the chart";
    case RuleDistance::OtherCards: return "Right line, other cards";
    case RuleDistance::NextLine: return "Next line";
    case RuleDistance::OffChart: break;
    }
    return "Off the chart";
}

std::string ChartVerdictText(const JudgedDecision &j)
{
    const std::int64_t againstChart = j.CostAgainstChart();
    const std::string chartCost = againstChart < 0
        ? "gains " + PerCoinText(-againstChart, j.Bet) + " against the chart"
        : "costs " + PerCoinText(againstChart, j.Bet) + " against the chart";
    return "Chart: " + j.ChartRule + " " + LineNumberText(j.ChartLine) + ". You held: " + j.HeldRule + " "
        + LineNumberText(j.HeldLine) + " \u2014 " + chartCost + ", " + PerCoinText(j.CostAgainstBest(), j.Bet)
        + " against the best.";
}

CostMark CostMarkOf(std::int64_t cost, int bet)
{
    if (cost <= 0)
        return CostMark::Right;
    // cost / (CoinUnits * bet) coins per coin bet, against CloseCostPerHundredCoins / 100.
    const __int128 scaled = static_cast<__int128>(cost) * 100;
    return scaled < static_cast<__int128>(CloseCostPerHundredCoins) * CoinUnits * bet ? CostMark::Close
                                                                                      : CostMark::Costly;
}
