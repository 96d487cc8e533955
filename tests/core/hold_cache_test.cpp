// The holds remembered by suit class against the rule asked afresh for every hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <random>

#include "chart.h"
#include "chart_eval.h"
#include "games.h"
#include "hold_cache.h"

namespace {

THand RandomHand(std::mt19937 &random)
{
    std::array<int, 52> codes;
    std::iota(codes.begin(), codes.end(), 1);
    std::shuffle(codes.begin(), codes.end(), random);
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = static_cast<std::uint8_t>(codes[p - 1]);
    return hand;
}

// The same deal with its suits changed and its cards in another order.
THand Disguised(const THand &hand, std::mt19937 &random)
{
    std::array<int, 4> suits{0, 1, 2, 3};
    std::shuffle(suits.begin(), suits.end(), random);
    std::array<int, 5> order{1, 2, 3, 4, 5};
    std::shuffle(order.begin(), order.end(), random);
    THand disguised;
    for (int p = 1; p <= 5; ++p) {
        const int code = hand[order[p - 1]] - 1;
        disguised[p] = static_cast<std::uint8_t>(13 * suits[code / 13] + code % 13 + 1);
    }
    return disguised;
}

struct Asked {
    int Hands = 0, Ties = 0;
};

// For random deals and a disguise of each (a deal of the same class, which the cache answers
// from what the first taught it): the cache's hold is the rule's own for the hand as dealt.
Asked CompareWithRule(const std::function<unsigned(const THand &, bool &)> &rule, int deals, unsigned seed)
{
    Asked asked;
    HoldCache cache([&](const THand &hand, bool &forClass) {
        ++asked.Hands;
        return rule(hand, forClass);
    });
    std::mt19937 random(seed);
    for (int i = 0; i < deals; ++i) {
        const THand hand = RandomHand(random);
        for (const THand &deal : {hand, Disguised(hand, random), hand}) {
            bool forClass = false;
            const unsigned expected = rule(deal, forClass);
            asked.Ties += !forClass;
            const unsigned got = cache.Hold(deal);
            if (got != expected) {
                ADD_FAILURE() << "deal " << i << ": " << got << " held, not " << expected;
                return asked;
            }
        }
    }
    return asked;
}

TEST(HoldCache, OptimalHoldsEqualTheAnalysisOfEveryHand)
{
    for (const char *id : {"jacks-or-better-9-6", "double-double-bonus-9-6", "deuces-wild-full-pay"}) {
        SCOPED_TRACE(id);
        const Game &game = *FindGame(id);
        const Asked asked = CompareWithRule(
            [&](const THand &hand, bool &forClass) {
                const GameAnalysis analysis = AnalyseHand(game, hand, 5);
                forClass = analysis.BestCount == 1;
                return analysis.Ranked[0].Bits;
            },
            4000, 11);
        // Most disguises and repeats are answered from the cache; exact ties are asked each time.
        EXPECT_LT(asked.Hands, 4000 + asked.Ties + 400);
    }
}

TEST(HoldCache, ChartHoldsEqualTheChartOfEveryHand)
{
    const ChartGame jacks;
    Chart basic, loose;
    ChartError error;
    ASSERT_TRUE(ParseChart(BasicChartText, jacks, basic, error)) << error.Text();
    // A line that matches several holds of different suits: the first in ascending bits is taken,
    // which depends on the order of the cards.
    ASSERT_TRUE(ParseChart("three of a kind\nhigh pair\n2 to a flush\n1 high card\ndiscard everything\n", jacks, loose, error))
        << error.Text();
    for (const Chart *chart : {&basic, &loose}) {
        const Asked asked = CompareWithRule(
            [&](const THand &hand, bool &forClass) {
                std::uint32_t candidates = 0;
                const unsigned bits = ChartHold(*chart, hand, jacks, nullptr, &candidates);
                forClass = std::popcount(candidates) <= 1;
                return bits;
            },
            4000, 12);
        EXPECT_LT(asked.Hands, 4000 + asked.Ties + 400);
        if (chart == &loose) {
            EXPECT_GT(asked.Ties, 1000);
        }
    }
}

}  // namespace
