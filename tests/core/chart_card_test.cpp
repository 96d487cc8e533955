// What a chart's card says, and the counts of rules and words a learner must remember.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_card.h"
#include "chart_eval.h"
#include "games.h"

namespace {

Chart Parsed(const std::string &text, const ChartGame &game = {})
{
    Chart chart;
    ChartError error;
    EXPECT_TRUE(ParseChart(text, game, chart, error)) << error.Text();
    return chart;
}

// Counted by hand from the texts: a rule is a part of a line joined by "or"; words are what
// stands between blanks and commas, "or" too, each rank set of a "/" list one.
TEST(ChartCard, CountsLinesRulesAndWords)
{
    struct Case {
        std::string text;
        int lines, rules, words;
        std::string counts;
    };
    const Case cases[] = {
        {"discard everything\n", 1, 1, 2, "1 line, 1 rule"},
        {"royal flush or straight flush\nKQ/KJ suited, no 10 penalty\ndiscard everything\n", 3, 4, 13,
            "3 lines, 4 rules"},
        {"3 to a straight flush with 0 high cards and 0 gaps or 3 to a straight flush with 1 high card and 1 "
         "gap\n"
         "discard everything\n",
            2, 3, 27, "2 lines, 3 rules"},
        {"# a comment is no word\nA, no K penalty   # nor this\n\nJT/QT/KT suited, no flush penalty or 4 to "
         "a flush\n"
         "4 to an inside straight with 0-1 high cards\ndiscard everything\n",
            4, 5, 27, "4 lines, 5 rules"},
    };
    for (const Case &c : cases) {
        const ChartCounts counts = CountChart(Parsed(c.text));
        EXPECT_EQ(counts.Lines, c.lines) << c.text;
        EXPECT_EQ(counts.Rules, c.rules) << c.text;
        EXPECT_EQ(counts.Words, c.words) << c.text;
        EXPECT_EQ(CountsText(counts), c.counts);
    }
    const ChartGame wild = ChartGameOf(*FindGame("deuces-wild-full-pay"));
    const ChartCounts counts =
        CountChart(Parsed("four deuces\n2 deuces with 76/87 suited or 2 deuces\ndiscard everything\n", wild));
    EXPECT_EQ(counts.Rules, 4);
    EXPECT_EQ(counts.Words, 2 + 6 + 1 + 2 + 2);
}

TEST(ChartCard, SaysTheGameItsPaysTheLinesTheReturnAndTheDate)
{
    const Game &nineSix = *FindGame("jacks-or-better-9-6");
    const Chart chart = Parsed("high pair or low pair\n4 to a flush\ndiscard everything\n");
    ChartResult result;
    result.Return = {995411, 1000000};
    result.Optimal = {995439, 1000000};
    result.Cost = {28, 1000000};
    const ChartCard card = MakeChartCard(nineSix, "Beginner chart", chart, result, 5, "2026-12-18");
    EXPECT_EQ(card.Game, "9/6 Jacks or Better");
    EXPECT_EQ(card.Chart, "Beginner chart");
    EXPECT_EQ(card.Counts, "3 lines, 4 rules");
    EXPECT_EQ(card.Pays,
        "Pays per coin at 5 coins: Royal Flush 800, Straight Flush 50, Four of a Kind 25, Full House 9, "
        "Flush 6, "
        "Straight 4, Three of a Kind 3, Two Pairs 2, Jacks or Better 1");
    ASSERT_EQ(card.Lines.size(), 3u);
    EXPECT_EQ(card.Lines[0].Number, "1");
    EXPECT_EQ(card.Lines[0].Text, "high pair or low pair");
    EXPECT_EQ(card.Lines[2].Number, "3");
    EXPECT_EQ(card.Lines[2].Text, "discard everything");
    EXPECT_EQ(card.Return, "Return 99.5411% at 5 coins.");
    EXPECT_EQ(card.GivenAway, "Gives away 0.00280 percentage points against the best play (99.5439%).");
    EXPECT_EQ(card.Date, "2026-12-18");

    // One coin: the royal's smaller pay; a chart that gives nothing away, or next to nothing.
    result.Cost = {0, 1};
    EXPECT_EQ(MakeChartCard(nineSix, "x", chart, result, 1, "").Pays.substr(0, 48),
        "Pays per coin at 1 coin: Royal Flush 250, Straig");
    EXPECT_EQ(MakeChartCard(nineSix, "x", chart, result, 1, "").GivenAway,
        "Gives nothing away against the best play (99.5439%).");
    result.Cost = {1, 100000000};
    EXPECT_EQ(MakeChartCard(nineSix, "x", chart, result, 5, "").GivenAway,
        "Gives away less than 0.00001 percentage points against the best play (99.5439%).");

    // Changed pays: the name says so, the pays are the table's own, and a line that pays nothing
    // is left out. A progressive royal that does not divide by the bet has its cents.
    Game changed = nineSix;
    changed.Lines[3].Pay = changed.Lines[3].PayFive = 8;
    changed.Lines[8].Pay = changed.Lines[8].PayFive = 0;
    const ChartCard other = MakeChartCard(changed, "x", chart, result, 5, "");
    EXPECT_EQ(other.Game, "9/6 Jacks or Better with other pays");
    EXPECT_EQ(other.Pays,
        "Pays per coin at 5 coins: Royal Flush 800, Straight Flush 50, Four of a Kind 25, Full House 8, "
        "Flush 6, "
        "Straight 4, Three of a Kind 3, Two Pairs 2");
    Game progressive = nineSix;
    progressive.Id = "my-table";
    progressive.Name = "My table";
    progressive.ProgressiveRoyal = 4321;
    const ChartCard mine = MakeChartCard(progressive, "x", chart, result, 5, "");
    EXPECT_EQ(mine.Game, "My table");
    EXPECT_EQ(mine.Pays.substr(0, 46), "Pays per coin at 5 coins: Royal Flush 864.20, ");
}

TEST(ChartCard, DatesAreCalendarDatesWrittenYearMonthDay)
{
    for (const char *good : {"2026-12-18", "2024-02-29", "2000-02-29", "0001-01-01", "2026-12-31"})
        EXPECT_TRUE(IsDateText(good)) << good;
    for (const char *bad :
        {"", "2026-12-1", "2026/12/18", "2026-13-01", "2026-00-10", "2026-12-00", "2026-12-32", "2023-02-29",
            "1900-02-29", "0000-01-01", "2026-1a-18", "18-12-2026", "2026-12-18 "})
        EXPECT_FALSE(IsDateText(bad)) << bad;
    EXPECT_TRUE(IsDateText(TodayText())) << TodayText();
}

}  // namespace
