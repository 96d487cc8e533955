#include <gtest/gtest.h>

#include <map>

#include "card_text.h"
#include "chart_judge.h"
#include "coin_text.h"
#include "game_reference.h"
#include "why.h"

// A namespace of its own: the test files are compiled together.
namespace why_test {

THand Hand(std::string_view text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return hand;
}

const std::vector<std::uint8_t> &ReferenceLines(const Game &game)
{
    static std::map<std::string, std::vector<std::uint8_t>> byFamily;
    auto &lines = byFamily[game.Family];
    if (lines.empty())
        lines = game_reference::AllLines(game);
    return lines;
}

// Each hold's draws by pay line and what they add to its value, against every final hand counted
// one by one: on the 9/6 table (the game's own engine) and on tables that pay fours by rank and
// kicker, and with wild deuces (the games' engine).
TEST(Why, CountsAndValuesAgreeWithTheReference)
{
    for (const char *id : {"jacks-or-better-9-6", "double-double-bonus-9-6", "deuces-wild-full-pay"}) {
        const Game &game = *FindGame(id);
        for (const char *text : {"2h 5h 8h Jh Jc", "As Ac Ad 3h 9c", "2h 2d 9s Ts Js"})
            for (int bet : {1, 5}) {
                const THand hand = Hand(text);
                const auto reference = game_reference::Holds(game, ReferenceLines(game), hand, bet);
                for (unsigned held = 0; held < 32; ++held) {
                    SCOPED_TRACE(std::string(id) + " " + text + " bet " + std::to_string(bet) + " holding "
                        + std::to_string(held));
                    const WhyReport why = ExplainHolds(game, hand, bet, held, 31 - held);
                    std::size_t listed = 0;
                    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
                        const PayLine &pays = game.Lines[i];
                        const std::int64_t coins = bet < 5 ? std::int64_t{pays.Pay} * bet : std::int64_t{pays.PayFive} * 5;
                        const bool drawn = reference[held].Counts[i + 1] > 0 || reference[31 - held].Counts[i + 1] > 0;
                        if (!drawn)
                            continue;
                        ASSERT_LT(listed, why.Lines.size());
                        const WhyLine &line = why.Lines[listed++];
                        ASSERT_EQ(line.Line, static_cast<int>(i));
                        EXPECT_EQ(line.Name, pays.Name);
                        for (int k = 0; k < 2; ++k) {
                            const auto &hold = reference[k == 0 ? held : 31 - held];
                            EXPECT_EQ(line.Draws[k], hold.Counts[i + 1]);
                            EXPECT_EQ(line.Value[k] * hold.Draws, hold.Counts[i + 1] * coins * CoinUnits);
                        }
                    }
                    EXPECT_EQ(listed, why.Lines.size());
                    for (int k = 0; k < 2; ++k) {
                        const auto &hold = reference[k == 0 ? held : 31 - held];
                        EXPECT_EQ(why.Draws[k], hold.Draws);
                        EXPECT_EQ(why.Value[k] * hold.Draws, hold.TotalPay * CoinUnits);
                    }
                    EXPECT_TRUE(why.Value[1] <= why.Value[0] || why.Deciding >= 0);
                }
            }
    }
}

// A 4-card flush with a jack against the pair of jacks it breaks: the pair wins on Jacks or
// Better, the flush draw on Flush (9 of the 47 cards left are hearts, and only the jacks, 2 of
// them, pair the held jack).
TEST(Why, SentenceNamesTheLineTheDifferenceComesFrom)
{
    const Game &game = *FindGame("jacks-or-better-9-6");
    JudgedDecision j;
    j.Hand = Hand("2h 5h 8h Jh Jc");
    j.Bet = 1;
    j.Held = 0b01111;
    j.ChartHeld = 0b11000;
    const WhyReport why = ExplainDecision(game, j);
    // A pair of jacks held ends with the pair alone on 11,559 of C(47, 3) = 16,215 draws: the
    // rest improve it (2,592 two pairs, 1,854 threes, 165 full houses, 45 fours).
    EXPECT_EQ(WhySentence(why),
        "The difference comes from Jacks or Better: the best hold (J\u2665 J\u2663) ends there on 11,559 of 16,215 "
        "draws (0.7129 per coin bet), yours (2\u2665 5\u2665 8\u2665 J\u2665) on 2 of 47 (0.0426); yours does better "
        "on Flush: 9 of 47 (1.1489) against 0 of 16,215 (0.0000).");
    j.ByChart = true;
    EXPECT_TRUE(WhySentence(ExplainDecision(game, j))
                    .starts_with("The difference comes from Jacks or Better: the chart's hold (J\u2665 J\u2663) ends"));
    // No difference to tell: the same hold on both sides.
    j.ChartHeld = j.Held;
    EXPECT_EQ(WhySentence(ExplainDecision(game, j)), "");
}

TEST(Why, ChartWordsExplained)
{
    EXPECT_EQ(ChartWordsHelp("Best play: 4 to a flush."), "");
    EXPECT_EQ(ChartWordsHelp("Chart: QJ suited, no 10 penalty (line 9). You held: 2 unsuited high cards, the lowest "
                             "(line 12)"),
        "The lowest: of several holds the line matches, the one with the lowest ranks\n"
        "Penalty: a discarded card that the held cards could have used (\"9 penalty\": a discarded 9)\n"
        "High card: a card high enough to pay as a pair\n"
        "Unsuited: not all of one suit; \"an unsuited 10\": a discarded 10 of another suit\n"
        "Suited: all of one suit");
    EXPECT_EQ(ChartWordsHelp("2 suited high cards, with the lowest high card, with a flush penalty"),
        "With the lowest high card: the hold has the lowest high card of the hand\n"
        "Flush penalty: a discarded card has the suit of the held cards: one card fewer for the flush\n"
        "High card: a card high enough to pay as a pair\n"
        "Suited: all of one suit");
}

}  // namespace why_test
