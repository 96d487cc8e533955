#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stop_token>
#include <vector>

#include "chart.h"
#include "drill.h"

namespace {

const ChartGame JacksOrBetter;

const Chart &Basic()
{
    static const Chart chart = [] {
        Chart parsed;
        ChartError error;
        EXPECT_TRUE(ParseChart(BasicChartText, JacksOrBetter, parsed, error)) << error.Text();
        return parsed;
    }();
    return chart;
}

const std::shared_ptr<const DrillDeals> &SharedBasicDeals()
{
    static const auto deals = std::make_shared<const DrillDeals>(Basic(), JacksOrBetter);
    return deals;
}

const DrillDeals &BasicDeals()
{
    return *SharedBasicDeals();
}

// Lines of the basic chart, numbered from 1.
constexpr int RoyalFlush = 1, StraightFlush = 2, FourOfAKind = 3, FourToFlush = 13, LowPair = 14,
              OneHighCard = 20, Discard = 21;

bool Valid(const THand &hand)
{
    std::set<int> cards;
    for (int p = 1; p <= 5; ++p)
        if (hand[p] >= 1 && hand[p] <= 52)
            cards.insert(hand[p]);
    return cards.size() == 5;
}

int DecidingLineOf(const THand &hand)
{
    int line = -1;
    ChartHold(Basic(), hand, JacksOrBetter, &line);
    return line + 1;
}

TEST(DrillDeals, CountsTheDealsEachLineDecides)
{
    const DrillDeals &deals = BasicDeals();
    ASSERT_EQ(deals.LineCount(), 21);
    std::int64_t all = 0;
    for (int line = 1; line <= deals.LineCount(); ++line)
        all += deals.Deals({line, 0});
    EXPECT_EQ(all, 2598960);
    EXPECT_EQ(deals.Deals({RoyalFlush, 0}), 4);
    EXPECT_EQ(deals.Deals({StraightFlush, 0}), 36);
    EXPECT_EQ(deals.Deals({FourOfAKind, 0}), 624);
    // Out of range, or a confusion with a line that would have decided first.
    for (const DrillTarget target : {DrillTarget{0, 0}, DrillTarget{22, 0}, DrillTarget{LowPair, FourToFlush},
             DrillTarget{FourToFlush, FourToFlush}, DrillTarget{FourToFlush, 22}, DrillTarget{FourToFlush, -1}}) {
        EXPECT_EQ(deals.Deals(target), 0) << target.Line << " " << target.Other;
        std::mt19937_64 random(1);
        THand hand;
        EXPECT_FALSE(deals.Deal(target, random, hand));
    }
}

// Sorting stopped before it is done leaves deals that say so and deal nothing.
TEST(DrillDeals, StopWhenAsked)
{
    EXPECT_FALSE(BasicDeals().Stopped());
    std::stop_source source;
    source.request_stop();
    const DrillDeals stopped(Basic(), JacksOrBetter, source.get_token());
    EXPECT_TRUE(stopped.Stopped());
    EXPECT_EQ(stopped.Deals({RoyalFlush, 0}), 0);
    std::mt19937_64 random(1);
    THand hand;
    EXPECT_FALSE(stopped.Deal({RoyalFlush, 0}, random, hand));
}

TEST(DrillDeals, EveryHandDealtForALineIsDecidedByIt)
{
    const DrillDeals &deals = BasicDeals();
    std::mt19937_64 random(7);
    for (int line = 1; line <= deals.LineCount(); ++line) {
        int wrong = 0;
        for (int i = 0; i < 10000; ++i) {
            THand hand;
            ASSERT_TRUE(deals.Deal({line, 0}, random, hand));
            ASSERT_TRUE(Valid(hand));
            wrong += DecidingLineOf(hand) != line;
        }
        EXPECT_EQ(wrong, 0) << "line " << line;
    }
}

TEST(DrillDeals, AConfusionsHandsAreDecidedByTheRightLineAndMatchTheOther)
{
    const DrillDeals &deals = BasicDeals();
    const struct {
        int line, other;
    } cases[] = {{FourToFlush, LowPair}, {LowPair, OneHighCard}, {FourToFlush, Discard}};
    std::mt19937_64 random(3);
    for (const auto &c : cases) {
        const DrillTarget target{c.line, c.other};
        ASSERT_GT(deals.Deals(target), 0);
        // "discard everything" matches every hand.
        if (c.other == Discard)
            EXPECT_EQ(deals.Deals(target), deals.Deals({c.line, 0}));
        else
            EXPECT_LT(deals.Deals(target), deals.Deals({c.line, 0}));
        const ChartLine &other = Basic().Lines[static_cast<std::size_t>(c.other - 1)];
        for (int i = 0; i < 2000; ++i) {
            THand hand;
            ASSERT_TRUE(deals.Deal(target, random, hand));
            ASSERT_EQ(DecidingLineOf(hand), c.line);
            std::array<HoldFacts, 32> holds;
            DescribeHolds(hand, JacksOrBetter, holds);
            bool matches = false;
            for (const HoldFacts &hold : holds)
                matches |= Matches(other, hold, JacksOrBetter);
            ASSERT_TRUE(matches) << c.line << " " << c.other;
        }
    }
}

TEST(DrillDeals, DealsEveryHandOfALineAlikeInAnyOrder)
{
    // The four royal flushes, each about as often, their cards in every position.
    const DrillDeals &deals = BasicDeals();
    std::mt19937_64 random(11);
    std::map<int, int> suits;
    std::array<int, 14> aceAt{};
    for (int i = 0; i < 4000; ++i) {
        THand hand;
        ASSERT_TRUE(deals.Deal({RoyalFlush, 0}, random, hand));
        ++suits[(hand[1] - 1) / 13];
        for (int p = 1; p <= 5; ++p)
            if ((hand[p] - 1) % 13 == 12)
                ++aceAt[static_cast<std::size_t>(p)];
    }
    ASSERT_EQ(suits.size(), 4u);
    for (const auto &[suit, times] : suits)
        EXPECT_NEAR(times, 1000, 150) << suit;
    for (int p = 1; p <= 5; ++p)
        EXPECT_NEAR(aceAt[static_cast<std::size_t>(p)], 800, 150) << p;
}

TEST(DrillDeals, TheSameSeedDealsTheSameHands)
{
    std::mt19937_64 first(5), second(5);
    for (int i = 0; i < 50; ++i) {
        THand a, b;
        ASSERT_TRUE(BasicDeals().Deal({LowPair, 0}, first, a));
        ASSERT_TRUE(BasicDeals().Deal({LowPair, 0}, second, b));
        EXPECT_TRUE(std::equal(a.Card, a.Card + 5, b.Card));
    }
}

TEST(Drill, WeakSpotsAreDealtByWhatTheyGaveAway)
{
    Drill drill(SharedBasicDeals(), 1);
    drill.SetWeakSpots({{{FourToFlush, LowPair}, 300}, {{OneHighCard, 0}, 100}, {{StraightFlush, 0}, 0},
        {{LowPair, FourToFlush}, 50}});
    EXPECT_EQ(drill.ActiveSpots(), 2);  // nothing given away, no such deal: left out
    std::map<int, int> dealt;
    for (int i = 0; i < 4000; ++i) {
        THand hand;
        DrillTarget target;
        ASSERT_TRUE(drill.Next(hand, &target));
        ASSERT_EQ(DecidingLineOf(hand), target.Line);
        ++dealt[target.Line];
    }
    EXPECT_NEAR(dealt[FourToFlush], 3000, 150);
    EXPECT_NEAR(dealt[OneHighCard], 1000, 150);
}

// Weights beyond any real history (a damaged file's) are dealt without overflowing their total.
TEST(Drill, HugeWeakSpotsAreDealtEvenly)
{
    Drill drill(SharedBasicDeals(), 3);
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    drill.SetWeakSpots({{{FourToFlush, LowPair}, most}, {{OneHighCard, 0}, most}});
    std::map<int, int> dealt;
    for (int i = 0; i < 2000; ++i) {
        THand hand;
        DrillTarget target;
        ASSERT_TRUE(drill.Next(hand, &target));
        ++dealt[target.Line];
    }
    EXPECT_NEAR(dealt[FourToFlush], 1000, 150);
    EXPECT_NEAR(dealt[OneHighCard], 1000, 150);
}

TEST(Drill, ALineLeavesAfterThreeRightInARowAndComesBackWhenMissed)
{
    Drill drill(SharedBasicDeals(), 2);
    drill.SetWeakSpots({{{FourToFlush, LowPair}, 3}, {{FourToFlush, 0}, 1}, {{OneHighCard, 0}, 1}});
    THand hand;
    DrillTarget target;
    drill.Judged(FourToFlush, true);
    drill.Judged(FourToFlush, true);
    drill.Judged(FourToFlush, false);  // the streak starts again
    drill.Judged(FourToFlush, true);
    drill.Judged(FourToFlush, true);
    EXPECT_TRUE(drill.LineActive(FourToFlush));
    drill.Judged(LowPair, true);  // another line's decision changes nothing here
    drill.Judged(FourToFlush, true);
    EXPECT_FALSE(drill.LineActive(FourToFlush));
    EXPECT_EQ(drill.ActiveSpots(), 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(drill.Next(hand, &target));
        EXPECT_EQ(target.Line, OneHighCard);
    }
    for (int i = 0; i < 3; ++i)
        drill.Judged(OneHighCard, true);
    EXPECT_EQ(drill.ActiveSpots(), 0);
    EXPECT_FALSE(drill.Next(hand, &target));
    drill.Judged(FourToFlush, false);  // missed again: back
    EXPECT_EQ(drill.ActiveSpots(), 2);
    ASSERT_TRUE(drill.Next(hand, &target));
    EXPECT_EQ(target.Line, FourToFlush);
    drill.Judged(0, false);  // no line: ignored
    drill.Judged(99, false);
}

TEST(Drill, OneLineDealsOnlyThatTarget)
{
    Drill drill(SharedBasicDeals(), 4);
    drill.SetTarget({LowPair, 0});
    for (int i = 0; i < 3; ++i)
        drill.Judged(LowPair, true);  // stays: the player chose it
    for (int i = 0; i < 20; ++i) {
        THand hand;
        DrillTarget target;
        ASSERT_TRUE(drill.Next(hand, &target));
        EXPECT_EQ(target, (DrillTarget{LowPair, 0}));
        EXPECT_EQ(DecidingLineOf(hand), LowPair);
    }
    drill.SetTarget({LowPair, FourToFlush});
    THand hand;
    EXPECT_FALSE(drill.Next(hand));
}

}  // namespace
