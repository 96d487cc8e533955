// Charts for Deuces Wild: the wild game's words, what they match, and the exact return of a
// chart against the engine deal by deal and against a brute force on a sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_text.h"
#include "chart.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "game_reference.h"
#include "games.h"
#include "parsed_chart.h"
#include "recording_display.h"

namespace {

const ChartGame Wild = [] {
    ChartGame game;
    game.LowestHighRank = 14;
    game.DeucesWild = true;
    return game;
}();
const ChartGame JacksOrBetter;

THand HandOf(const std::string &text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return hand;
}

Chart WildChart(std::string_view text)
{
    return ParsedChart(text, Wild);
}

// A player's chart for full-pay Deuces Wild, by the number of deuces first.
constexpr std::string_view PlayerChart = R"(four deuces
3 deuces with a wild royal or 3 deuces with five of a kind
3 deuces
2 deuces with a wild royal flush or 2 deuces with five of a kind
2 deuces with a straight flush or 2 deuces with four of a kind
2 deuces with 4 to a royal
2 deuces with 76/87/98/T9 suited
2 deuces
1 deuce with a wild royal or five of a kind or straight flush
1 deuce with four of a kind
1 deuce with 4 to a royal
1 deuce with a full house
1 deuce with 4 to a straight flush with no gaps
1 deuce with three of a kind or 1 deuce with a flush or 1 deuce with a straight
1 deuce with 4 to a straight flush
1 deuce with 3 to a royal flush
1 deuce with 3 to a straight flush with no gaps, the lowest
1 deuce
natural royal flush
4 to a natural royal
straight flush or four of a kind or full house or flush or straight
three of a kind
4 to a straight flush
3 to a royal flush
a pair
4 to a flush
4 to an outside straight
3 to a straight flush with no gaps
discard everything
)";

TEST(WildChartLanguage, RefusesWordsOfTheOtherGameAndFaultsWithLineAndColumn)
{
    struct Case {
        const ChartGame *game;
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {&JacksOrBetter, "no deuces with a pair",
            "line 1, column 4: this game has no wild cards: expected a pattern without deuces, found \"deuces\""},
        {&JacksOrBetter, "wild royal flush",
            "line 1, column 1: this game has no wild cards: expected a pattern without deuces, found \"wild\""},
        {&JacksOrBetter, "4 to a natural royal flush",
            "line 1, column 8: expected \"royal flush\", \"straight flush\", \"flush\" or \"straight\", found \"natural\""},
        {&JacksOrBetter, "five of a kind",
            "line 1, column 1: this game has no wild cards: expected a pattern without deuces, found \"five\""},
        {&Wild, "royal flush",
            "line 1, column 1: this game has wild cards: expected \"natural royal flush\" or \"wild royal flush\", found "
            "\"royal\""},
        {&Wild, "high pair", "line 1, column 1: no pair pays in this game: expected \"a pair\", found \"high\""},
        {&Wild, "low pair", "line 1, column 1: no pair pays in this game: expected \"a pair\", found \"low\""},
        {&Wild, "1 deuce with two pairs", "line 1, column 14: two pairs with a deuce are a full house"},
        {&Wild, "2 suited high cards", "line 1, column 1: no pair pays in this game, so no card is high"},
        {&Wild, "4 to a flush with 2 high cards", "line 1, column 19: no pair pays in this game, so no card is high"},
        {&Wild, "KQ suited, with the lowest high card", "line 1, column 12: no pair pays in this game, so no card is high"},
        {&Wild, "5 deuces", "line 1, column 1: a hand has at most 4 deuces"},
        {&Wild, "no deuces", "line 1, column 10: expected \"with\" and a pattern after \"no deuces\", found the end of the line"},
        {&Wild, "4 deuces with a flush", "line 1, column 1: with 4 deuces there is nothing else to hold"},
        {&Wild, "3 deuces with 3 to a royal flush", "line 1, column 15: 3 deuces leave no natural card for this pattern"},
        {&Wild, "1 deuce with a pair", "line 1, column 14: a pair with a deuce is three of a kind"},
        {&Wild, "no deuces with a wild royal", "line 1, column 16: a wild royal flush has a deuce"},
        {&Wild, "1 deuce with 4 to a natural royal", "line 1, column 21: a natural hand has no deuces"},
        {&Wild, "2 deuces with four deuces", "line 1, column 15: four deuces are counted already"},
        {&Wild, "K2 suited", "line 1, column 1: deuces are wild: count them, as in \"1 deuce with KQ suited\""},
        {&Wild, "4 to a natural straight", "line 1, column 16: expected \"royal\", found \"straight\""},
        {&Wild, "2 deuces with pear", "line 1, column 15: expected a hand pattern such as \"3 deuces\", \"a pair\" or "
                                      "\"4 to a flush\", found \"pear\""},
    };
    for (const Case &c : cases) {
        Chart chart;
        ChartError error;
        EXPECT_FALSE(ParseChart(std::string(c.text) + "\ndiscard everything", *c.game, chart, error)) << c.text;
        EXPECT_EQ(error.Text(), c.error) << c.text;
    }
    // A player's wild chart reads, and the words that mean the same read alike.
    EXPECT_EQ(WildChart(PlayerChart).Lines.size(), 29u);
}

