#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "all_hands.h"
#include "analysis.h"
#include "analysis_tally.h"
#include "recording_display.h"

namespace {

// The 9/6 pay table in coins for a bet of 1..5, written out: the reference owes nothing to
// the code under test.
std::int64_t PaidCoins(HandCategory category, int bet)
{
    constexpr std::int64_t perCoin[10] = {0, 1, 2, 3, 4, 6, 9, 25, 50, 250};
    return category == RoyalFlush && bet == 5 ? 4000 : perCoin[category] * bet;
}

// The categories of all 2,598,960 five-card hands, in the order of the loops below.
const std::vector<std::uint8_t> &AllCategories()
{
    static const std::vector<std::uint8_t> categories = [] {
        std::vector<std::uint8_t> out;
        out.reserve(AllDeals);
        THand hand;
        ForEachHand([&](int a, int b, int c, int d, int e) {
            hand[1] = a, hand[2] = b, hand[3] = c, hand[4] = d, hand[5] = e;
            out.push_back(static_cast<std::uint8_t>(EvaluateHand(hand).Category));
        });
        return out;
    }();
    return categories;
}

// Every final hand is reached by exactly one hold: the dealt cards it contains. One pass over
// all five-card hands therefore tallies every draw of all 32 holds.
std::array<HoldValue, 32> ReferenceHolds(const THand &dealt, int bet)
{
    unsigned positionOf[53] = {};
    for (int p = 1; p <= 5; ++p)
        positionOf[dealt[p]] = 1u << (p - 1);
    std::array<HoldValue, 32> holds{};
    const std::uint8_t *category = AllCategories().data();
    ForEachHand([&](int a, int b, int c, int d, int e) {
        ++holds[positionOf[a] | positionOf[b] | positionOf[c] | positionOf[d] | positionOf[e]].Counts[*category++];
    });
    for (unsigned bits = 0; bits < 32; ++bits) {
        HoldValue &hold = holds[bits];
        hold.Bits = bits;
        for (HandCategory k = Nothing; k <= RoyalFlush; ++k) {
            hold.Draws += hold.Counts[k];
            hold.TotalPay += hold.Counts[k] * PaidCoins(k, bet);
        }
    }
    return holds;
}

// The engine against the reference: every hold's figures, the ranking (best first, equal values
// in ascending bits) and the number of best holds.
void ExpectMatchesReference(const THand &hand, int bet)
{
    const std::array<HoldValue, 32> expected = ReferenceHolds(hand, bet);
    const HandAnalysis analysis = AnalyseHand(hand, bet);
    ASSERT_EQ(analysis.Bet, bet);
    for (unsigned bits = 0; bits < 32; ++bits) {
        const HoldValue &got = analysis.ForBits(bits);
        ASSERT_EQ(got.Bits, bits);
        ASSERT_EQ(got.Draws, expected[bits].Draws) << Describe(hand) << bits;
        ASSERT_EQ(got.TotalPay, expected[bits].TotalPay) << Describe(hand) << bits;
        ASSERT_EQ(got.Counts, expected[bits].Counts) << Describe(hand) << bits;
    }
    std::vector<unsigned> order(32);
    for (unsigned bits = 0; bits < 32; ++bits)
        order[bits] = bits;
    // a before b when a's pay per draw is larger: TotalPay_a * Draws_b > TotalPay_b * Draws_a.
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        return expected[a].TotalPay * expected[b].Draws > expected[b].TotalPay * expected[a].Draws;
    });
    int best = 0;
    while (best < 32
        && expected[order[best]].TotalPay * expected[order[0]].Draws
            == expected[order[0]].TotalPay * expected[order[best]].Draws)
        ++best;
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(analysis.Ranked[i].Bits, order[i]) << Describe(hand) << i;
    ASSERT_EQ(analysis.BestCount, best) << Describe(hand);
    for (unsigned bits = 0; bits < 32; ++bits)
        ASSERT_EQ(analysis.IsBest(bits),
            std::find(order.begin(), order.begin() + best, bits) != order.begin() + best);
}

TEST(AnalyseHand, EqualsEveryDrawEvaluatedOnRandomHands)
{
    std::mt19937 random(20261217);
    for (int n = 0; n < 300; ++n)
        ExpectMatchesReference(RandomHand(random), 1 + n % 5);
}

