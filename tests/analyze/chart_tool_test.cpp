#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tool.h"

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunTool(std::vector<std::string_view> args, const std::string &input = "")
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunAnalyzeTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A chart file in the test's temporary folder.
std::string ChartFile(const std::string &name, const std::string &text)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(ChartTool, RefusesBadChartsAndRequestsWithStatusTwo)
{
    const std::string bad = ChartFile("bad.chart", "high pair\nKQJ unsuited, with a flush penalty\ndiscard everything\n");
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    };
    const Case cases[] = {
        {{"chart", "--check", bad}, bad + ": line 2, column 15: a flush penalty needs suited cards"},
        {{"chart", "--check", "/nonexistent/my.chart"}, "cannot read \"/nonexistent/my.chart\""},
        {{"chart", "--tier", "master"}, "unknown tier \"master\": use beginner, intermediate, expert or basic"},
        {{"chart", "--lines", "1"}, "--lines must be a whole number from 2 to 100, not \"1\""},
        {{"chart", "--lines", "12", "--qualifiers", "some"}, "unknown qualifiers \"some\": use none, penalties or all"},
        {{"chart", "--tier", "basic", "--game", "jacks-or-better-8-5"},
            "the basic chart is for jacks-or-better-9-6, the table the hint was made for"},
        {{"chart", "--game", "poker"}, "unknown game \"poker\" (see zintra-analyze games)"},
        {{"hold"}, "hold needs one of --optimal, --tier T or --chart FILE"},
        {{"compare", "jacks-or-better-9-6"}, "compare needs two game ids: compare ID_A ID_B"},
        {{"compare", "jacks-or-better-9-6", "deuces-wild-full-pay"},
            "compare needs two tables of the same deck: one has wild deuces, the other not"},
    };
    for (const Case &c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "zintra-analyze: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(ChartTool, BasicChartReportsItsReturnExactly)
{
    const Outcome run = RunTool({"chart", "--tier", "basic", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "jacks-or-better-9-6");
    EXPECT_EQ(json["return_exact"], "58954787477/59325090825");
    ASSERT_EQ(json["lines"].size(), 21u);
    EXPECT_EQ(json["lines"][3]["text"], "4 to a royal flush");
    std::int64_t deals = 0;
    double loss = 0;
    for (const auto &line : json["lines"]) {
        deals += line["deals"].get<std::int64_t>();
        loss += line["loss"].get<double>();
    }
    EXPECT_EQ(deals, 2598960);
    EXPECT_NEAR(loss, json["optimal_return"].get<double>() - json["return"].get<double>(), 1e-12);
}

TEST(ChartTool, CheckListsAmbiguousDealsWithExamples)
{
    const std::string loose = ChartFile("loose.chart", "full house\nhigh pair\n1 high card\ndiscard everything\n");
    const Outcome run = RunTool({"chart", "--check", loose});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Ambiguous deals: "), std::string::npos);
    EXPECT_NE(run.out.find("line 3 matches ["), std::string::npos);
    EXPECT_NE(run.out.find("Unmatched deals: 0"), std::string::npos);
}

TEST(ChartTool, HoldPrintsTheHeldCardsOfEachLine)
{
    const std::string input = "Ah Kh Qh Jh 9c\n2c 5d 8h Js Kd\n2c 3d 7h 8s 9c\nth jh qh kh ah\n";
    const Outcome optimal = RunTool({"hold", "--optimal"}, input);
    ASSERT_EQ(optimal.status, 0) << optimal.err;
    EXPECT_EQ(optimal.out, "Ah Kh Qh Jh\nJs Kd\n-\nTh Jh Qh Kh Ah\n");
    const std::string chart = ChartFile("mine.chart", "royal flush\n4 to a royal flush\nK\ndiscard everything\n");
    const Outcome mine = RunTool({"hold", "--chart", chart}, input);
    EXPECT_EQ(mine.out, "Ah Kh Qh Jh\nKd\n-\nTh Jh Qh Kh Ah\n");
    const Outcome basic = RunTool({"hold", "--tier", "basic"}, input);
    EXPECT_EQ(basic.out, "Ah Kh Qh Jh\nJs Kd\n-\nTh Jh Qh Kh Ah\n");
}

TEST(ChartTool, HoldStopsAtABadLineNamingIt)
{
    const Outcome run = RunTool({"hold", "--optimal"}, "Ah Kh Qh Jh 9c\nAh Kh Qh Jh\n2c 3d 7h 8s 9c\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Ah Kh Qh Jh\n");
    EXPECT_EQ(run.err, "zintra-analyze: line 2: expected 5 cards, got 4\n");
}

TEST(ChartTool, CompareGroupsTheChangedPlays)
{
    const Outcome run = RunTool({"compare", "jacks-or-better-9-6", "jacks-or-better-8-5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_FALSE(json["changes"].empty());
    std::int64_t deals = 0;
    double cost = 0;
    for (const auto &change : json["changes"]) {
        EXPECT_NE(change["from"], change["to"]);
        deals += change["deals"].get<std::int64_t>();
        cost += change["cost"].get<double>();
    }
    EXPECT_EQ(deals, json["changed_deals"].get<std::int64_t>());
    EXPECT_NEAR(cost, json["cost"].get<double>(), 1e-12);
    EXPECT_GT(json["cost"].get<double>(), 0);
    // The same table against itself: nothing changes.
    const Outcome same = RunTool({"compare", "jacks-or-better-9-6", "jacks-or-better-9-6", "--json"});
    EXPECT_EQ(nlohmann::json::parse(same.out)["changed_deals"], 0);
}

}  // namespace
