#include <gtest/gtest.h>

#include <string>

#include "card_text.h"
#include "chart.h"
#include "chart_eval.h"
#include "chart_judge.h"
#include "trainer.h"

// A namespace of its own: the test files are compiled together.
namespace chart_judge_test {

const ChartGame JacksOrBetter;

THand Hand(std::string_view text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return hand;
}

const Chart &Basic()
{
    static const Chart chart = [] {
        Chart c;
        ChartError error;
        EXPECT_TRUE(ParseChart(BasicChartText, JacksOrBetter, c, error)) << error.Text();
        return c;
    }();
    return chart;
}

// Positions 1..5 as hold bits: "1010" holds the first and third card.
unsigned Held(std::string_view marks)
{
    unsigned bits = 0;
    for (std::size_t p = 0; p < marks.size(); ++p)
        if (marks[p] == '1')
            bits |= 1u << p;
    return bits;
}

// Every hold worth 0 but the ones given (coin units).
HoldValues ValuesWith(std::initializer_list<std::pair<std::string_view, std::int64_t>> set)
{
    HoldValues values{};
    for (const auto &[marks, value] : set)
        values[Held(marks)] = value;
    return values;
}


// The basic chart's lines: 13 "4 to a flush", 14 "low pair", 18 "2 unsuited high cards, the
// lowest", 20 "1 high card, the lowest", 21 "discard everything". Values are made up, so that
// each case shows one rule; the chart's hold is always "the chart's hold" below.
TEST(ChartJudge, LinesDistanceAndKind)
{
    struct Case {
        const char *hand, *held;
        HoldValues values;
        int chartLine, playerLine, distance;
        RuleDistance kind;
        const char *chartHeld, *playerText;
    };
    const std::int64_t u = CoinUnits;
    const Case cases[] = {
        // 4 to a flush over a low pair; the lines that match this hand: 13, 14, 20, 21.
        {"2h 5h 9h Kh 5c", "11110", ValuesWith({{"11110", 6 * u}, {"01001", 5 * u}}), 13, 13, 0,
            RuleDistance::ChartPlay, "11110", "4 to a flush"},
        {"2h 5h 9h Kh 5c", "01001", ValuesWith({{"11110", 6 * u}, {"01001", 5 * u}}), 13, 14, 1,
            RuleDistance::NextLine, "11110", "low pair"},
        {"2h 5h 9h Kh 5c", "00010", ValuesWith({{"11110", 6 * u}}), 13, 20, 2, RuleDistance::OffChart, "11110",
            "1 high card, the lowest"},
        {"2h 5h 9h Kh 5c", "00000", ValuesWith({{"11110", 6 * u}}), 13, 21, 3, RuleDistance::OffChart, "11110",
            "discard everything"},
        // On no line at all.
        {"2h 5h 9h Kh 5c", "00101", ValuesWith({{"11110", 6 * u}}), 13, 0, -1, RuleDistance::OffChart, "11110",
            "95 unsuited"},
        // Tied in value with the chart's hold: the chart's play, whatever its line.
        {"2h 5h 9h Kh 5c", "01001", ValuesWith({{"11110", 6 * u}, {"01001", 6 * u}}), 13, 14, 1,
            RuleDistance::ChartPlay, "11110", "low pair"},
        // Worth more than the chart's hold.
        {"2h 5h 9h Kh 5c", "00000", ValuesWith({{"11110", 6 * u}, {"00000", 7 * u}}), 13, 21, 3,
            RuleDistance::BeatsChart, "11110", "discard everything"},
        // "the lowest": QJ; KQ is on the same line but worth less.
        {"Kc Qd Jh 7s 3c", "11000", ValuesWith({{"01100", 3 * u}, {"11000", 2 * u}}), 18, 18, 0,
            RuleDistance::OtherCards, "01100", "2 unsuited high cards, the lowest"},
        {"Kc Qd Jh 7s 3c", "01100", ValuesWith({{"01100", 3 * u}, {"11000", 2 * u}}), 18, 18, 0,
            RuleDistance::ChartPlay, "01100", "2 unsuited high cards, the lowest"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " holding " + c.held);
        const JudgedDecision j = JudgeByChart(Basic(), JacksOrBetter, Hand(c.hand), c.values, 1, Held(c.held));
        EXPECT_EQ(j.ChartLine, c.chartLine);
        EXPECT_EQ(j.HeldLine, c.playerLine);
        EXPECT_EQ(j.Distance, c.distance);
        EXPECT_EQ(j.Kind, c.kind);
        EXPECT_EQ(j.ChartHeld, Held(c.chartHeld));
        EXPECT_EQ(j.HeldLineName, c.playerText);
        EXPECT_EQ(j.Right(), c.kind == RuleDistance::ChartPlay || c.kind == RuleDistance::BeatsChart);
    }
}

TEST(ChartJudge, ValuesCostsAndTheBestHold)
{
    const std::int64_t u = CoinUnits;
    // Two best holds of equal value: the first in ascending bits is named.
    const HoldValues values = ValuesWith({{"11110", 6 * u}, {"01001", 4 * u}, {"10000", 8 * u}, {"00001", 8 * u}});
    const JudgedDecision j = JudgeByChart(Basic(), JacksOrBetter, Hand("2h 5h 9h Kh 5c"), values, 2, Held("01001"));
    EXPECT_EQ(j.BestHeld, Held("10000"));
    EXPECT_EQ(j.Value, 4 * u);
    EXPECT_EQ(j.ChartValue, 6 * u);
    EXPECT_EQ(j.BestValue, 8 * u);
    EXPECT_EQ(j.CostAgainstChart(), 2 * u);
    EXPECT_EQ(j.CostAgainstBest(), 4 * u);
    EXPECT_EQ(j.Bet, 2);
}

TEST(ChartJudge, AChartThatMatchesNothingHoldsNothing)
{
    Chart chart;
    ChartLine line;
    ChartError error;
    ASSERT_TRUE(ParseChartLine("high pair", JacksOrBetter, line, error)) << error.Text();
    chart.Lines.push_back(line);
    const HoldValues values = ValuesWith({{"00000", 3}, {"00011", 2}});
    const JudgedDecision j = JudgeByChart(chart, JacksOrBetter, Hand("2h 5d 9h Kh 7c"), values, 1, Held("00011"));
    EXPECT_EQ(j.ChartLine, 0);
    EXPECT_EQ(j.ChartHeld, 0u);
    EXPECT_EQ(j.ChartLineName, "discard everything");
    EXPECT_EQ(j.HeldLine, 0);
    EXPECT_EQ(j.Kind, RuleDistance::OffChart);
}

// A line of the player's that matches holds of different value without saying which it takes:
// the trainer's chart play is the hold the evaluator counts, the least of them. "1 high card"
// matches the jack (0.475424 a coin) and the ace (0.456642): the ace.
TEST(ChartJudge, AnAmbiguousLinePlaysTheHoldTheEvaluatorCounts)
{
    Chart chart;
    ChartError error;
    ASSERT_TRUE(ParseChart("1 high card\ndiscard everything", JacksOrBetter, chart, error)) << error.Text();
    const THand hand = Hand("Jh Ac 7d 4s 2c");
    const HoldValues values = HoldValuesOf(*FindGame("jacks-or-better-9-6"), hand, 5);
    const JudgedDecision j = JudgeByChart(chart, JacksOrBetter, hand, values, 5, Held("10000"));
    EXPECT_EQ(j.ChartLine, 1);
    EXPECT_EQ(j.ChartHeld, Held("01000"));
    EXPECT_EQ(j.HeldLine, 1);
    EXPECT_EQ(j.Kind, RuleDistance::BeatsChart);

    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, JacksOrBetter, holds);
    int line = -1;
    std::uint32_t matched = 0;
    bool ambiguous = false;
    EXPECT_EQ(CountedHold(chart, JacksOrBetter, holds, values, line, matched, ambiguous), Held("01000"));
    EXPECT_TRUE(ambiguous);
}

