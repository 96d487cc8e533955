#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "options.h"
#include "run_tool.h"

namespace {

struct BadInput {
    std::vector<std::string_view> args;
    const char *message;
};

TEST(AnalyzeTool, RefusesBadInputWithOneLineAndStatusTwo)
{
    const BadInput cases[] = {
        {{}, "no command: use hand, strategy, games, chart, hold or compare (see --help)"},
        {{"deal"}, "unknown command \"deal\": use hand, strategy, games, chart, hold or compare"},
        {{"hand"}, "no cards given after hand"},
        {{"hand", "Ah Kh Qh Jh"}, "expected 5 cards, got 4"},
        {{"hand", "Ah Kh Qh Jh 9c 2d"}, "expected 5 cards, got 6"},
        {{"hand", ", ,"}, "expected 5 cards, got 0"},
        {{"hand", "Ah Kh Qh Jh ah"}, "card Ah appears twice"},
        {{"hand", "10h Kh Qh Jh Th"}, "card Th appears twice"},
        {{"hand", "Ah Kh Qh Jh 1c"}, "unknown rank \"1\" in card \"1c\""},
        {{"hand", "Ah Kh Qh Jh 11c"}, "unknown rank \"11\" in card \"11c\""},
        {{"hand", "Ah Kh Qh Jh 9x"}, "unknown suit \"x\" in card \"9x\""},
        {{"hand", "Ah Kh Qh Jh 9"}, "card \"9\" needs a rank and a suit"},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet", "6"}, "bet must be a whole number from 1 to 5, not \"6\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet", "0"}, "bet must be a whole number from 1 to 5, not \"0\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet", "two"}, "bet must be a whole number from 1 to 5, not \"two\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet=-1"}, "bet must be a whole number from 1 to 5, not \"-1\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet"}, "--bet needs a number from 1 to 5"},
        {{"hand", "Ah Kh Qh Jh 9c", "--fast"}, "unknown option \"--fast\""},
        {{"strategy"}, "no strategy given: use optimal, basic or none"},
        {{"strategy", "perfect"}, "unknown strategy \"perfect\": use optimal, basic or none"},
        {{"strategy", "optimal", "basic"}, "unexpected argument \"basic\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--bet", "1", "--bet", "1"}, "--bet given twice"},
        {{"strategy", "none", "--bet=2", "--bet", "3"}, "--bet given twice"},
        // Whole characters in messages, and nothing a terminal would act on.
        {{"hand", "Ah Kh Qh Jh 9★"}, "unknown suit \"★\" in card \"9★\""},
        {{"hand", "Ah Kh Qh Jh ★♥"}, "unknown rank \"★\" in card \"★♥\""},
        {{"hand", "Ah Kh Qh Jh ♥"}, "card \"♥\" needs a rank and a suit"},
        {{"hand", "Ah Kh Qh Jh 9\xe2\x99"}, "unknown rank \"9\\xe2\" in card \"9\\xe2\\x99\""},
        {{"deal\n\x1b[2J"}, "unknown command \"deal\\n\\x1b[2J\": use hand, strategy, games, chart, hold or compare"},
        {{"--\xc2\x9b" "31m"}, "unknown option \"--\\u009b31m\""},
    };
    for (const BadInput &c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, std::string("zintra-analyze: ") + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(AnalyzeTool, HelpShowsTheUsage)
{
    for (auto args : {std::vector<std::string_view>{"--help"}, {"hand", "--help"}, {"-h"}}) {
        const Outcome run = RunTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: zintra-analyze hand CARDS", 0), 0u);
        EXPECT_EQ(run.err, "");
    }
}

TEST(AnalyzeTool, ReadsCardsInAnyCaseSeparatedByBlanksOrCommas)
{
    const Outcome written = RunTool({"hand", "Th Jh Qh Kh Ah", "--json"});
    ASSERT_EQ(written.status, 0);
    for (auto args : {std::vector<std::string_view>{"hand", "10h,jH, qh\tKH  ah", "--json"},
             {"hand", "10♥ J♥,Q♥ K♥ A♥", "--json"},  // as the trainer writes them
             {"hand", "th", "jh", "qh", "kh", "ah", "--json"},
             {"--json", "hand", "Th,Jh,Qh,Kh,Ah", "--bet", "5"}}) {
        const Outcome run = RunTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, written.out);
    }
}