TEST(AnalyseHand, EqualsEveryDrawEvaluatedOnHandPickedHands)
{
    for (const char *cards : {"Th Jh Qh Kh Ah", "4c 4d 4h 4s Ac", "Ac Ad 2c 2d 7h", "Ts Js Qs Ks 3s",
             "2c 5d 7h 9s 3h", "Kd Ks Kh 2c 2d", "As 2s 3s 4s 9h", "Jh Jd Js Qc Qh"})
        for (int bet : {1, 5})
            ExpectMatchesReference(HandOf(cards), bet);
}

// The sort of the 32 holds, with wide vectors where the processor has them and with narrow ones,
// against std::sort: keys spread over the whole range, keys that share all their value bits
// (ties), and keys too close for the digest to tell apart.
TEST(SortThirtyTwo, SortsAsStdSort)
{
    std::mt19937_64 random(17);
    for (int n = 0; n < 3000; ++n) {
        const int shift = n % 2 ? 14 : 0;
        const std::uint64_t spread = n % 3 == 0 ? std::uint64_t{1} << (shift + 21) : n % 3 == 1 ? 4 : 1u << shift;
        std::array<std::uint64_t, 32> keys;
        for (unsigned bits = 0; bits < 32; ++bits)
            keys[bits] = random() % spread << 5 | bits;
        std::array<std::uint64_t, 32> expected = keys, wide = keys, narrow = keys;
        std::sort(expected.begin(), expected.end());
        analysis_detail::SortThirtyTwo(wide, shift);
        analysis_detail::SortThirtyTwoNarrow(narrow, shift);
        ASSERT_EQ(wide, expected) << n;
        ASSERT_EQ(narrow, expected) << n;
    }
}

TEST(AnalyseHand, TiesAreExactAndAllBest)
{
    // Holding four of a kind with or without its kicker pays the same.
    const HandAnalysis four = AnalyseHand(HandOf("4c 4d 4h 4s Ac"), 5);
    EXPECT_EQ(four.BestCount, 2);
    EXPECT_EQ(four.Ranked[0].Bits, 0b01111u);
    EXPECT_EQ(four.Ranked[1].Bits, 0b11111u);
    EXPECT_EQ(four.Ranked[0].TotalPay, 47 * 125);
    EXPECT_EQ(four.LossPerCoin(0b11111), 0.0);

    // Swapping clubs and diamonds maps one hold onto the other.
    const HandAnalysis pairs = AnalyseHand(HandOf("Ac Ad 2c 2d 7h"), 1);
    EXPECT_EQ(CompareValue(pairs.ForBits(0b00101), pairs.ForBits(0b01010)), 0);
    EXPECT_EQ(CompareValue(pairs.ForBits(0b01001), pairs.ForBits(0b00110)), 0);
    EXPECT_EQ(pairs.LossPerCoin(0b00101), pairs.LossPerCoin(0b01010));

    const HandAnalysis royal = AnalyseHand(HandOf("Th Jh Qh Kh Ah"), 5);
    EXPECT_EQ(royal.BestCount, 1);
    EXPECT_EQ(royal.Ranked[0].Bits, 31u);
    EXPECT_EQ(royal.Ranked[0].ValuePerCoin(5), 800.0);
    EXPECT_EQ(royal.ForBits(0b01111).Counts[RoyalFlush], 0);     // the ace of hearts is out of play
    EXPECT_EQ(royal.ForBits(0b01111).Counts[StraightFlush], 1);  // nine of hearts
    EXPECT_EQ(royal.ForBits(0b01111).Counts[Flush], 7);
    EXPECT_EQ(royal.ForBits(0b01111).Counts[Straight], 3 + 3);
    EXPECT_EQ(royal.ForBits(0b01111).Counts[JacksOrBetter], 9);  // the other aces make straights
    const HoldValue discardAll = ReferenceHolds(HandOf("Th Jh Qh Kh Ah"), 5)[0];
    EXPECT_DOUBLE_EQ(royal.LossPerCoin(0), 800.0 - double(discardAll.TotalPay) / discardAll.Draws / 5);
}

