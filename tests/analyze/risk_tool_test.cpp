#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "run_tool.h"

namespace {

TEST(RiskTool, RefusesBadInputWithOneLineAndStatusTwo)
{
    struct BadInput {
        std::vector<std::string_view> args;
        const char *message;
    } const cases[] = {
        {{"risk"}, "risk needs --hands N with --bankroll B or --survival P, or --ruin P"},
        {{"risk", "--hands", "100"}, "risk --hands needs one of --bankroll B or --survival P"},
        {{"risk", "--hands", "100", "--bankroll", "5", "--survival", "0.9"},
            "risk --hands needs one of --bankroll B or --survival P"},
        {{"risk", "--hands", "0", "--bankroll", "5"},
            "--hands must be a whole number from 1 to 100000, not \"0\""},
        {{"risk", "--hands", "-3", "--bankroll", "5"},
            "--hands must be a whole number from 1 to 100000, not \"-3\""},
        {{"risk", "--hands", "100001", "--bankroll", "5"},
            "--hands must be a whole number from 1 to 100000, not \"100001\""},
        {{"risk", "--hands", "100", "--bankroll", "0"},
            "--bankroll must be a whole number of bets from 1 to 1000000000, not \"0\""},
        {{"risk", "--hands", "100", "--survival", "1"},
            "--survival must be a chance between 0 and 1 (or 0 % and 100 %), not \"1\""},
        {{"risk", "--hands", "100", "--survival", "0"},
            "--survival must be a chance between 0 and 1 (or 0 % and 100 %), not \"0\""},
        {{"risk", "--hands", "100", "--survival=1.5"},
            "--survival must be a chance between 0 and 1 (or 0 % and 100 %), not \"1.5\""},
        {{"risk", "--hands", "100", "--survival", "-0.5"},
            "--survival must be a chance between 0 and 1 (or 0 % and 100 %), not \"-0.5\""},
        {{"risk", "--ruin", "100%"},
            "--ruin must be a chance between 0 and 1 (or 0 % and 100 %), not \"100%\""},
        {{"risk", "--ruin", "0.01"},
            "jacks-or-better-9-6 returns 99.5439 % without cashback: it loses in the long run, so ruin is "
            "certain"},
        {{"risk", "--ruin", "0.01", "--cashback", "0.4"},
            "jacks-or-better-9-6 returns 99.5439 % with 0.40 % cashback: it loses in the long run, so ruin "
            "is certain"},
        {{"risk", "--ruin", "0.01", "--hands", "10"},
            "--ruin goes without --hands, --bankroll and --survival"},
        {{"risk", "--hands", "10", "--bankroll", "5", "--cashback", "100"},
            "--cashback must be a percentage from 0 to less than 100 in hundredths at most, not \"100\""},
        {{"risk", "--hands", "10", "--bankroll", "5", "--cashback", "0.125"},
            "--cashback must be a percentage from 0 to less than 100 in hundredths at most, not \"0.125\""},
        {{"risk", "--hands", "10", "--bankroll", "5", "--optimal", "--tier", "expert"},
            "risk takes one of --optimal, --tier T or --chart FILE"},
        {{"risk", "--hands", "10", "--bankroll", "5", "--bet", "6"},
            "bet must be a whole number from 1 to 5, not \"6\""},
        {{"risk", "--hands", "10", "--bankroll", "5", "--game", "no-such-game"},
            "unknown game \"no-such-game\": zintra-analyze games lists them"},
        {{"risk", "--hands", "10", "--bankroll", "5", "--fast"}, "unknown option \"--fast\" for risk"},
        {{"risk", "--hands"}, "--hands needs a value"},
        {{"risk", "now"}, "unexpected argument \"now\""},
    };
    for (const BadInput &c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, std::string("zintra-analyze: ") + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(RiskTool, FindsTheLeastBankrollAndTheLongRunBankroll)
{
    const Outcome run = RunTool({"risk", "--hands", "2000", "--survival", "95%", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["hands"], 2000);
    EXPECT_EQ(json["bankroll_bets"], 202);
    EXPECT_GE(json["survival"].get<double>(), 0.95);
    EXPECT_NEAR(json["royal_chance"].get<double>(), 0.0483, 1e-4);
    EXPECT_EQ(json["percentiles"]["1"], -202);  // more than 1 % go broke
    EXPECT_TRUE(json["ruin"]["certain"].get<bool>());
    EXPECT_TRUE(json["seconds"].is_number());

    const Outcome ruin = RunTool({"risk", "--ruin", "0.01", "--cashback", "1", "--json"});
    ASSERT_EQ(ruin.status, 0) << ruin.err;
    const nlohmann::json figures = nlohmann::json::parse(ruin.out);
    EXPECT_NEAR(figures["bankroll_bets"].get<double>(), 7256, 1);
    EXPECT_TRUE(figures["hands"].is_null());
    EXPECT_FALSE(figures["ruin"]["certain"].get<bool>());
}

TEST(RiskTool, SaysTheAnswerInWords)
{
    const Outcome run = RunTool({"risk", "--hands", "500", "--bankroll", "87", "--tier", "basic"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.out.find("9/6 Jacks or Better (jacks-or-better-9-6), 5 coins, basic strategy, no cashback\n"),
        std::string::npos);
    EXPECT_NE(run.out.find("With 87 bets you finish 500 hands "), std::string::npos);
    EXPECT_NE(run.out.find("ruin is certain"), std::string::npos);
    EXPECT_NE(RunTool({"--help"}).out.find("zintra-analyze risk [GAME]"), std::string::npos);
}

}  // namespace