TEST(AnalyzeTool, HandJsonReadsBack)
{
    const Outcome run = RunTool({"hand", "Ah Kh Qh Jh 9c", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json["bet"], 5);
    EXPECT_EQ(json["hand"], nlohmann::json({"Ah", "Kh", "Qh", "Jh", "9c"}));
    const nlohmann::json &holds = json["holds"];
    ASSERT_EQ(holds.size(), 32u);

    // The royal draw: the ten of hearts makes the royal; seven low hearts and the nine of
    // hearts a flush; the other tens a straight; the other aces to jacks pay as a pair.
    const nlohmann::json &best = holds[0];
    const std::vector<std::string> keys = {
        "basic", "best", "categories", "draws", "ev", "held", "loss", "mask", "total_pay"};
    std::vector<std::string> seen;
    for (const auto &[key, value] : best.items())
        seen.push_back(key);
    EXPECT_EQ(seen, keys);
    EXPECT_EQ(best["held"], nlohmann::json({"Ah", "Kh", "Qh", "Jh"}));
    EXPECT_EQ(best["mask"], "11110");
    EXPECT_EQ(best["draws"], 47);
    EXPECT_EQ(best["total_pay"], 4000 + 8 * 30 + 3 * 20 + 12 * 5);
    EXPECT_DOUBLE_EQ(best["ev"].get<double>(), 4360.0 / 47 / 5);
    EXPECT_EQ(best["loss"], 0);
    EXPECT_EQ(best["best"], true);
    EXPECT_EQ(best["basic"], true);
    const nlohmann::json categories = {{"Royal Flush", 1}, {"Straight Flush", 0}, {"Four of a Kind", 0},
        {"Full House", 0}, {"Flush", 8}, {"Straight", 3}, {"Three of a kind", 0}, {"Two Pairs", 0},
        {"Jacks or Better", 12}, {"Nothing", 23}};
    EXPECT_EQ(best["categories"], categories);

    int bestCount = 0, basicCount = 0;
    for (const nlohmann::json &hold : holds) {
        long long counted = 0;
        for (const auto &[name, count] : hold["categories"].items())
            counted += count.get<long long>();
        EXPECT_EQ(counted, hold["draws"].get<long long>());
        EXPECT_GE(hold["loss"].get<double>(), 0.0);
        EXPECT_NEAR(hold["ev"].get<double>(),
            hold["total_pay"].get<double>() / hold["draws"].get<double>() / 5, 1e-12);
        bestCount += hold["best"].get<bool>();
        basicCount += hold["basic"].get<bool>();
    }
    EXPECT_EQ(bestCount, 1);
    EXPECT_EQ(basicCount, 1);
    EXPECT_EQ(holds[31]["mask"], "11111");  // keeping the nine of clubs kills every draw
    EXPECT_EQ(holds[31]["held"].size(), 5u);
}

TEST(AnalyzeTool, StrategyJsonHasEveryCaseAndTheirLossesAddUp)
{
    const Outcome run = RunTool({"strategy", "basic", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(json["strategy"], "basic");
    EXPECT_EQ(json["bet"], 5);
    EXPECT_GE(json["seconds"].get<double>(), 0.0);
    EXPECT_EQ(json["frequencies"].size(), 10u);
    EXPECT_TRUE(json["frequencies"].contains("Three of a kind"));
    ASSERT_EQ(json["cases"].size(), 21u);
    long long deals = 0;
    double loss = 0;
    for (const nlohmann::json &c : json["cases"]) {
        deals += c["deals"].get<long long>();
        loss += c["loss"].get<double>();
    }
    EXPECT_EQ(json["cases"][10]["name"], "4 to a royal flush");
    EXPECT_EQ(deals, 2598960);
    // Against the published optimal return of 99.5439%.
    EXPECT_NEAR(json["return"].get<double>() + loss, 0.995439, 5e-7);
}

// A stream that takes nothing, like standard output on a full disk.
class FullStream : public std::streambuf {
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(AnalyzeTool, OutputThatCannotBeWrittenIsAFailure)
{
    for (auto args : {std::vector<std::string_view>{"--help"}, {"hand", "Ah Kh Qh Jh 9c"},
             {"hand", "Ah Kh Qh Jh 9c", "--json"}, {"strategy", "none"}}) {
        FullStream full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(RunAnalyzeTool(args, out, err), 1) << args[0];
        EXPECT_EQ(err.str(), "zintra-analyze: cannot write the output\n");
    }
}

// Two runs print the same text: no clock in it.
TEST(AnalyzeTool, StrategyTextRepeatsExactly)
{
    const Outcome first = RunTool({"strategy", "none", "--bet", "1"});
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out.rfind("Strategy none, bet 1: return ", 0), 0u);
    EXPECT_EQ(first.out.find("Time"), std::string::npos);
    EXPECT_EQ(RunTool({"strategy", "none", "--bet", "1"}).out, first.out);
}

// A decimal comma in the C and C++ locales changes nothing.
TEST(AnalyzeTool, NumbersIgnoreTheLocale)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const Outcome run = RunTool({"hand", "Ah Kh Qh Jh 9c"});
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Ah Kh Qh Jh      18.553191   0.000000   2.1277"), std::string::npos)
        << run.out << (german ? "" : " (no German C locale here)");
}

// Every command reads its arguments the same way: "--name VALUE", "--name=VALUE", a flag, or an
// operand as it is.
TEST(AnalyzeArguments, AreReadTheSameWayByEveryCommand)
{
    const std::vector<std::string_view> args = {"hand", "--bet", "3", "--set=flush=5", "--json", "--json=x", "--bet"};
    struct Read {
        std::string_view name, value;
        std::size_t next;  // the index after what was taken
    };
    const Read expected[] = {{"hand", "", 1}, {"--bet", "3", 3}, {"--set", "flush=5", 4}, {"--json", "", 5},
        {"--json", "x", 6}};
    std::size_t i = 0;
    std::string error;
    for (const Read &want : expected) {
        Argument read;
        ASSERT_TRUE(ReadArgument(args, i, {"--bet", "--set"}, read, error)) << error;
        EXPECT_EQ(read.Name, want.name);
        EXPECT_EQ(read.Value, want.value);
        EXPECT_EQ(++i, want.next);
    }
    Argument read;
    EXPECT_FALSE(ReadArgument(args, i, {"--bet", "--set"}, read, error));
    EXPECT_EQ(error, "--bet needs a value");
}

}  // namespace
