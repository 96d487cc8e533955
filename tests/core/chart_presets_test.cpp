#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "chart.h"
#include "chart_eval.h"
#include "chart_presets.h"
#include "games.h"
#include "tier_chart.h"

namespace {

const char *const Tiers[] = {"beginner", "intermediate", "expert"};

// "# return at five coins: 1652746667701/1661102543100 (99.496968 %)": the exact return a chart
// file states in its header.
bool StatedReturn(std::string_view text, std::int64_t &numerator, std::int64_t &denominator)
{
    const std::string_view key = "# return at five coins: ";
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return false;
    const std::string figures(text.substr(at + key.size(), text.find(' ', at + key.size()) - at - key.size()));
    const std::size_t slash = figures.find('/');
    if (slash == std::string::npos)
        return false;
    numerator = std::stoll(figures.substr(0, slash));
    denominator = std::stoll(figures.substr(slash + 1));
    return true;
}

// Every chart checked in parses for its game, decides every deal without ambiguity, stays within
// its tier's lines and returns exactly what its header says; an expert chart comes within 0.001
// points of the best play. Every preset has its three.
TEST(PresetCharts, ReturnWhatTheirHeadersState)
{
    int charts = 0;
    for (const Game &game : PresetGames()) {
        const ChartGame chartGame = ChartGameOf(game);
        DealClasses classes;
        for (const char *tier : Tiers) {
            std::string_view text;
            if (!PresetChartText(game.Id, tier, text))
                continue;
            SCOPED_TRACE(game.Id + " " + tier);
            ++charts;
            Chart chart;
            ChartError error;
            ASSERT_TRUE(ParseChart(text, chartGame, chart, error)) << error.Text();
            EXPECT_LE(chart.Lines.size(), std::string_view(tier) == "beginner" ? 20u : std::string_view(tier) == "intermediate" ? 25u : 40u);
            std::int64_t numerator = 0, denominator = 0;
            ASSERT_TRUE(StatedReturn(text, numerator, denominator));
            if (classes.Size() == 0)
                classes = BuildDealClasses(game, 5);
            const ChartResult result = EvaluateChart(chart, chartGame, classes);
            EXPECT_EQ(result.Return.Numerator, numerator);
            EXPECT_EQ(result.Return.Denominator, denominator);
            EXPECT_EQ(result.AmbiguousDeals, 0);
            EXPECT_EQ(result.UnmatchedDeals, 0);
            // An expert chart gives away at most 0.001 percentage points of the best return.
            if (std::string_view(tier) == "expert") {
                EXPECT_LE(result.Cost.Numerator * 100000, result.Cost.Denominator);
            }
        }
    }
    EXPECT_EQ(charts, 3 * static_cast<int>(PresetGames().size()));
}

TEST(PresetCharts, LookUpWithoutRegardToCase)
{
    std::string_view expert, upper;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "expert", expert));
    ASSERT_TRUE(PresetChartText("Jacks-Or-Better-9-6", "EXPERT", upper));
    EXPECT_EQ(expert.data(), upper.data());
    EXPECT_NE(expert.find("# game: jacks-or-better-9-6"), std::string_view::npos);

    std::string_view basic;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "Basic", basic));
    EXPECT_EQ(basic, BasicChartText);

    // No basic chart but for 9/6, none for an unknown game or tier.
    std::string_view none = "unchanged";
    EXPECT_FALSE(PresetChartText("jacks-or-better-9-5", "basic", none));
    EXPECT_FALSE(PresetChartText("jacks-or-better-9-6", "master", none));
    EXPECT_FALSE(PresetChartText("no-such-game", "beginner", none));
    EXPECT_FALSE(PresetChartText("jacks-or-better-9-6.expert", "", none));
    EXPECT_EQ(none, "unchanged");
}

// The chart of a tier is the one checked in only where it was made for: the preset's own pays at
// five coins. A table of the same id with other pays, or another bet, gets a chart made for it.
TEST(TierCharts, TheCheckedInChartOnlyWhereItWasMadeFor)
{
    const Game &nineSix = *FindGame("jacks-or-better-9-6");
    Game eightFive = nineSix;  // the same id, with the pays of 8/5
    eightFive.Lines[static_cast<std::size_t>(eightFive.LineIndex("full_house"))].Pay = 8;
    eightFive.Lines[static_cast<std::size_t>(eightFive.LineIndex("full_house"))].PayFive = 8;
    eightFive.Lines[static_cast<std::size_t>(eightFive.LineIndex("flush"))].Pay = 5;
    eightFive.Lines[static_cast<std::size_t>(eightFive.LineIndex("flush"))].PayFive = 5;

    std::string_view text;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "beginner", text));
    Chart checkedIn, chart;
    ChartError fault;
    ASSERT_TRUE(ParseChart(text, ChartGameOf(nineSix), checkedIn, fault));
    std::string error;
    ASSERT_TRUE(CheckedInChart(nineSix, "beginner", 5, chart, error)) << error;
    EXPECT_EQ(ChartText(chart), ChartText(checkedIn));
    EXPECT_FALSE(CheckedInChart(nineSix, "beginner", 1, chart, error));
    EXPECT_EQ(error, "no beginner chart was made in advance for 9/6 Jacks or Better at 1 coin");
    EXPECT_FALSE(CheckedInChart(eightFive, "beginner", 5, chart, error));
    EXPECT_FALSE(CheckedInChart(nineSix, "bold", 5, chart, error));

    // Made here: a chart of the tier's limits for the table's own pays, not the 9/6 one.
    std::vector<std::string> steps;
    ASSERT_TRUE(TierChart(eightFive, "beginner", 5, chart, error,
        [&](const std::string &step) { steps.push_back(step); })) << error;
    EXPECT_LE(chart.Lines.size(), 20u);
    EXPECT_NE(ChartText(chart), ChartText(checkedIn));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "the values of every deal");
    const ChartResult made = EvaluateChart(chart, ChartGameOf(eightFive), BuildDealClasses(eightFive, 5));
    EXPECT_EQ(made.AmbiguousDeals, 0);
    EXPECT_EQ(made.UnmatchedDeals, 0);

    EXPECT_FALSE(TierChart(eightFive, "basic", 5, chart, error));
    EXPECT_EQ(error, "the basic chart is for jacks-or-better-9-6, the table the hint was made for");
    EXPECT_FALSE(TierChart(nineSix, "bold", 5, chart, error));
    EXPECT_EQ(error, "unknown tier \"bold\"");
}

// A table whose lowest paying pair is kings or aces has fewer high ranks: the tiers' charts are
// made from the lines that such a game allows (a line of three high cards has no place in a game
// of two high ranks).
TEST(TierCharts, AreMadeForTablesWhoseLowestPairIsKingsOrAces)
{
    for (const int lowest : {12, 13}) {  // kings, aces
        SCOPED_TRACE(lowest);
        Game game = *FindGame("jacks-or-better-9-6");
        game.Lines[static_cast<std::size_t>(game.LineIndex("jacks_or_better"))].Condition.MinPairRank = lowest - 1;
        game.Id = "mine";
        ASSERT_EQ(CheckGame(game), "");
        Chart chart;
        std::string error;
        ASSERT_TRUE(TierChart(game, "beginner", 5, chart, error)) << error;
        EXPECT_LE(chart.Lines.size(), 20u);
        const ChartResult result = EvaluateChart(chart, ChartGameOf(game), BuildDealClasses(game, 5));
        EXPECT_EQ(result.AmbiguousDeals, 0);
        EXPECT_EQ(result.UnmatchedDeals, 0);
    }
}

}  // namespace
