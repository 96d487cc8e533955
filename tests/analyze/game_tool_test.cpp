// zintra-analyze on other games: --game, --pays, --set and the games command.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "bonus_file.h"
#include "card_text.h"
#include "run_tool.h"

namespace {

std::string WriteFile(const std::string &name, const std::string &text)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(AnalyzeGames, RefusesBadGamesWithOneLineAndStatusTwo)
{
    const std::string bonus = WriteFile("bonus.json", BonusFile);
    std::string broken = BonusFile;
    broken.replace(broken.find("\"flush\": 5"), 10, "\"flush\": 5.5");
    const std::string fraction = WriteFile("fraction.json", broken);
    const std::string missing = testing::TempDir() + "no-such-file.json";
    // Text of the file in the message: quoted, escaped and cut, on one line.
    std::string escaped = BonusFile;
    escaped.replace(escaped.find("\"mine-8-5\""), 10, "\"mine\\u001b[2J\\n\"");
    escaped.replace(escaped.find("\"flush\": 5"), 10, "\"flush\": 5.5");
    const std::string escapedIds = WriteFile("escaped.json", escaped);
    std::string longText = "{\"family\": \"";
    longText.append(1'000'000, 'a');
    const std::string longToken = WriteFile("long.json", longText + "\x1b\"}");
    const std::string lineBreak = WriteFile("line\nbreak.json", "{\"family\": [}");
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"hand", "Ah Kh Qh Jh 9c", "--game", "poker-9-6"}, "unknown game \"poker-9-6\": zintra-analyze games lists them"},
        {{"hand", "Ah Kh Qh Jh 9c", "--game"}, "--game needs a value"},
        {{"hand", "Ah Kh Qh Jh 9c", "--set", "full_house"}, "--set needs LINE=N, not \"full_house\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--set=full_house=8.5"}, "the pay of full_house must be a whole number, not \"8.5\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--set", "flush=-6"}, "the pay of flush is negative: \"-6\""},
        {{"hand", "Ah Kh Qh Jh 9c", "--set", "flush=6", "--set", "flush=5"}, "line \"flush\" is set twice"},
        {{"hand", "Ah Kh Qh Jh 9c", "--game", "deuces-wild-full-pay", "--set", "two_pairs=1"},
            "unknown line \"two_pairs\" in --set: the lines of deuces-wild-full-pay are royal_flush, four_deuces, "
            "wild_royal_flush, five_of_a_kind, straight_flush, four_of_a_kind, full_house, flush, straight, "
            "three_of_a_kind"},
        {{"strategy", "basic", "--game", "bonus-poker-8-5"},
            "the basic strategy is made for 9/6 Jacks or Better only, not for bonus-poker-8-5"},
        {{"strategy", "basic", "--set", "flush=5"},
            "the basic strategy is made for 9/6 Jacks or Better only, not for jacks-or-better-9-6"},
        {{"strategy", "optimal", "--pays", bonus}, "\"" + bonus + "\" holds several games: choose one with --game"},
        {{"strategy", "optimal", "--pays", bonus, "--game", "jacks-or-better-9-6"},
            "no game \"jacks-or-better-9-6\" in \"" + bonus + "\""},
        {{"strategy", "optimal", "--pays", missing}, "cannot read \"" + missing + "\": No such file or directory"},
        {{"games", "--pays", fraction}, "\"" + fraction + "\": game mine-8-5, line flush: the pay 5.5 is not a whole number"},
        {{"games", "--game", "bonus-poker-8-5"}, "games takes no --game or --set: it lists every preset, or every game of --pays"},
        {{"games", "all"}, "unexpected argument \"all\""},
        {{"games", "--pays", escapedIds},
            "\"" + escapedIds + "\": game \"mine\\x1b[2J\\n\", line flush: the pay 5.5 is not a whole number"},
        {{"games", "--pays", longToken},
            "\"" + longToken + "\": not valid JSON: parse error at line 1, column 1000013: syntax error while parsing "
            "value - invalid string: control character U+001B (ESC) must be escaped to \\u001B; last read: \"\\\""
                + std::string(59, 'a') + "…\""},
        {{"games", "--pays", lineBreak}, Quoted(lineBreak) + ": not valid JSON: parse error at "
            "line 1, column 13: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const auto &[args, message] : cases) {
        const Outcome run = RunTool(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.err, "zintra-analyze: " + message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

// A table changed with --set is the preset with those pays: the same holds, value for value.
TEST(AnalyzeGames, SetChangesThePaysOfThePreset)
{
    const Outcome preset = RunTool({"hand", "Ah Kh Qh Jh 9c", "--game", "jacks-or-better-8-5", "--json"});
    const Outcome changed = RunTool({"hand", "Ah Kh Qh Jh 9c", "--set", "full_house=8", "--set=flush=5", "--json"});
    ASSERT_EQ(preset.status, 0) << preset.err;
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(nlohmann::json::parse(preset.out)["holds"], nlohmann::json::parse(changed.out)["holds"]);
    const nlohmann::json best = nlohmann::json::parse(preset.out)["holds"][0];
    EXPECT_EQ(best["mask"], "11110");
    EXPECT_EQ(best["lines"]["royal_flush"], 1);
    EXPECT_EQ(best["lines"]["flush"], 8);
    EXPECT_EQ(best["lines"]["none"], 23);
}

TEST(AnalyzeGames, PaysFileGamesAndTheirFigures)
{
    const std::string bonus = WriteFile("bonus.json", BonusFile);
    const Outcome file = RunTool({"strategy", "optimal", "--pays", bonus, "--game", "mine-8-5", "--json"});
    const Outcome preset = RunTool({"strategy", "optimal", "--game", "bonus-poker-8-5", "--json"});
    ASSERT_EQ(file.status, 0) << file.err;
    const nlohmann::json mine = nlohmann::json::parse(file.out), theirs = nlohmann::json::parse(preset.out);
    EXPECT_EQ(mine["return_exact"], theirs["return_exact"]);
    EXPECT_EQ(mine["id"], "mine-8-5");

    // A progressive royal of 8000 coins for five: worth more than the fixed 4000.
    const Outcome games = RunTool({"games", "--pays", bonus, "--json"});
    ASSERT_EQ(games.status, 0) << games.err;
    const nlohmann::json list = nlohmann::json::parse(games.out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_GT(list[1]["return"].get<double>(), list[0]["return"].get<double>() + 0.01);
    EXPECT_EQ(list[1]["lines"][0]["coins"], 8000);
}

TEST(AnalyzeGames, GamesListsEveryPresetWithItsExactFigures)
{
    const Outcome run = RunTool({"games", "--json", "--bet", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json list = nlohmann::json::parse(run.out);
    ASSERT_GE(list.size(), 20u);
    std::set<std::string> families;
    for (const nlohmann::json &game : list) {
        families.insert(game["family"].get<std::string>());
        for (const char *key : {"id", "family", "name", "return", "return_exact", "variance", "hit_frequency"})
            EXPECT_TRUE(game.contains(key)) << key;
        const std::string exact = game["return_exact"];
        const std::size_t slash = exact.find('/');
        EXPECT_DOUBLE_EQ(game["return"].get<double>(),
            std::stod(exact.substr(0, slash)) / std::stod(exact.substr(slash + 1)));
        EXPECT_EQ(game["lines"][0]["coins"], 4000) << game["id"];
    }
    EXPECT_EQ(families.size(), 5u);
    EXPECT_EQ(list[0]["id"], "jacks-or-better-9-6");
    EXPECT_EQ(list[0]["return_exact"], "1653526326983/1661102543100");  // 99.5439%, as the table's own analysis
    EXPECT_NEAR(list[0]["variance"].get<double>(), 19.51, 0.01);

    const Outcome text = RunTool({"games"});
    EXPECT_NE(text.out.find("9/6 Jacks or Better (jacks-or-better-9-6), Jacks or Better, optimal play, bet 5:\n"
                            "  return 99.5439% (1653526326983/1661102543100 of the coins bet)"),
        std::string::npos);
    EXPECT_NE(text.out.find("  Four Aces with 2-4           400  0.0000615902       16236\n"), std::string::npos);
}

}  // namespace