TEST(ChartJudge, VerdictTexts)
{
    const std::int64_t u = CoinUnits;
    struct Case {
        const char *held;
        HoldValues values;
        int bet;
        const char *text, *word;
    };
    const Case cases[] = {
        // Costs per coin bet: 0.35 coins at one coin, 0.175 coins at two.
        {"01001", ValuesWith({{"11110", 35 * u / 100}}), 1,
            "Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.3500 against the chart, "
            "0.3500 against the best.",
            "Next line"},
        {"01001", ValuesWith({{"11110", 35 * u / 100}, {"00000", 45 * u / 100}}), 2,
            "Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.1750 against the chart, "
            "0.2250 against the best.",
            "Next line"},
        {"00000", ValuesWith({{"11110", 2 * u}, {"00000", 3 * u}}), 1,
            "Chart: 4 to a flush (line 13). You held: discard everything (line 21) \u2014 gains 1.0000 against the "
            "chart, 0.0000 against the best.",
            "Beats the chart"},
        {"00101", ValuesWith({{"11110", u}}), 1,
            "Chart: 4 to a flush (line 13). You held: 95 unsuited (no line) \u2014 costs 1.0000 against the chart, "
            "1.0000 against the best.",
            "Off the chart"},
        {"11110", ValuesWith({{"11110", u}}), 1,
            "Chart: 4 to a flush (line 13). You held: 4 to a flush (line 13) \u2014 costs 0.0000 against the chart, "
            "0.0000 against the best.",
            "Chart play"},
    };
    for (const Case &c : cases) {
        const JudgedDecision j = JudgeByChart(Basic(), JacksOrBetter, Hand("2h 5h 9h Kh 5c"), c.values, c.bet, Held(c.held));
        EXPECT_EQ(ChartVerdictText(j), c.text);
        EXPECT_EQ(DistanceWord(j.Kind), c.word);
    }
    EXPECT_EQ(DistanceWord(RuleDistance::OtherCards), "Right line, other cards");
}

