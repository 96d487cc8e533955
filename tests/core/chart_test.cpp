#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis.h"
#include "chart.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "chart_presets.h"
#include "strategy.h"

namespace {

const ChartGame JacksOrBetter;

// "Ah Kh Qh Jh 9c" as a hand.
THand HandOf(const std::string &text)
{
    THand hand;
    const std::string ranks = "23456789TJQKA", suits = "dhsc";
    for (int p = 1; p <= 5; ++p) {
        const std::size_t at = static_cast<std::size_t>(3 * (p - 1));
        const int rank = static_cast<int>(ranks.find(text[at])) + 1;
        const int suit = static_cast<int>(suits.find(text[at + 1])) + 1;
        hand[p] = static_cast<std::uint8_t>(13 * (suit - 1) + rank);
    }
    return hand;
}

Chart ParsedChart(std::string_view text)
{
    Chart chart;
    ChartError error;
    EXPECT_TRUE(ParseChart(text, JacksOrBetter, chart, error)) << error.Text();
    return chart;
}

const DealClasses &FiveCoins()
{
    static const DealClasses classes = BuildDealClasses(*FindGame("jacks-or-better-9-6"), 5);
    return classes;
}

TEST(ChartLanguage, RefusesFaultsWithLineAndColumn)
{
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"high pear\ndiscard everything", "line 1, column 6: expected \"pair\", found \"pear\""},
        {"# comment\n\nfoo\ndiscard everything",
            "line 3, column 1: expected a hand pattern such as \"high pair\", \"4 to a flush\" or \"KQJ unsuited\", "
            "found \"foo\""},
        {"high pair", "line 1, column 1: the last line must be \"discard everything\""},
        {"discard everything\nhigh pair", "line 2, column 1: nothing may follow \"discard everything\" (line 1)"},
        {"6 to a flush\ndiscard everything", "line 1, column 1: a draw holds 2 to 4 cards"},
        {"4 to a flash\ndiscard everything",
            "line 1, column 8: expected \"royal flush\", \"straight flush\", \"flush\" or \"straight\", found \"flash\""},
        {"KQJ unsuited, with a flush penalty\ndiscard everything", "line 1, column 15: a flush penalty needs suited cards"},
        {"QJ suited, no flush penalty, with a flush penalty\ndiscard everything",
            "line 1, column 30: this condition contradicts an earlier one"},
        {"low pair, with a straight penalty\ndiscard everything",
            "line 1, column 11: a straight penalty needs cards of different ranks that can make a straight"},
        {"AA suited\ndiscard everything", "line 1, column 4: cards of one rank cannot all share a suit: leave out \"suited\""},
        {"KQX suited\ndiscard everything",
            "line 1, column 1: expected a hand pattern such as \"high pair\", \"4 to a flush\" or \"KQJ unsuited\", "
            "found \"KQX\""},
        {"KQ/J9X\ndiscard everything", "line 1, column 4: expected ranks such as \"KQJ\" (2-9, T, J, Q, K, A), found \"J9X\""},
        {"3 deuces\ndiscard everything", "line 1, column 3: this game has no wild cards: expected a pattern without deuces, found \"deuces\""},
        {"4 to a royal flush with 2 high cards\ndiscard everything",
            "line 1, column 25: the high cards of a royal draw follow from its cards: leave them out"},
        {"4 to a flush with 1 gap\ndiscard everything", "line 1, column 19: only straight draws have gaps"},
        {"3 to an outside straight\ndiscard everything", "line 1, column 1: only 4 cards to a straight are outside or inside"},
        {"5 high cards\ndiscard everything", "line 1, column 1: this game has 1 to 4 different high cards"},
        {"QJ suited, with a 11 penalty\ndiscard everything",
            "line 1, column 19: expected \"flush penalty\", \"straight penalty\", a rank and \"penalty\", or \"unsuited\" and "
            "a rank, found \"11\""},
        {"high pair low pair\ndiscard everything", "line 1, column 11: expected \",\", \"or\" or the end of the line, found \"low\""},
        {"high pair or discard everything\ndiscard everything", "line 1, column 1: \"discard everything\" stands on a line of its own"},
        {"discard everything, the lowest", "line 1, column 21: \"discard everything\" takes no conditions"},
    };
    for (const Case &c : cases) {
        Chart chart;
        ChartError error;
        EXPECT_FALSE(ParseChart(c.text, JacksOrBetter, chart, error)) << c.text;
        EXPECT_EQ(error.Text(), c.error) << c.text;
    }
}

