#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bonus_file.h"
#include "chart_presets.h"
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
    const std::string fifo = testing::TempDir() + "chart_tool_fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string repeated;
    for (int i = 0; i < 4000; ++i)
        repeated += "4 to a flush, with a K penalty, no Q penalty\n";
    const std::string longChart = ChartFile("long.chart", repeated + "discard everything\n");
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    };
    const Case cases[] = {
        {{"chart", "--check", bad}, "\"" + bad + "\": line 2, column 15: a flush penalty needs suited cards"},
        {{"chart", "--check", "/nonexistent/my.chart"},
            "cannot read \"/nonexistent/my.chart\": No such file or directory"},
        // Special files are refused at once: they were once read until memory ran out, or waited on.
        {{"chart", "--check", "/dev/zero"}, "cannot read \"/dev/zero\": not a regular file"},
        {{"chart", "--check", fifo}, "cannot read \"" + fifo + "\": not a regular file"},
        {{"hold", "--chart", "/dev/urandom"}, "cannot read \"/dev/urandom\": not a regular file"},
        {{"hold", "--tier", "expert", "--pays", "/dev/zero"}, "cannot read \"/dev/zero\": not a regular file"},
        {{"chart", "--pays", fifo}, "cannot read \"" + fifo + "\": not a regular file"},
        {{"chart", "--check", "/proc/self/mem"}, "cannot read \"/proc/self/mem\": Input/output error"},
        {{"chart", "--check", "/"}, "cannot read \"/\": a folder"},
        {{"chart", "--check", longChart}, "\"" + longChart + "\": line 201, column 1: a chart has at most 200 lines"},
        {{"chart", "--tier", "master"}, "unknown tier \"master\": use beginner, intermediate, expert or basic"},
        {{"chart", "--lines", "1"}, "--lines must be a whole number from 2 to 100, not \"1\""},
        {{"chart", "--lines", "12", "--qualifiers", "some"}, "unknown qualifiers \"some\": use none, penalties or all"},
        {{"chart", "--tier", "basic", "--game", "jacks-or-better-8-5"},
            "the basic chart is for jacks-or-better-9-6, the table the hint was made for"},
        {{"chart", "--game", "poker"}, "unknown game \"poker\" (see zintra-analyze games)"},
        {{"hold"}, "hold needs one of --optimal, --tier T or --chart FILE"},
        // The table options of hand and strategy, with their faults.
        {{"hold", "--optimal", "--set", "flush"}, "--set needs LINE=N, not \"flush\""},
        {{"chart", "--tier", "expert", "--set", "flush=5", "--set", "flush=6"}, "line \"flush\" is set twice"},
        {{"chart", "--tier", "basic", "--set", "flush=5"},
            "the basic chart is for jacks-or-better-9-6, the table the hint was made for"},
        {{"hold", "--tier", "expert", "--pays", "/nonexistent/table.json"},
            "cannot read \"/nonexistent/table.json\": No such file or directory"},
        {{"chart", "--pays", "a.json", "--pays", "b.json"}, "--pays is given twice"},
        {{"chart", "--tier", "basic", "--generate"}, "--generate goes with --tier beginner, intermediate or expert"},
        {{"hold", "--tier", "expert", "--generate"}, "unknown option \"--generate\" for hold"},
        {{"compare", "jacks-or-better-9-6", "jacks-or-better-8-5", "--set", "flush=5"},
            "unknown option \"--set\" for compare"},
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

// "# return at five coins: N/D (...)": the exact return a checked-in chart's header states.
std::string StatedReturn(std::string_view chart)
{
    const std::string_view key = "# return at five coins: ";
    const std::size_t at = chart.find(key) + key.size();
    return std::string(chart.substr(at, chart.find(' ', at) - at));
}

// A tier's chart of a preset at five coins is the one checked in, evaluated in full; pays set to
// the preset's own keep it the preset's table.
TEST(ChartTool, TierChartOfAPresetIsTheCheckedInOne)
{
    std::string_view text;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "expert", text));
    std::vector<std::string> lines;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    for (const std::vector<std::string_view> &args : {std::vector<std::string_view>{"chart", "--tier", "expert", "--json"},
             {"chart", "--tier=expert", "--set", "flush=6", "--json"}}) {
        const Outcome run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["checked_in"], true);
        EXPECT_FALSE(json.contains("pays"));
        EXPECT_EQ(json["return_exact"], StatedReturn(text));
        ASSERT_EQ(json["lines"].size(), lines.size());
        std::int64_t deals = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(json["lines"][i]["text"], lines[i]);
            deals += json["lines"][i]["deals"].get<std::int64_t>();
        }
        EXPECT_EQ(deals, 2598960);
    }
}

