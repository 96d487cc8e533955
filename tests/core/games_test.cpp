#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

#include "game_reference.h"
#include "games.h"
#include "recording_display.h"

namespace {

const std::vector<std::uint8_t> &ReferenceLines(const Game &game)
{
    static std::map<std::string, std::vector<std::uint8_t>> byFamily;
    auto &lines = byFamily[game.Family];
    if (lines.empty())
        lines = game_reference::AllLines(game);
    return lines;
}

// The engine against the reference: every hold's draws, pay and counts by line, the ranking
// (best first, equal values in ascending bits) and the number of best holds.
void ExpectMatchesReference(const Game &game, const THand &hand, int bet)
{
    const auto expected = game_reference::Holds(game, ReferenceLines(game), hand, bet);
    const GameAnalysis analysis = AnalyseHand(game, hand, bet);
    ASSERT_EQ(analysis.Bet, bet);
    for (unsigned bits = 0; bits < 32; ++bits) {
        const GameHold &got = analysis.ForBits(bits);
        ASSERT_EQ(got.Bits, bits);
        ASSERT_EQ(got.Draws, expected[bits].Draws) << game.Id << ' ' << Describe(hand) << bits;
        ASSERT_EQ(got.TotalPay, expected[bits].TotalPay) << game.Id << ' ' << Describe(hand) << bits;
        for (int k = 0; k <= MaxPayLines; ++k)
            ASSERT_EQ(got.Counts[k], expected[bits].Counts[k]) << game.Id << ' ' << Describe(hand) << bits << ' ' << k;
    }
    std::vector<unsigned> order(32);
    std::iota(order.begin(), order.end(), 0u);
    auto value = [&](unsigned bits) {  // pay over draws, as an exact cross product below
        return std::pair{expected[bits].TotalPay, expected[bits].Draws};
    };
    auto greater = [&](unsigned a, unsigned b) {
        return static_cast<__int128>(value(a).first) * value(b).second
            > static_cast<__int128>(value(b).first) * value(a).second;
    };
    std::stable_sort(order.begin(), order.end(), greater);
    int best = 1;
    while (best < 32 && !greater(order[0], order[best]))
        ++best;
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(analysis.Ranked[i].Bits, order[i]) << game.Id << ' ' << Describe(hand) << i;
    ASSERT_EQ(analysis.BestCount, best) << game.Id << ' ' << Describe(hand);
}

// One preset of each family, and hands that reach every line of them between them: each rank
// group of four of a kind with each kicker group, four deuces, wild and natural royals, five of
// a kind, and hands that pay nothing.
const char *const Families[] = {"jacks-or-better-9-6", "bonus-poker-8-5", "double-bonus-10-7",
    "double-double-bonus-9-6", "deuces-wild-full-pay"};
const char *const MadeHands[] = {"Ah Kh Qh Jh Th", "9s Ts Js Qs Ks", "7c 7d 7h 7s 2c", "Ac Ad Ah As 3c",
    "Ac Ad Ah As Kc", "2c 2d 2h 2s Ac", "4c 4d 4h 4s 9c", "3c 3d 3h 3s 4d", "Kc Kd Kh Ks 2c", "Qc Qd Qh 3s 3c",
    "2d 6d 9d Jd Kd", "5c 6d 7h 8s 9c", "8c 8d 8h Ks 3c", "4c 4d 9h 9s Ac", "Jc Jd 3h 6s 9c", "Tc Td 3h 6s 9c",
    "3c 5d 8h Js Kc", "2c Th Jh Qh Kh", "2c 2d 7h 7s 7c", "2c 5h 6h 7h 8h", "2c 9d 9h 9s 3c", "2c 3h 6h 9h Jh",
    "2c 4d 5h 6s 7c", "2c 9d 9h 4s Kc", "2c 2d 2h Ts Js", "As 2s 3s 4s 5s", "Ac 2d 3h 4s 5c"};

TEST(GameHands, EveryLineOfEveryFamilyIsReachedByTheHandsBelow)
{
    for (const char *id : Families) {
        const Game &game = *FindGame(id);
        std::set<int> reached;
        for (const char *cards : MadeHands) {
            const THand hand = HandOf(cards);
            int codes[5];
            for (int i = 0; i < 5; ++i)
                codes[i] = hand.Card[i] - 1;
            const int line = game_reference::Line(game, codes);
            EXPECT_EQ(LineOf(game, hand), line) << id << ' ' << cards;
            reached.insert(line);
        }
        EXPECT_EQ(reached.size(), game.Lines.size() + 1) << id;  // every line and no line
    }
}

TEST(AnalyseGameHand, EqualsEveryDrawEvaluatedForEveryFamily)
{
    std::mt19937 random(20261217);
    for (const char *id : Families) {
        const Game &game = *FindGame(id);
        for (const char *cards : MadeHands)
            ExpectMatchesReference(game, HandOf(cards), 5);
        for (int n = 0; n < 12; ++n)
            ExpectMatchesReference(game, RandomHand(random), 1 + n % 5);
    }
}

// A game made ready once gives every hand's line as the reference reads the rules, over all
// 2,598,960 hands (in the reference's order), and every hold as the engine gives it hand by hand,
// into a new analysis or into one kept from the hands (and games, wide and narrow) before.
TEST(GameAnalyser, GivesEveryHandsLineAndEveryHoldAsTheReference)
{
    std::mt19937 random(1217);
    GameAnalysis kept;
    for (const char *id : Families) {
        const Game &game = *FindGame(id);
        const GameAnalyser analyser(game);
        const std::vector<std::uint8_t> &lines = ReferenceLines(game);
        std::size_t i = 0;
        THand hand;
        for (int a = 1; a <= 48; ++a)
            for (int b = a + 1; b <= 49; ++b)
                for (int c = b + 1; c <= 50; ++c)
                    for (int d = c + 1; d <= 51; ++d)
                        for (int e = d + 1; e <= 52; ++e, ++i) {
                            const int cards[5] = {a, b, c, d, e};
                            for (int p = 1; p <= 5; ++p)
                                hand[p] = static_cast<std::uint8_t>(cards[p - 1]);
                            if (analyser.LineOf(hand) != lines[i])
                                FAIL() << id << ' ' << Describe(hand) << ": " << analyser.LineOf(hand) << " for " << int{lines[i]};
                        }
        for (int n = 0; n < 20; ++n) {
            const THand dealt = RandomHand(random);
            const int bet = 1 + n % 5;
            const GameAnalysis prepared = analyser.Analyse(dealt, bet), direct = AnalyseHand(game, dealt, bet);
            analyser.Analyse(dealt, bet, kept);
            for (const GameAnalysis *analysis : {&prepared, static_cast<const GameAnalysis *>(&kept)}) {
                ASSERT_EQ(analysis->Bet, bet);
                ASSERT_EQ(analysis->BestCount, direct.BestCount);
                for (int k = 0; k < 32; ++k) {
                    const GameHold &hold = analysis->Ranked[k], &expected = direct.Ranked[k];
                    ASSERT_EQ(hold.Bits, expected.Bits) << id << ' ' << Describe(dealt);
                    ASSERT_EQ(hold.Draws, expected.Draws) << id << ' ' << Describe(dealt);
                    ASSERT_EQ(hold.TotalPay, expected.TotalPay) << id << ' ' << Describe(dealt);
                    ASSERT_EQ(hold.Counts, expected.Counts) << id << ' ' << Describe(dealt);
                }
            }
        }
    }
}

// The largest pays a table may have stay exact: every line paying the most it can, and lines
// paying the same (ties everywhere).
TEST(AnalyseGameHand, TheLargestPaysStayExact)
{
    std::mt19937 random(4000);
    for (const char *id : {"double-double-bonus-9-6", "deuces-wild-full-pay"}) {
        Game game = *FindGame(id);
        for (PayLine &line : game.Lines)
            line.Pay = line.PayFive = static_cast<std::int32_t>(MaxLineCoins / 5);
        ASSERT_EQ(CheckGame(game), "");
        for (const char *cards : {"Ah Kh Qh Jh Th", "2c 2d 2h 2s Ac", "3c 5d 8h Js Kc"})
            ExpectMatchesReference(game, HandOf(cards), 5);
        for (int n = 0; n < 4; ++n)
            ExpectMatchesReference(game, RandomHand(random), 4 + n % 2);
    }
}

// 9/6 Jacks or Better as a game is the table of the game itself: the same figures to the unit.
TEST(AnalyseGameHand, NineSixJacksEqualsTheTablesOwnAnalysis)
{
    const Game &game = *FindGame("jacks-or-better-9-6");
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        const THand hand = RandomHand(random);
        const int bet = 1 + n % 5;
        const HandAnalysis table = AnalyseHand(hand, bet);
        const GameAnalysis generic = AnalyseHand(game, hand, bet);
        ASSERT_EQ(generic.BestCount, table.BestCount) << Describe(hand);
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(generic.Ranked[i].Bits, table.Ranked[i].Bits) << Describe(hand) << i;
            ASSERT_EQ(generic.Ranked[i].TotalPay, table.Ranked[i].TotalPay) << Describe(hand) << i;
            ASSERT_EQ(ScaledValue(generic.Ranked[i]), ScaledValue(table.Ranked[i]));
            // Lines 1..9 are royal flush down to jacks or better; categories run the other way.
            for (int line = 1; line <= 9; ++line)
                ASSERT_EQ(generic.Ranked[i].Counts[line], table.Ranked[i].Counts[RoyalFlush + 1 - line]);
            ASSERT_EQ(generic.Ranked[i].Counts[0], table.Ranked[i].Counts[Nothing]);
        }
    }
    for (int bet : {1, 5}) {
        const StrategyReturn table = WholeTableReturn(Strategy::Optimal, bet);
        const GameFigures generic = WholeTableFigures(game, bet);
        EXPECT_EQ(generic.Return.Numerator, table.Return.Numerator) << bet;
        EXPECT_EQ(generic.Return.Denominator, table.Return.Denominator) << bet;
        for (int line = 1; line <= 9; ++line) {
            EXPECT_EQ(generic.LineFrequencies[line - 1].Numerator, table.Frequencies[RoyalFlush + 1 - line].Numerator);
            EXPECT_EQ(generic.LineFrequencies[line - 1].Denominator, table.Frequencies[RoyalFlush + 1 - line].Denominator);
        }
    }
}