TEST(ChartLanguage, MatchesTheFirstLineThatSomeHoldMatches)
{
    const Chart chart = ParsedChart(R"(4 to a royal flush
full house
three of a kind
4 to a straight flush
high pair
3 to a straight flush with 1 high card and 1 gap
4 to a flush with 2-3 high cards
QJ suited, no flush penalty
4 to an outside straight
4 to an inside straight with 3 high cards
KQJ unsuited
JT/QT/KT suited
A
discard everything)");
    struct Case {
        const char *hand;
        int line;
        unsigned hold;
    };
    const Case cases[] = {
        {"Ah Kh Qh Jh 2h", 0, 0b01111},   // a flush broken for the royal draw
        {"9s 9d 9h Kc Kd", 1, 0b11111},   // the full house before the three of a kind in it
        {"9s 9d 9h Kc 2d", 2, 0b00111},
        {"Js Jd 8s 9s Ts", 3, 0b11101},   // the pair broken for the straight flush draw
        {"8s 9s Js 2d 3c", 5, 0b00111},   // one high card, one gap
        {"Qs Js 5s 2s 8d", 6, 0b01111},
        {"Qs Js 5s 2d 8d", 13, 0b00000},  // flush penalty on the 5s: not this line
        {"Qs Js 5h 2d 8d", 7, 0b00011},
        {"Kd Qs Jc 3h 2h", 10, 0b00111},  // KQJ: inside straight has only three cards
        {"Ad Ks Qc Jh 2h", 10, 0b01110},  // four high cards to the inside straight
        {"Ad 5s 8c 3h 2h", 12, 0b00001},
        {"2d 5s 8c 3h 9h", 13, 0b00000},
    };
    for (const Case &c : cases) {
        int line = -2;
        const unsigned hold = ChartHold(chart, HandOf(c.hand), JacksOrBetter, &line);
        EXPECT_EQ(line, c.line) << c.hand;
        EXPECT_EQ(hold, c.hold) << c.hand;
    }
}

TEST(ChartEvaluation, FindsAmbiguityExceptExactTies)
{
    // "1 high card" alone cannot choose between a jack and an ace, nor "high pair" between the
    // pairs of a full house of jacks and kings; the pairs of three jacks tie exactly (by symmetry),
    // and "the lowest" chooses.
    const ChartResult loose = EvaluateChart(ParsedChart("high pair\n1 high card\ndiscard everything"), JacksOrBetter, FiveCoins());
    EXPECT_GT(loose.AmbiguousDeals, 0);
    EXPECT_EQ(loose.UnmatchedDeals, 0);
    ASSERT_FALSE(loose.Ambiguous.empty());
    EXPECT_EQ(loose.Ambiguous[0].Line == 0 || loose.Ambiguous[0].Line == 1, true);
    const ChartResult chosen = EvaluateChart(ParsedChart("full house\nhigh pair\n1 high card, the lowest\ndiscard everything"),
        JacksOrBetter, FiveCoins());
    EXPECT_EQ(chosen.AmbiguousDeals, 0);
    std::int64_t deals = 0;
    for (const ChartLineResult &line : chosen.Lines)
        deals += line.Deals;
    EXPECT_EQ(deals, 2598960);
}

TEST(ChartEvaluation, CountsTheDealsEachLineDecides)
{
    const Chart chart = ParsedChart("three of a kind\nhigh pair\n4 to a flush\nA\ndiscard everything");
    const ChartResult result = EvaluateChart(chart, JacksOrBetter, FiveCoins());
    // Three of a kind in any deal: 54,912 of them, the 3,744 full houses and the 624 fours.
    EXPECT_EQ(result.Lines[0].Deals, 54912 + 3744 + 624);
    std::int64_t deals = 0, loss = 0;
    for (const ChartLineResult &line : result.Lines) {
        deals += line.Deals;
        loss += line.Loss;
    }
    EXPECT_EQ(deals, 2598960);
    EXPECT_EQ(__int128{result.Cost.Numerator} * FiveCoins().Denominator(), __int128{loss} * result.Cost.Denominator);
}