// A line of several alternatives: the verdict quotes the one that the hold matches, on each side,
// with the line's number.
TEST(ChartJudge, VerdictQuotesTheAlternativeThatMatched)
{
    Chart chart;
    ChartError error;
    ASSERT_TRUE(ParseChart("3 to a royal flush  or 4 to a flush # a comment\n"
                           "high pair or low pair or KQ/QJ unsuited, the lowest\n"
                           "discard everything\n",
        JacksOrBetter, chart, error))
        << error.Text();
    const std::int64_t u = CoinUnits;
    const HoldValues values = ValuesWith({{"11110", u}});
    JudgedDecision j = JudgeByChart(chart, JacksOrBetter, Hand("2h 5h 9h Kh 5c"), values, 1, Held("01001"));
    EXPECT_EQ(ChartVerdictText(j),
        "Chart: 4 to a flush (line 1). You held: low pair (line 2) \u2014 costs 1.0000 against the chart, "
        "1.0000 against the best.");
    j = JudgeByChart(chart, JacksOrBetter, Hand("Kc Qd Jh 7s 3c"), ValuesWith({{"01100", u}}), 1, Held("11000"));
    EXPECT_EQ(j.ChartLine, 2);
    EXPECT_EQ(j.ChartRule, "KQ/QJ unsuited, the lowest");
    EXPECT_EQ(j.HeldRule, "KQ/QJ unsuited, the lowest");
    // The record keeps the whole line.
    EXPECT_EQ(j.ChartLineName, "high pair or low pair or KQ/QJ unsuited, the lowest");
    EXPECT_EQ(j.HeldLineName, "high pair or low pair or KQ/QJ unsuited, the lowest");
    EXPECT_EQ(j.Kind, RuleDistance::OtherCards);
    // The words between the "or"s as written; a line put together by hand keeps its whole text.
    EXPECT_EQ(AlternativeText(chart.Lines[0], 0), "3 to a royal flush");
    EXPECT_EQ(AlternativeText(chart.Lines[0], 1), "4 to a flush");
    ChartLine made = chart.Lines[1];
    made.Text = "pairs";
    EXPECT_EQ(AlternativeText(made, 1), "pairs");
}