// Suits carry no meaning of their own: any renaming of them changes no figure of any hold.
TEST(AnalyseGameHand, RenamingTheSuitsChangesNothing)
{
    std::mt19937 random(99);
    for (const char *id : Families) {
        const Game &game = *FindGame(id);
        for (int n = 0; n < 40; ++n) {
            int codes[52];
            std::iota(codes, codes + 52, 0);
            std::shuffle(codes, codes + 52, random);
            int suits[4] = {0, 1, 2, 3};
            std::shuffle(suits, suits + 4, random);
            THand hand, renamed;
            for (int p = 1; p <= 5; ++p) {
                hand[p] = static_cast<std::uint8_t>(codes[p - 1] + 1);
                renamed[p] = static_cast<std::uint8_t>(13 * suits[codes[p - 1] / 13] + codes[p - 1] % 13 + 1);
            }
            const GameAnalysis a = AnalyseHand(game, hand, 5), b = AnalyseHand(game, renamed, 5);
            for (unsigned bits = 0; bits < 32; ++bits) {
                ASSERT_EQ(a.ForBits(bits).TotalPay, b.ForBits(bits).TotalPay) << id << ' ' << Describe(hand);
                ASSERT_EQ(a.ForBits(bits).Counts, b.ForBits(bits).Counts) << id << ' ' << Describe(hand);
            }
            ASSERT_EQ(a.BestCount, b.BestCount);
        }
    }
}