TEST(WildChartLanguage, CountsTheDeucesAndHoldsThemAll)
{
    const Chart chart = WildChart(PlayerChart);
    struct Case {
        const char *hand;
        int line;  // 1-based
        unsigned hold;
    };
    const Case cases[] = {
        {"2h 2d 2s 2c 9h", 1, 0b01111},
        {"2h 2d 2s Kh Qh", 2, 0b11111},  // a wild royal flush made
        {"2h 2d 2s 7c 7h", 2, 0b11111},  // five sevens
        {"2h 2d 2s Kh 9c", 3, 0b00111},  // the deuces alone
        {"2h 2d Kh Qh 9c", 6, 0b01111},  // two deuces with 4 to a royal
        {"2h 2d 7s 6s Kc", 7, 0b01111},  // two deuces with 76 suited
        {"2h 2d 5s 4s Kc", 8, 0b00011},  // 54 suited is not among them: the deuces alone
        {"2h 2d 7s 7c Kc", 5, 0b01111},  // four of a kind: the kicker goes
        {"Kh 2d Qh Jh 9c", 11, 0b01111}, // one deuce with 4 to a royal
        {"9s 2d 7c 9h 7d", 12, 0b11111}, // a full house with a deuce: two pairs and the deuce
        {"9s 2d 8s 7s 3c", 13, 0b01111}, // 4 to a straight flush without a gap
        {"9s 2d 8s 6s 3c", 15, 0b01111}, // one gap
        {"9s 2d 9c 6h 3c", 14, 0b00111}, // three of a kind, deuce and pair
        {"As Ks Qs Js Ts", 19, 0b11111},
        {"As Ks Qs Js 9s", 20, 0b01111}, // a flush broken for the royal
        {"9s 9d 9h Kc Kd", 21, 0b11111},
        {"5s 6s 7s 8s Kc", 23, 0b01111},
        {"Ks Qs 7d 7h 3c", 25, 0b01100}, // 3 to a royal needs three cards: the pair
        {"Ks Qs Js 7h 7c", 24, 0b00111}, // 3 to a royal before the pair
        {"Ks 8s 7s 3s Qc", 26, 0b01111},
        {"5s 6d 7h 8c Kc", 27, 0b01111},
        {"5s 6s 7s Jh Kc", 28, 0b00111},
        {"3s 5d 7h 9c Jc", 29, 0b00000},
    };
    for (const Case &c : cases) {
        int line = -2;
        const unsigned hold = ChartHold(chart, HandOf(c.hand), Wild, &line);
        EXPECT_EQ(line + 1, c.line) << c.hand;
        EXPECT_EQ(hold, c.hold) << c.hand;
    }
}

TEST(WildChartLanguage, NamesHoldsInTheWildGamesWords)
{
    struct Case {
        const char *hand;
        unsigned hold;
        const char *name;
    };
    const Case cases[] = {
        {"2h 2d 2s 2c 9h", 0b01111, "four deuces"},
        {"2h 2d 2s Kh 9c", 0b00111, "3 deuces"},
        {"2h 2d Kh Qh 9c", 0b01111, "2 deuces with 4 to a royal flush"},
        {"2h Kh Qh Jh Th", 0b11111, "wild royal flush"}, {"2h Kd Qh Jh Th", 0b11111, "straight"},
        {"9s 2d 8s 7s 3c", 0b01111, "1 deuce with 4 to a straight flush"},
        {"9s 2d 9c 6h 3c", 0b00111, "1 deuce with three of a kind"},
        {"9s 2d 9c 6h 3c", 0b00101, "a pair, a deuce discarded"},
        {"Ks Qs 7d 7h 3c", 0b01100, "a pair"},
        {"Ks Qs 7d 7h 3c", 0b00011, "2 to a royal flush"},
        {"Ks Kd 7d 7h 3c", 0b01111, "two pairs"},
        {"5s 6d 7h 8c Kc", 0b01111, "4 to an outside straight"},
        {"2h 2d 7s 6s Kc", 0b01111, "2 deuces with 4 to a straight flush"},
    };
    for (const Case &c : cases) {
        std::array<HoldFacts, 32> holds;
        DescribeHolds(HandOf(c.hand), Wild, holds);
        EXPECT_EQ(HoldName(holds[c.hold], Wild), c.name) << c.hand;
    }
}