TEST(AnalyseHand, CompareValueIsExact)
{
    // Draws of a four-card hold and of a two-card hold: 1/47 = 23/1081; one coin more over 1,081
    // draws is worth more; a value one coin short of the largest is below it.
    HoldValue a, b;
    a.Draws = 47, a.TotalPay = 1;
    b.Draws = 1081, b.TotalPay = 23;
    EXPECT_EQ(CompareValue(a, b), 0);
    b.TotalPay = 24;
    EXPECT_LT(CompareValue(a, b), 0);
    EXPECT_GT(CompareValue(b, a), 0);
    a.Draws = 1533939, a.TotalPay = 4000 * a.Draws - 1;  // just under every draw a royal flush
    b.Draws = 1, b.TotalPay = 4000;
    EXPECT_LT(CompareValue(a, b), 0);
}

TEST(AnalyseHand, PayPerCoinFollowsThePayTable)
{
    const std::array<std::int32_t, 10> one{0, 1, 2, 3, 4, 6, 9, 25, 50, 250};
    const std::array<std::int32_t, 10> five{0, 1, 2, 3, 4, 6, 9, 25, 50, 800};
    for (int bet = 1; bet <= 4; ++bet)
        EXPECT_EQ(PayPerCoin(bet), one) << bet;
    EXPECT_EQ(PayPerCoin(5), five);
}

}  // namespace

namespace {

double Percent(const Fraction &fraction)
{
    return 100.0 * fraction.Value();
}

TEST(WholeTable, OptimalPlayReturnsThePublishedFigure)
{
    const StrategyReturn optimal = WholeTableReturn(Strategy::Optimal, 5);
    EXPECT_EQ(optimal.Kind, Strategy::Optimal);
    EXPECT_EQ(optimal.Bet, 5);
    EXPECT_NEAR(Percent(optimal.Return), 99.5439, 0.00005);
    double total = 0;
    for (const Fraction &frequency : optimal.Frequencies)
        total += frequency.Value();
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_EQ(optimal.CaseDeals, (std::array<std::int64_t, 21>{}));
}

// Five new cards every time make every final hand equally likely: the dealt-hand frequencies,
// exactly.
TEST(WholeTable, DrawingFiveNewCardsGivesTheDealtHandFrequencies)
{
    const StrategyReturn five = WholeTableReturn(Strategy::None, 5);
    EXPECT_NEAR(Percent(five.Return), 33.6867, 0.00005);
    for (HandCategory k = Nothing; k <= RoyalFlush; ++k) {
        const Fraction &f = five.Frequencies[k];
        EXPECT_EQ(
            static_cast<__int128>(f.Numerator) * AllDeals, static_cast<__int128>(TextbookCounts[k]) * f.Denominator)
            << k;
    }
    EXPECT_NEAR(Percent(WholeTableReturn(Strategy::None, 1).Return), 33.6021, 0.00005);
}

TEST(WholeTable, BasicStrategyLossesAddUpToTheGapToOptimal)
{
    const StrategyReturn basic = WholeTableReturn(Strategy::Basic, 5);
    const StrategyReturn optimal = WholeTableReturn(Strategy::Optimal, 5);
    // Every figure over one common denominator.
    std::int64_t common = std::lcm(basic.Return.Denominator, optimal.Return.Denominator);
    for (const Fraction &loss : basic.CaseLoss)
        common = std::lcm(common, loss.Denominator);
    auto over = [common](const Fraction &f) {
        return static_cast<__int128>(f.Numerator) * (common / f.Denominator);
    };
    std::int64_t deals = 0;
    __int128 losses = 0;
    for (int c = 0; c < 21; ++c) {
        deals += basic.CaseDeals[c];
        EXPECT_GE(basic.CaseLoss[c].Numerator, 0) << c;
        losses += over(basic.CaseLoss[c]);
    }
    EXPECT_EQ(deals, AllDeals);
    EXPECT_TRUE(over(optimal.Return) - over(basic.Return) == losses);
    // The made hands the adviser keeps as dealt: as many deals as the textbook counts.
    EXPECT_EQ(basic.CaseDeals[RoyalFlush], TextbookCounts[RoyalFlush]);
    EXPECT_EQ(basic.CaseDeals[StraightFlush], TextbookCounts[StraightFlush]);
    EXPECT_EQ(basic.CaseDeals[FourOfAKind], TextbookCounts[FourOfAKind]);
    EXPECT_EQ(basic.CaseDeals[FullHouse], TextbookCounts[FullHouse]);
    EXPECT_EQ(basic.CaseDeals[TwoPairs], TextbookCounts[TwoPairs]);
    EXPECT_LT(Percent(basic.Return), Percent(optimal.Return));
}

}  // namespace