// Every deal falls in exactly one suit class, with the class's weight: the deals of all 2,598,960
// named by their four rank sets in the classes' own order (largest first, then descending).
TEST(SuitClasses, CoverEveryDealOnceWithItsWeight)
{
    auto key = [](const int (&cards)[5]) {
        std::array<unsigned, 4> sets{};
        for (int card : cards)
            sets[card / 13] |= 1u << (card % 13);
        std::sort(sets.begin(), sets.end(), [](unsigned x, unsigned y) {
            return std::popcount(x) != std::popcount(y) ? std::popcount(x) > std::popcount(y) : x > y;
        });
        return std::uint64_t{sets[0]} | std::uint64_t{sets[1]} << 13 | std::uint64_t{sets[2]} << 26
            | std::uint64_t{sets[3]} << 39;
    };
    std::map<std::uint64_t, int> deals;
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 49; ++b)
            for (int c = b + 1; c < 50; ++c)
                for (int d = c + 1; d < 51; ++d)
                    for (int e = d + 1; e < 52; ++e)
                        ++deals[key({a, b, c, d, e})];
    const std::vector<SuitClass> &classes = SuitClasses();
    ASSERT_EQ(classes.size(), 134459u);
    ASSERT_EQ(deals.size(), 134459u);
    for (const SuitClass &c : classes) {
        int cards[5];
        for (int i = 0; i < 5; ++i)
            cards[i] = c.Hand.Card[i] - 1;
        ASSERT_EQ(deals[key(cards)], c.Weight) << Describe(c.Hand);
    }
}