// Every deal one by one: the chart keeps every deuce, and the engine's values of its holds add up
// to the evaluator's return (which works through suit classes); on a sample of deals those values
// are what a brute force over every draw gives.
TEST(WildChartEvaluation, ReturnsTheValuesOfItsHoldsDealByDeal)
{
    const Game &game = *FindGame("deuces-wild-full-pay");
    const ChartGame chartGame = ChartGameOf(game);
    ASSERT_TRUE(chartGame.DeucesWild);
    const Chart chart = WildChart(PlayerChart);
    const std::vector<std::uint8_t> lines = game_reference::AllLines(game);
    std::int64_t won = 0, deals = 0, sampled = 0;
    for (int a = 1; a <= 48; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 50; ++c)
                for (int d = c + 1; d <= 51; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        const THand hand{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)}};
                        const unsigned hold = ChartHold(chart, hand, chartGame);
                        unsigned deuces = 0;
                        for (int p = 0; p < 5; ++p)
                            if ((hand.Card[p] - 1) % 13 == 0)
                                deuces |= 1u << p;
                        ASSERT_EQ(hold & deuces, deuces) << Describe(hand);
                        const GameAnalysis analysis = AnalyseHand(game, hand, 5);
                        const GameHold &value = analysis.ForBits(hold);
                        won += ScaledValue(value);
                        if (deals++ % 199999 == 0 || (deuces && deals % 99991 == 0)) {
                            const auto brute = game_reference::Holds(game, lines, hand, 5)[hold];
                            ASSERT_EQ(value.TotalPay, brute.TotalPay) << Describe(hand);
                            ASSERT_EQ(value.Draws, brute.Draws) << Describe(hand);
                            ++sampled;
                        }
                    }
    EXPECT_GT(sampled, 20);
    const ChartResult result = EvaluateChart(chart, chartGame, BuildDealClasses(game, 5));
    EXPECT_EQ(won, result.ReturnUnits);
    EXPECT_EQ(result.AmbiguousDeals, 0);
    EXPECT_EQ(result.UnmatchedDeals, 0);
}

}  // namespace

namespace {

// A made chart for a wild game: within its limit, without qualifiers for a beginner ("the lowest"
// is none), never
// ambiguous, every deuce kept where the chart holds anything, and its return pinned.
TEST(WildChartGenerator, MakesTheBeginnersChartOfFullPay)
{
    const Game &game = *FindGame("deuces-wild-full-pay");
    const ChartGame chartGame = ChartGameOf(game);
    const DealClasses classes = BuildDealClasses(game, 5);
    ChartLimits limits;
    ASSERT_TRUE(TierLimits("beginner", limits));
    Chart chart;
    std::string error;
    ASSERT_TRUE(GenerateChart(chartGame, classes, limits, chart, error)) << error;
    EXPECT_LE(chart.Lines.size(), 20u);
    for (const ChartLine &line : chart.Lines)
        for (const Alternative &alternative : line.Alternatives)
            for (const Qualifier &condition : alternative.Conditions)
                EXPECT_EQ(condition.Kind, QualifierKind::Lowest) << line.Text;
    Chart read;
    ChartError parseError;
    ASSERT_TRUE(ParseChart(ChartText(chart), chartGame, read, parseError)) << parseError.Text();
    const ChartResult result = EvaluateChart(read, chartGame, classes);
    EXPECT_EQ(result.AmbiguousDeals, 0);
    EXPECT_EQ(result.UnmatchedDeals, 0);
    EXPECT_EQ(result.Return.Numerator, 25358766779);
    EXPECT_EQ(result.Return.Denominator, 25168220350);
    for (std::size_t c = 0; c < classes.Size(); ++c) {
        const unsigned hold = ChartHold(read, classes.Hands[c], chartGame);
        unsigned deuces = 0;
        for (int p = 0; p < 5; ++p)
            if ((classes.Hands[c].Card[p] - 1) % 13 == 0)
                deuces |= 1u << p;
        ASSERT_TRUE(hold == 0 || (hold & deuces) == deuces) << Describe(classes.Hands[c]);
    }
}

}  // namespace