// A chart on a table of changed pays or of a file says so, in the header and in the JSON.
TEST(ChartTool, ChartOnAChangedTableNamesTheChange)
{
    std::string_view text;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "beginner", text));
    const std::string chart = ChartFile("beginner.chart", std::string(text));
    const Outcome json = RunTool({"chart", "--check", chart, "--set", "full_house=8", "--set=flush=5", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["game"], "jacks-or-better-9-6");
    EXPECT_EQ(report["pays"], "full_house=8, flush=5");
    EXPECT_FALSE(report.contains("checked_in"));
    // 8/5 Jacks or Better with optimal play: 97.2984 % (published figure, e.g. the Wizard of Odds'
    // Jacks or Better page), which the 9/6 chart does not reach.
    EXPECT_NEAR(report["optimal_return"].get<double>(), 0.972984, 5e-7);
    EXPECT_LT(report["return"].get<double>(), report["optimal_return"].get<double>());

    const Outcome set = RunTool({"chart", "--check", chart, "--set", "royal_flush=900"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out.rfind("Chart " + chart + " for 9/6 Jacks or Better with changed pays (jacks-or-better-9-6 "
                            "with royal_flush=900), 5 coins\n", 0), 0u);

    const std::string file = ChartFile("bonus.json", BonusFile);
    const Outcome custom = RunTool({"chart", "--check", chart, "--pays", file, "--game", "mine-8-5"});
    ASSERT_EQ(custom.status, 0) << custom.err;
    EXPECT_EQ(custom.out.rfind("Chart " + chart + " for My 8/5 Bonus (mine-8-5, custom), 5 coins\n", 0), 0u);
    const Outcome customJson = RunTool({"chart", "--check", chart, "--pays", file, "--game", "mine-8-5", "--json"});
    EXPECT_EQ(nlohmann::json::parse(customJson.out)["pays"], "custom");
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

    // Far into the input too, with every hold before it written; an empty line is no hand.
    std::string many, holds;
    for (int i = 0; i < 9000; ++i) {
        many += "2c 3d 7h 8s 9c\n";
        holds += "-\n";
    }
    struct Case {
        std::string input, message, out;
    };
    const Case cases[] = {
        {many + "Ah Ah Qh Jh 9c\n2c 3d 7h 8s 9c\n", "line 9001: card Ah appears twice", holds},
        {many + "\n", "line 9001: expected 5 cards, got 0", holds},
        {"Ah Kh Qh Jh 9c\r\n\r\n", "line 2: expected 5 cards, got 1", "Ah Kh Qh Jh\n"},
        {"Ah Kh Qh Jh 9x", "line 1: unknown suit \"x\" in card \"9x\"", ""},
    };
    for (const Case &c : cases) {
        const Outcome bad = RunTool({"hold", "--tier", "expert"}, c.input);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, "zintra-analyze: " + c.message + "\n");
        EXPECT_TRUE(bad.out == c.out) << c.message;
    }
}

// The holds of a fixed input, as the tool has always printed them: cards written in every way
// the tool reads, exact ties whose hold depends on the order of the cards (the pair of tens and
// the four of a kind), a last line without a line break; and the same input many times over, so
// that lines are read across the blocks of the input.
TEST(ChartTool, HoldAnswersAsItAlwaysHas)
{
    const std::string input = "Ah Kh Qh Jh 9c\nkd,qd,7s,7c,3h\n2c\t3d 7h 8s 9c\r\n10s 10d 7c 10c 4h\n10♠ 10♦ 7♣ 10♣ 4♥\n"
                              "Jc Th Ks Ts Qh\nJc Ts Ks Th Qh\n7c 6h 7d 7h 7s\n6h 7c 7d 7h 7s\n  As, 2s ,3s 4s 5d  \n"
                              "8d Td Kd 6h 7h\n4d 5d Ad Qh Js\n2h 5h 9h Kh 5c";
    const std::string common = "Ah Kh Qh Jh\n7s 7c\n-\nTs Td Tc\nTs Td Tc\n";
    const std::string end = "7c 7d 7h 7s\n7c 7d 7h 7s\nAs 2s 3s 4s 5d\nTd Kd\n4d 5d Ad\n2h 5h 9h Kh\n";
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"hold", "--optimal"}, common + "Jc Th Ks Qh\nJc Ts Ks Qh\n" + end},
        {{"hold", "--tier", "basic"}, common + "Th Ts\nTs Th\n" + end},
        {{"hold", "--tier", "expert"}, common + "Jc Th Ks Qh\nJc Ts Ks Qh\n" + end},
        // 8/5: KT suited and 3 to a straight flush are no longer worth holding.
        {{"hold", "--optimal", "--set", "full_house=8", "--set", "flush=5"},
            common + "Jc Th Ks Qh\nJc Ts Ks Qh\n" + "7c 7d 7h 7s\n7c 7d 7h 7s\nAs 2s 3s 4s 5d\nKd\nQh Js\n2h 5h 9h Kh\n"},
    };
    for (const auto &[args, expected] : cases) {
        const Outcome run = RunTool(args, input);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected) << args[1];
    }
    std::string longInput, longExpected;
    for (int i = 0; i < 3000; ++i) {
        longInput += input + "\n";
        longExpected += cases[0].second;
    }
    const Outcome run = RunTool({"hold", "--optimal"}, longInput);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == longExpected);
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