// Every deal, one by one: the chart's hold has the adviser's value, and the values of the chart's
// holds add up to the evaluator's return (which works through suit classes).
TEST(BasicChart, HoldsWhatTheAdviserHoldsOnEveryDeal)
{
    const Chart chart = ParsedChart(BasicChartText);
    ASSERT_EQ(chart.Lines.size(), 21u);
    std::int64_t different = 0, won = 0;
    for (int a = 1; a <= 48; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 50; ++c)
                for (int d = c + 1; d <= 51; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        const THand hand{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)}};
                        const unsigned chartHold = ChartHold(chart, hand, JacksOrBetter);
                        const unsigned adviserHold = BitsFromMask(AdviseHold(hand).Mask);
                        const HandAnalysis analysis = AnalyseHand(hand, 5);
                        won += ScaledValue(analysis.ForBits(chartHold));
                        if (chartHold == adviserHold)
                            continue;
                        ++different;
                        ASSERT_EQ(CompareValue(analysis.ForBits(chartHold), analysis.ForBits(adviserHold)), 0)
                            << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e;
                    }
    const ChartResult result = EvaluateChart(chart, JacksOrBetter, FiveCoins());
    EXPECT_EQ(won, result.ReturnUnits);
    // The adviser keeps the left-most card where two of one rank would do; the chart the first.
    EXPECT_LT(different, 2598960 / 10);
}

TEST(BasicChart, ReturnsWhatTheAdviserReturns)
{
    const ChartResult result = EvaluateChart(ParsedChart(BasicChartText), JacksOrBetter, FiveCoins());
    EXPECT_EQ(result.Return.Numerator, 58954787477);
    EXPECT_EQ(result.Return.Denominator, 59325090825);
    EXPECT_EQ(result.AmbiguousDeals, 0);
    EXPECT_EQ(result.UnmatchedDeals, 0);
}

}  // namespace

namespace {

// The charts for 9/6 at five coins, pinned: a change of the search shows here (the expert's
// exceptions need a general line split into named ones and a line replaced by two narrower
// ones). Their text reads back as the same chart; the beginner's has no qualifiers (which of
// several holds a line takes, "the lowest", is none). The charts checked in for 9/6 are these.
TEST(ChartGenerator, MakesTheChartsOfNineSix)
{
    struct Case {
        const char *tier;
        std::size_t lines;
        std::int64_t numerator, denominator;
    };
    const Case cases[] = {
        {"beginner", 20, 826740207877, 830551271550},
        {"expert", 40, 1653525986423, 1661102543100},
    };
    for (const Case &c : cases) {
        ChartLimits limits;
        ASSERT_TRUE(TierLimits(c.tier, limits));
        Chart chart;
        std::string error;
        ASSERT_TRUE(GenerateChart(JacksOrBetter, FiveCoins(), limits, chart, error)) << error;
        EXPECT_LE(chart.Lines.size(), c.lines) << c.tier;
        const ChartResult result = EvaluateChart(ParsedChart(ChartText(chart)), JacksOrBetter, FiveCoins());
        EXPECT_EQ(result.Return.Numerator, c.numerator) << c.tier;
        EXPECT_EQ(result.Return.Denominator, c.denominator) << c.tier;
        EXPECT_EQ(result.AmbiguousDeals, 0) << c.tier;
        std::string_view checkedIn;
        ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", c.tier, checkedIn));
        EXPECT_EQ(ChartText(ParsedChart(checkedIn)), ChartText(chart)) << c.tier;
        if (limits.Qualifiers == QualifierUse::None) {
            for (const ChartLine &line : chart.Lines)
                for (const Alternative &alternative : line.Alternatives)
                    for (const Qualifier &condition : alternative.Conditions)
                        EXPECT_EQ(condition.Kind, QualifierKind::Lowest) << line.Text;
        }
    }
}

}  // namespace