// The values by hold bits from both engines, for the game itself and for any preset.
TEST(ChartJudge, HoldValuesOfAnyGame)
{
    const Game &nineSix = *FindGame("jacks-or-better-9-6");
    const THand royal = Hand("Ah Kh Qh Jh Th");
    // A royal flush held pays 800 a coin at five coins, 250 below.
    EXPECT_EQ(HoldValuesOf(nineSix, royal, 5)[31], 4000 * CoinUnits);
    EXPECT_EQ(HoldValuesOf(nineSix, royal, 1)[31], 250 * CoinUnits);
    // Four to the royal at one coin: 1 royal (250), 8 flushes (6), 3 straights (4) of 47 draws,
    // the other 35 cards pay the pair when they pair a high card (A, K, Q, J: 3 each = 12) and
    // nothing else: (250 + 48 + 12 + 12) / 47.
    EXPECT_EQ(HoldValuesOf(nineSix, Hand("Ah Kh Qh Jh 2c"), 1)[15], (250 + 8 * 6 + 3 * 4 + 12) * (CoinUnits / 47));

    // The games' engine agrees with the game's own on 9/6, and a table with the same pays under
    // another name takes the game's own engine.
    Game renamed = nineSix;
    renamed.Id = "mine";
    const THand hand = Hand("2h 5h 9h Kh 5c");
    EXPECT_EQ(HoldValuesOf(AnalyseHand(nineSix, hand, 3)), HoldValuesOf(AnalyseHand(hand, 3)));
    EXPECT_EQ(HoldValuesOf(renamed, hand, 3), HoldValuesOf(AnalyseHand(hand, 3)));

    // Another table: the games' engine. In Deuces Wild four deuces held pay 200 a coin.
    const Game &deuces = *FindGame("deuces-wild-full-pay");
    const HoldValues wild = HoldValuesOf(deuces, Hand("2h 2d 2s 2c 9h"), 1);
    EXPECT_EQ(wild[31], 200 * CoinUnits);
    EXPECT_EQ(wild, HoldValuesOf(AnalyseHand(deuces, Hand("2h 2d 2s 2c 9h"), 1)));
}

// On real values: the basic chart's choice on a deal where it is the best play, and the cost of
// the low pair against it (the 4-flush is worth 57/47 = 1.2128 coins per coin bet: 9 flushes at 6 and 3 pairs of kings
// in 47 draws; the low pair the well-known 0.8237).
TEST(ChartJudge, RealValuesOfNineSix)
{
    const Game &nineSix = *FindGame("jacks-or-better-9-6");
    const THand hand = Hand("2h 5h 9h Kh 5c");
    const HoldValues values = HoldValuesOf(nineSix, hand, 5);
    const JudgedDecision j = JudgeByChart(Basic(), ChartGameOf(nineSix), hand, values, 5, Held("01001"));
    EXPECT_EQ(j.ChartHeld, Held("11110"));
    EXPECT_EQ(j.BestHeld, Held("11110"));
    EXPECT_EQ(j.Kind, RuleDistance::NextLine);
    EXPECT_EQ(ChartVerdictText(j),
        "Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.3891 against the chart, "
        "0.3891 against the best.");
}

// The mark goes by what the hold gives away against the chart's play: nothing, under a hundredth
// of a coin per coin bet, or more. 7669695 coin units make a coin.
TEST(CostMarks, GoByWhatTheHoldGivesAway)
{
    struct Case {
        std::int64_t cost;
        int bet;
        CostMark mark;
    };
    const Case cases[] = {{0, 5, CostMark::Right}, {-5, 5, CostMark::Right}, {1, 5, CostMark::Close},
        {383484, 5, CostMark::Close}, {383485, 5, CostMark::Costly}, {76696, 1, CostMark::Close},
        {76697, 1, CostMark::Costly}, {798 * 7669695LL * 5, 5, CostMark::Costly}};
    for (const Case &c : cases)
        EXPECT_EQ(CostMarkOf(c.cost, c.bet), c.mark) << c.cost << " at " << c.bet;
}

}  // namespace chart_judge_test