// Five new cards every time: the final hands are the deals themselves, so the line frequencies
// are those of all 2,598,960 hands as the reference sees them.
TEST(GameFigures, DrawingFiveNewCardsGivesTheDealtFrequencies)
{
    for (const char *id : Families) {
        const Game &game = *FindGame(id);
        std::vector<std::int64_t> dealt(game.Lines.size() + 1);
        for (std::uint8_t line : ReferenceLines(game))
            ++dealt[line];
        const GameFigures none = WholeTableFigures(game, 5, Strategy::None);
        for (std::size_t i = 0; i < game.Lines.size(); ++i) {
            const Fraction &f = none.LineFrequencies[i];
            EXPECT_EQ(static_cast<__int128>(f.Numerator) * 2598960, static_cast<__int128>(dealt[i + 1]) * f.Denominator)
                << id << ' ' << game.Lines[i].Id;
        }
    }
}

// Published returns with optimal play at five coins. Sources: the figures collected for this
// project (Wizard of Odds return tables for Jacks or Better, Bonus Poker, Double Bonus, Double
// Double Bonus and Deuces Wild; 9/6 Jacks or Better variance about 19.51, 9/6 Double Double
// Bonus about 41.99).
TEST(GameFigures, ReturnsMatchThePublishedFigures)
{
    const std::pair<const char *, double> published[] = {{"jacks-or-better-9-6", 99.5439},
        {"jacks-or-better-9-5", 98.4498}, {"jacks-or-better-8-6", 98.3927}, {"jacks-or-better-8-5", 97.2984},
        {"jacks-or-better-6-5", 94.9961}, {"bonus-poker-8-5", 99.1660}, {"bonus-poker-6-5", 96.8687},
        {"double-bonus-10-7", 100.1725}, {"double-bonus-9-6", 97.8062}, {"double-double-bonus-9-6", 98.9808},
        {"double-double-bonus-9-5", 97.8729}, {"deuces-wild-full-pay", 100.7620}};
    for (const auto &[id, percent] : published) {
        const GameFigures figures = WholeTableFigures(*FindGame(id), 5);
        EXPECT_NEAR(100 * figures.Return.Value(), percent, 0.00005) << id;
    }
    EXPECT_NEAR(WholeTableFigures(*FindGame("jacks-or-better-9-6"), 5).Variance, 19.51, 0.01);
    EXPECT_NEAR(WholeTableFigures(*FindGame("double-double-bonus-9-6"), 5).Variance, 41.99, 0.01);
}

// The exact final-hand counts of "Not So Ugly Ducks" (16/10/4/4/3) over all 19,933,230,517,200
// equally likely deal-and-draw outcomes: Wizard of Odds, Deuces Wild return tables.
TEST(GameFigures, NotSoUglyDucksCountsMatchThePublishedTable)
{
    const Game &game = *FindGame("deuces-wild-not-so-ugly-ducks");
    const std::int64_t counts[] = {458696304, 3721737204, 38006962464, 61961233656, 102392435976,
        1216681289508, 520566943104, 413870908056, 1142885476800, 5325911611716};
    const GameFigures figures = WholeTableFigures(game, 5);
    ASSERT_EQ(figures.LineFrequencies.size(), std::size(counts));
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        const Fraction &f = figures.LineFrequencies[i];
        EXPECT_EQ(static_cast<__int128>(f.Numerator) * 19933230517200, static_cast<__int128>(counts[i]) * f.Denominator)
            << game.Lines[i].Id;
    }
}

}  // namespace

namespace {

// A family file around one game's pays and one line's extra keys.
std::string FamilyWith(const std::string &pays, const std::string &line = "")
{
    return R"({"family": "Test", "deck": "standard", "lines": [
        {"id": "royal_flush", "name": "Royal Flush", "hand": "royal_flush"},
        {"id": "four_aces", "name": "Four Aces", "hand": "four_of_a_kind", "ranks": "A")" + line + R"(},
        {"id": "jacks_or_better", "name": "Jacks or Better", "hand": "pair", "min_rank": "J"}],
        "games": [{"id": "test", "name": "Test", "pays": {)" + pays + "}}]}";
}

