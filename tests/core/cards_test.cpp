#include <gtest/gtest.h>

#include <random>
#include <set>

#include "recording_display.h"

namespace {

struct EvaluationCase {
    const char *hand;
    HandCategory category;
    const char *mask;
};

class EvaluateHandTest : public GameTest, public ::testing::WithParamInterface<EvaluationCase> {};

TEST_P(EvaluateHandTest, ClassifiesAndMarks)
{
    const EvaluationCase &c = GetParam();
    SetHand(c.hand);
    const Evaluation result = EvaluateHand();
    EXPECT_EQ(result.Category, c.category) << c.hand;
    EXPECT_EQ(MaskText(result.Mask), c.mask) << c.hand;
}

INSTANTIATE_TEST_SUITE_P(Hands, EvaluateHandTest,
    ::testing::Values(EvaluationCase{"Ts Js Qs Ks As", RoyalFlush, "11111"},
        EvaluationCase{"Ah Kh Qh Jh Th", RoyalFlush, "11111"},
        EvaluationCase{"Th Jd Qs Kc Ah", Straight, "11111"},       // ten to ace, mixed suits
        EvaluationCase{"As 2s 3s 4s 5s", StraightFlush, "11111"},  // the ace plays low, not royal
        EvaluationCase{"9s Ts Js Qs Ks", StraightFlush, "11111"},
        EvaluationCase{"As 2d 3h 4c 5s", Straight, "11111"},
        EvaluationCase{"Qs Kd Ah 2c 3s", Nothing, "00000"},  // no wrap-around
        EvaluationCase{"4c 4d 4h 4s Ac", FourOfAKind, "11110"},
        EvaluationCase{"Ac 9d 9h 9s 9c", FourOfAKind, "01111"},
        EvaluationCase{"Kd Ks Kh 2c 2d", FullHouse, "11111"},  // with a low pair
        EvaluationCase{"6h 6c 6d Kh Ks", FullHouse, "11111"},
        EvaluationCase{"2h 5h 9h Jh Kh", Flush, "11111"},
        EvaluationCase{"7s 7h 2c 7d Kd", ThreeOfAKind, "11010"},
        EvaluationCase{"3s 3h Jd Jc 7s", TwoPairs, "11110"},  // a low and a high pair
        EvaluationCase{"3s 9h 3d 7c 9s", TwoPairs, "11101"},  // two low pairs
        EvaluationCase{"2d Jh 5c 7s Js", JacksOrBetter, "01001"},
        EvaluationCase{"Ad 4s 9c Ah 6d", JacksOrBetter, "10010"},
        EvaluationCase{"Td Tc 3h 7s 9d", Nothing, "00000"},  // tens are a low pair
        EvaluationCase{"2c 5d 7h 9s 3h", Nothing, "00000"}),
    [](const auto &info) { return CaseName(info.param.hand); });

TEST_F(GameTest, LoadCardImagesFillsTheTableAndAsksForEveryPictureByName)
{
    display.pictureNames.clear();
    LoadCardImages();
    ASSERT_EQ(display.pictureNames.size(), 53u);
    EXPECT_EQ(display.pictureNames[0], "1_01");
    EXPECT_EQ(display.pictureNames[12], "1_13");
    EXPECT_EQ(display.pictureNames[13], "2_01");
    EXPECT_EQ(display.pictureNames[51], "4_13");
    EXPECT_EQ(display.pictureNames[52], "hold");
    const struct {
        CardCode code;
        int suit, rank;
    } cards[] = {{1, 1, 1}, {13, 1, 13}, {14, 2, 1}, {52, 4, 13}};
    for (const auto &c : cards) {
        EXPECT_EQ(CardTable[c.code].Suit, c.suit) << c.code;
        EXPECT_EQ(CardTable[c.code].Rank, c.rank) << c.code;
        EXPECT_NE(CardTable[c.code].Face, nullptr);
    }
    EXPECT_EQ(CardResourceName(4, 9), "4_09");   // ten of clubs
    EXPECT_EQ(CardResourceName(3, 10), "3_10");  // jack of spades
    EXPECT_EQ(CardResourceName(3, 12), "3_12");  // king of spades
}

TEST(Deck, DealsEveryCardOnceThenRunsDry)
{
    SeedRandom(7);
    ResetDeck();
    std::set<CardCode> seen;
    for (int remaining = 52; remaining > 0; --remaining) {
        ASSERT_EQ(DeckRemaining, remaining);
        const CardCode code = DrawCard();
        ASSERT_GE(code, 1);
        ASSERT_LE(code, 52);
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(DeckRemaining, 0);
    EXPECT_EQ(DrawCard(), 0);  // an empty deck gives no card and stays consistent
    EXPECT_EQ(DeckRemaining, 0);
}

TEST(Deck, RandomValueCountsTheCardsStillInTheDeck)
{
    ResetDeck();
    Deck = std::uint64_t{1} << 1 | std::uint64_t{1} << 2 | std::uint64_t{1} << 52;
    DeckRemaining = 49;
    EXPECT_EQ(TakeCard(0), 3);                   // lowest card left
    EXPECT_EQ(TakeCard(DeckRemaining - 1), 51);  // highest card left
    EXPECT_EQ(DeckRemaining, 47);
    EXPECT_EQ(TakeCard(1), 5);  // 3 is gone: 4 is first, 5 second

    ResetDeck();
    StackDeck("5h");  // code 17
    ASSERT_EQ(DeckRemaining, 1);
    SeedRandom(99);
    EXPECT_EQ(DrawCard(), 17);  // the last card whatever the generator says
}

TEST(Deck, TakesTheCardTheWalkOverTheCodesFinds)
{
    // The rule written out: walk the codes upward counting the cards still in the deck.
    const auto walk = [](std::uint64_t dealt, int r) {
        for (CardCode code = 1; code <= 52; ++code)
            if (!(dealt >> code & 1u) && r-- == 0)
                return code;
        return 0;
    };
    std::mt19937_64 pick(3);
    for (int round = 0; round < 2000; ++round) {
        std::uint64_t dealt = pick() & pick();  // about a quarter of the cards dealt
        if (round % 4 == 0)
            dealt |= pick() | pick();  // most of them dealt
        int left = 0;
        for (CardCode code = 1; code <= 52; ++code)
            left += !(dealt >> code & 1u);
        for (int r = 0; r < left; ++r) {
            Deck = dealt;
            DeckRemaining = left;
            const CardCode code = TakeCard(r);
            ASSERT_EQ(code, walk(dealt, r)) << std::hex << dealt << std::dec << " r=" << r;
            ASSERT_EQ(Deck, dealt | std::uint64_t{1} << code);
            ASSERT_EQ(DeckRemaining, left - 1);
        }
    }
}

TEST(Deck, TakesNothingWhenTheFlagsHoldFewerCardsThanTheCount)
{
    const struct {
        const char *name;
        std::uint64_t dealt;
        int remaining, r;
        CardCode code;
    } cases[] = {
        {"every flag set, five counted", ~std::uint64_t{0}, 5, 0, 0},
        {"every flag set, five counted, last", ~std::uint64_t{0}, 5, 4, 0},
        {"three left, ten counted, the third", ~(std::uint64_t{7} << 20), 10, 2, 22},
        {"three left, ten counted, the fourth", ~(std::uint64_t{7} << 20), 10, 3, 0},
        {"three left, ten counted, the tenth", ~(std::uint64_t{7} << 20), 10, 9, 0},
    };
    for (const auto &c : cases) {
        Deck = c.dealt;
        DeckRemaining = c.remaining;
        EXPECT_EQ(TakeCard(c.r), c.code) << c.name;
        EXPECT_EQ(DeckRemaining, c.code ? c.remaining - 1 : c.remaining) << c.name;
    }
    Deck = ~std::uint64_t{0};
    DeckRemaining = 52;
    SeedRandom(5);
    EXPECT_EQ(DrawCard(), 0);
    EXPECT_EQ(DeckRemaining, 52);
}

// Deals repeat for a seed: these are the cards that seed 2026 has always dealt.
TEST(Deck, TheSameSeedDealsTheSameCards)
{
    const CardCode expected[52] = {30, 15, 43, 47, 41, 40, 44, 42, 45, 11, 51, 16, 39, 33, 22, 34, 8, 7, 35,
        19, 3, 13, 31, 10, 49, 5, 48, 21, 37, 12, 28, 25, 17, 6, 14, 2, 29, 1, 26, 32, 20, 38, 27, 50, 46, 9,
        23, 4, 52, 24, 36, 18};
    SeedRandom(2026);
    ResetDeck();
    for (int i = 0; i < 52; ++i)
        ASSERT_EQ(DrawCard(), expected[i]) << "card " << i + 1;
    ResetDeck();
    const CardCode nextDeal[5] = {47, 43, 48, 36, 14};
    for (const CardCode code : nextDeal)
        EXPECT_EQ(DrawCard(), code);
}

TEST(Random, StaysInRangeAndReachesEveryValue)
{
    SeedRandom(1);
    for (std::uint32_t n : {1u, 2u, 3u, 47u, 52u}) {
        std::vector<int> hits(n);
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t r = RandomBelow(n);
            ASSERT_LT(r, n);
            ++hits[r];
        }
        for (std::uint32_t v = 0; v < n; ++v)
            EXPECT_GT(hits[v], 0) << "n=" << n << " value " << v;
    }
}

TEST_F(GameTest, PayTableGridReadsBestHandFirst)
{
    const char *expected[9][6] = {
        {"Royal Flush", "250", "500", "750", "1000", "4000"},
        {"Straight Flush", "50", "100", "150", "200", "250"},
        {"Four of a Kind", "25", "50", "75", "100", "125"},
        {"Full House", "9", "18", "27", "36", "45"},
        {"Flush", "6", "12", "18", "24", "30"},
        {"Straight", "4", "8", "12", "16", "20"},
        {"Three of a kind", "3", "6", "9", "12", "15"},
        {"Two Pairs", "2", "4", "6", "8", "10"},
        {"Jacks or Better", "1", "2", "3", "4", "5"},
    };
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(display.cells[col][row], expected[row][col]) << row << "," << col;
    EXPECT_EQ(PayTable[Nothing].Name, "Nothing");
}

TEST_F(GameTest, MessageLineNamesTheHandAndThePayout)
{
    const struct {
        HandCategory category;
        int bet;
        const char *text;
    } cases[] = {
        {RoyalFlush, 5, "Royal Flush : You win 250 X 16 = 4000"},
        {RoyalFlush, 4, "Royal Flush : You win 250 X 4 = 1000"},
        {FullHouse, 5, "Full House : You win 9 X 5 = 45"},
        {Nothing, 1, "Nothing : You win 0 X 1 = 0"},
        {ThreeOfAKind, 3, "Three of a kind : You win 3 X 3 = 9"},
    };
    for (const auto &c : cases) {
        GameState.Bet = c.bet;
        ShowWinText(c.category);
        EXPECT_EQ(display.message, c.text);
    }
    ShowMadeHand(JacksOrBetter);
    EXPECT_EQ(display.message, "Jacks or Better");
}

// The sentence comes from the row alone: no display and no game state.
TEST(WinText, IsTheRowsNamePayoutFactorAndTotal)
{
    const struct {
        const char *name;
        std::int32_t payout;
        HandCategory category;
        int bet;
        const char *text;
    } cases[] = {
        {"Royal Flush", 250, RoyalFlush, 5, "Royal Flush : You win 250 X 16 = 4000"},
        {"Royal Flush", 250, RoyalFlush, 4, "Royal Flush : You win 250 X 4 = 1000"},
        {"Straight Flush", 50, StraightFlush, 5, "Straight Flush : You win 50 X 5 = 250"},
        {"Nothing", 0, Nothing, 1, "Nothing : You win 0 X 1 = 0"},
    };
    for (const auto &c : cases) {
        const win row{c.name, c.payout};
        EXPECT_EQ(WinText(row, c.category, c.bet).View(), c.text);
    }
    const win longName{std::string(120, 'x'), 9};
    EXPECT_EQ(WinText(longName, FullHouse, 5).View(), std::string(96, 'x'));  // cut at the line's end
}

TEST(CardStrings, NameExactlyTheCardsGiven)
{
    EXPECT_EQ(CardText(ParseCard("Th")), "Th");
    EXPECT_EQ(ParseCard("2d"), 1);
    EXPECT_EQ(ParseCard("Ac"), 52);
    SetHand("Th Jh Qh Kh Ah");
    const THand royal = Hand;
    for (const char *bad : {"Th Jh Qh", "", "Th Jh Qh Kh Ah 2c", "Th Jh Qh Kh Ahh", "Th Jh Qh Kh 1h"}) {
        EXPECT_THROW(SetHand(bad), std::invalid_argument) << '"' << bad << '"';
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(Hand[p], royal[p]) << '"' << bad << '"';
    }
}

}  // namespace
