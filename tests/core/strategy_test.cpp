#include <gtest/gtest.h>

#include "all_hands.h"
#include "recording_display.h"
#include "reference.h"
#include "strategy.h"

namespace {

struct AdviceCase {
    const char *hand;
    AdviceCategory category;
    const char *held;
};

class AdviseHoldTest : public GameTest, public ::testing::WithParamInterface<AdviceCase> {};

TEST_P(AdviseHoldTest, HoldsWhatTheStrategyRanksFirst)
{
    const AdviceCase &c = GetParam();
    SetHand(c.hand);
    const Advice advice = AdviseHold();
    EXPECT_EQ(advice.Category, c.category) << c.hand;
    EXPECT_EQ(MaskText(advice.Mask), c.held) << c.hand;
}

INSTANTIATE_TEST_SUITE_P(Hands, AdviseHoldTest,
    ::testing::Values(AdviceCase{"Th Jh Qh Kh Ah", 9, "11111"}, AdviceCase{"As 2s 3s 4s 5s", 8, "11111"},
        AdviceCase{"9s Ts Js Qs Ks", 8, "11111"},  // beats its own four to a royal
        AdviceCase{"4c 4d 4h 4s Ac", 7, "11110"},
        AdviceCase{"Ts Js Qs Ks 3s", 10, "11110"},  // breaks a flush
        AdviceCase{"Ts Js Qs Ks 9h", 10, "11110"},  // breaks a straight
        AdviceCase{"As Ks Qs Js Jh", 10, "11110"},  // breaks a high pair
        AdviceCase{"6h 6c 6d Kh Ks", 6, "11111"}, AdviceCase{"Ts Js Qs 4s 2s", 5, "11111"},
        AdviceCase{"9s Ts Js Qs Qh", 11, "11110"}, AdviceCase{"9s Js Qs Ks 2h", 11, "11110"},
        AdviceCase{"As 2s 3s 4s 9h", 11, "11110"}, AdviceCase{"3s 3h Jd Jc 7s", 2, "11110"},
        AdviceCase{"Kd Ks 9c 4c 2h", 1, "11000"}, AdviceCase{"Ks Qs Js 3s 7h", 12, "11100"},
        AdviceCase{"5s 5h 8h Jh 2h", 13, "01111"},
        AdviceCase{"2s 3s 4s 9s Kh", 13, "11110"},  // four suited cards too far apart for a straight flush
        AdviceCase{"Tc Td 2s 5h 8c", 14, "11000"}, AdviceCase{"5s 6h 7d 7c 8s", 14, "00110"},
        AdviceCase{"Ac Kd 7h 7s 2c", 14, "00110"}, AdviceCase{"Ks Qh Jd Tc 4s", 15, "11110"},
        AdviceCase{"5h 6c 7d 8s Kh", 15, "11110"},
        AdviceCase{"5h 6c 6d 7s 8h", 14, "01100"},  // the low pair outranks the straight draw
        AdviceCase{"Ah 2c 3d 4s 9h", 20, "10000"},  // ace-two-three-four is no outside straight
        AdviceCase{"Qh Kh As 3c 5d", 16, "11000"}, AdviceCase{"Js Qh Ks 3c 5d", 16, "10100"},
        AdviceCase{"Js Qh Kh 3c 5d", 18, "11000"},  // queen and king are never paired without the jack
        AdviceCase{"Qs Kh Ad 2c 4h", 18, "11000"}, AdviceCase{"As 3s 5s 8h 9c", 17, "11100"},
        AdviceCase{"Qs Ts 4h 5c 2d", 19, "11000"},
        AdviceCase{"As Ts 4h 5c 2d", 20, "10000"},  // a suited ten with an ace does not count
        AdviceCase{"2c 5d 7h 9s 3h", 0, "00000"}),
    [](const auto &info) { return CaseName(info.param.hand); });

TEST_F(GameTest, AllSameSuitAndAddFirstMarkedWorkOnPositions)
{
    SetHand("2s 5h 7s 9s Ah");
    const struct {
        const char *mask;
        bool same;
    } suits[] = {{"00000", true}, {"01000", true}, {"10110", true}, {"11000", false}, {"10001", false}};
    for (const auto &c : suits) {
        CardMask mask;
        for (int p = 1; p <= 5; ++p)
            mask[p] = c.mask[p - 1] == '1';
        EXPECT_EQ(AllSameSuit(mask), c.same) << c.mask;
    }

    CardMask source, target;
    target[5] = 1;
    AddFirstMarked(source, target);  // nothing marked: target unchanged
    EXPECT_EQ(MaskText(target), "00001");
    source[3] = source[4] = 1;
    AddFirstMarked(source, target);
    EXPECT_EQ(MaskText(target), "00101");
}

// Every five-card hand: the textbook category counts; the evaluator and the adviser agree with
// their rank-by-rank references; and the adviser agrees with the evaluator whenever it names a
// made hand.
TEST_F(GameTest, EveryHandClassifiedAsTheTextbookSays)
{
    long long counts[10] = {};
    long long disagreements = 0, offReference = 0;
    ForEachHand([&](int a, int b, int c, int d, int e) {
        Hand[1] = a, Hand[2] = b, Hand[3] = c, Hand[4] = d, Hand[5] = e;
        const Evaluation made = EvaluateHand();
        ++counts[made.Category];
        const Advice advice = AdviseHold();
        const Evaluation refMade = reference::ReferenceEvaluate();
        const Advice refAdvice = reference::ReferenceAdvise();
        if (made.Category != refMade.Category || made.Mask != refMade.Mask
            || advice.Category != refAdvice.Category || advice.Mask != refAdvice.Mask)
            ++offReference;
        if (advice.Category >= 1 && advice.Category <= 9
            && (advice.Category != made.Category || advice.Mask != made.Mask))
            ++disagreements;
    });
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(counts[k], TextbookCounts[k]) << PayTable[k].Name;
    EXPECT_EQ(disagreements, 0);
    EXPECT_EQ(offReference, 0);
}

}  // namespace