TEST(GameData, PresetsCoverFiveFamiliesAndPayTheRoyal4000)
{
    std::set<std::string> families, ids;
    for (const Game &game : PresetGames()) {
        EXPECT_EQ(CheckGame(game), "") << game.Id;
        families.insert(game.Family);
        EXPECT_TRUE(ids.insert(game.Id).second) << game.Id;
        EXPECT_EQ(game.Coins(game.LineIndex("royal_flush"), 5), 4000) << game.Id;
        EXPECT_EQ(FindGame(game.Id), &game);
    }
    EXPECT_GE(ids.size(), 20u);
    EXPECT_EQ(families, (std::set<std::string>{"Jacks or Better", "Bonus Poker", "Double Bonus",
                            "Double Double Bonus", "Deuces Wild"}));
    EXPECT_EQ(FindGame("jacks-or-better-9-7"), nullptr);
}

TEST(GameData, ReadsAFamilyWithConditionsPaysAndAProgressiveRoyal)
{
    std::vector<Game> games;
    std::string error;
    std::string text = FamilyWith(R"("royal_flush": [250, 800], "four_aces": 80, "jacks_or_better": 1)", R"(, "kicker": "2-4")");
    text.insert(text.rfind("}]}"), R"(, "progressive_royal": 5123)");
    ASSERT_TRUE(ParseGames(text, games, error)) << error;
    ASSERT_EQ(games.size(), 1u);
    const Game &game = games[0];
    EXPECT_EQ(game.Lines[1].Condition.QuadRanks, 1u << 12);
    EXPECT_EQ(game.Lines[1].Condition.KickerRanks, 0b111u);  // twos, threes, fours
    EXPECT_EQ(game.Lines[2].Condition.MinPairRank, 9);
    EXPECT_EQ(game.Coins(0, 4), 1000);
    EXPECT_EQ(game.Coins(0, 5), 5123);
    EXPECT_EQ(game.Coins(1, 5), 400);
    // The progressive replaces the royal's 4000 coins in the hand's value.
    const GameAnalysis royal = AnalyseHand(game, HandOf("Th Jh Qh Kh Ah"), 5);
    EXPECT_EQ(royal.Ranked[0].Bits, 31u);
    EXPECT_EQ(royal.Ranked[0].TotalPay, 5123);
}

TEST(GameData, RefusesEveryBadTableWithOneLineNamingTheFault)
{
    const std::pair<std::string, const char *> cases[] = {
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80)"), "game test: no pay for line \"jacks_or_better\""},
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80, "four_aces": 90, "jacks_or_better": 1)"),
            "\"four_aces\" is given twice"},
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80, "flush": 6, "jacks_or_better": 1)"),
            "game test: unknown line \"flush\""},
        {FamilyWith(R"("royal_flush": 800, "four_aces": -80, "jacks_or_better": 1)"),
            "game test, line four_aces: the pay -80 is negative"},
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80.5, "jacks_or_better": 1)"),
            "game test, line four_aces: the pay 80.5 is not a whole number"},
        {FamilyWith(R"("royal_flush": 800, "four_aces": "80", "jacks_or_better": 1)"),
            "game test, line four_aces: the pay must be a number"},
        {FamilyWith(R"("royal_flush": [250, 800, 1], "four_aces": 80, "jacks_or_better": 1)"),
            "game test, line royal_flush: give one pay, or two: at 1-4 coins and at 5 coins"},
        {FamilyWith(R"("royal_flush": 800000, "four_aces": 80, "jacks_or_better": 1)"),
            "game test, line royal_flush: the pay 800000 is too large (at most 80000)"},
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80, "jacks_or_better": 1)", R"(, "kicker": "2-Z")"),
            "Test line four_aces: \"Z\" is not a rank (2-9, T, J, Q, K, A)"},
        {FamilyWith(R"("royal_flush": 800, "four_aces": 80, "jacks_or_better": 1)", R"(, "min_rank": "J")"),
            "Test line four_aces: \"min_rank\" does not apply here or has a wrong value"},
        {R"({"family": "Test", "deck": "standard", "lines": [{"id": "x", "name": "X", "hand": "four_deuces"}], "games": []})",
            "Test line x: \"four_deuces\" needs deuces wild"},
        {R"({"family": "Test", "deck": "one-eyed jacks", "lines": [], "games": []})",
            "Test: the deck must be \"standard\" or \"deuces wild\""},
        {R"({"family": "Test", "deck": "standard", "lines": [{"id": "x", "name": "X", "hand": "pair"},
            {"id": "x", "name": "Y", "hand": "flush"}], "games": []})", "Test: line \"x\" is listed twice"},
        {R"({"family": "Test", )", "not valid JSON: "},
    };
    for (const auto &[text, message] : cases) {
        std::vector<Game> games;
        std::string error;
        EXPECT_FALSE(ParseGames(text, games, error)) << message;
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(games.empty());
    }
}

}  // namespace
