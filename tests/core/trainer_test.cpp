// The trainer's verdicts, record, mistake log and warning, and how the controller feeds it.
// Expected values were worked out by hand or with an independent enumeration of the draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "observer.h"
#include "recording_display.h"
#include "trainer.h"

namespace {

// "11110" holds positions 1 to 4.
unsigned Bits(const std::string &held)
{
    unsigned bits = 0;
    for (int p = 1; p <= 5; ++p)
        bits |= held.at(p - 1) == '1' ? 1u << (p - 1) : 0u;
    return bits;
}

// Deals the hand to the trainer, sets the hold and presses Draw; true when the draw went ahead.
bool Play(Trainer &trainer, const std::string &hand, const std::string &held, int bet = 5)
{
    trainer.OnDeal(Cards(hand), bet);
    trainer.OnHoldsChanged(Bits(held));
    return trainer.OnDraw(Bits(held));
}

const char *const Royal = "Ah Kh Qh Jh Th";

TEST(Trainer, JudgesEachDecisionAndKeepsAnExactRecord)
{
    Trainer trainer;
    const struct {
        const char *hand, *held, *verdict;
    } steps[] = {
        {Royal, "11111", "Best play"},
        {Royal, "11110",
            "Mistake: your hold (A♥ K♥ Q♥ J♥) costs 798.4681 per coin bet; best was (A♥ K♥ Q♥ J♥ 10♥)"},
        // Four nines held with or without the kicker: equal values, both best.
        {"9h 9s 9d 9c 2h", "11111", "Best play"},
        // K♠ alone is worth 410030/178365 coins, the basic strategy's K♠ 10♠ 37150/16215: the
        // difference, 0.0077 coins, over five coins bet.
        {"Ks 2d 3s Ts 9d", "10010", "Basic strategy play: costs 0.0015 per coin bet against the best"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.hand + std::string(" holding ") + step.held);
        EXPECT_TRUE(Play(trainer, step.hand, step.held));
        ASSERT_TRUE(trainer.HasLastDecision());
        EXPECT_EQ(VerdictText(trainer.LastDecision()), step.verdict);
        EXPECT_FALSE(trainer.Dealt());
    }

    const TrainerRecord &record = trainer.Record();
    EXPECT_EQ(record.Decisions, 4);
    EXPECT_EQ(record.BestPlays, 2);
    EXPECT_EQ(record.BasicPlays, 3);  // the royal, the nines and the king with the ten
    EXPECT_EQ(record.CoinsBet, 20);
    // 187640/47 + 4/517 coins.
    EXPECT_EQ(record.GivenAway(), 30620092740);
    EXPECT_EQ(CoinsText(record.GivenAway()), "3992.3482");
    EXPECT_EQ(record.GivenAwayPerCoin, 6124018548);  // a fifth of it: every hand had five coins bet
    EXPECT_EQ(PercentOf(record.Value, record.CoinsBet * CoinUnits), "20674.7533%");
    EXPECT_EQ(PercentOf(record.OptimalValue, record.CoinsBet * CoinUnits), "40636.4941%");
    EXPECT_EQ(PercentOf(record.BasicValue, record.CoinsBet * CoinUnits), "40636.4554%");

    ASSERT_EQ(trainer.MistakeCount(), 1);
    EXPECT_EQ(trainer.Mistake(0).Held, Bits("11110"));
    EXPECT_EQ(trainer.Mistake(0).BestHeld, Bits("11111"));

    trainer.Reset();
    EXPECT_EQ(trainer.Record().Decisions, 0);
    EXPECT_EQ(trainer.MistakeCount(), 0);
    EXPECT_FALSE(trainer.HasLastDecision());
}

TEST(Trainer, TiedBestHoldsAreAllBest)
{
    Trainer trainer;
    trainer.OnDeal(Cards("9h 9s 9d 9c 2h"), 5);
    EXPECT_EQ(trainer.Analysis().BestCount, 2);
    for (const char *held : {"11110", "11111"})
        EXPECT_EQ(VerdictOf(trainer.Judge(Bits(held))), Verdict::Best) << held;
    EXPECT_EQ(VerdictOf(trainer.Judge(Bits("11100"))), Verdict::Mistake);
}

TEST(Trainer, MistakeLogKeepsTheLastTwentyNewestFirst)
{
    Trainer trainer;
    for (unsigned held = 0; held <= 20; ++held) {
        trainer.OnDeal(Cards(Royal), 1);
        trainer.OnDraw(held);  // anything but all five is a mistake here
    }
    ASSERT_EQ(trainer.MistakeCount(), 20);
    EXPECT_EQ(trainer.Mistake(0).Held, 20u);
    EXPECT_EQ(trainer.Mistake(19).Held, 1u);
    EXPECT_EQ(trainer.Record().Decisions, 21);
}

TEST(Trainer, WarningHoldsACostlyDrawBackOncePerHold)
{
    Trainer trainer;
    trainer.SetWarnBeforeDraw(true);

    EXPECT_FALSE(Play(trainer, Royal, "11110"));
    EXPECT_TRUE(trainer.HeldBack());
    EXPECT_EQ(HeldBackText(trainer.Judge(trainer.PlayerHold())),
        "Draw held back: your hold (A♥ K♥ Q♥ J♥) gives away 798.4681 per coin bet; best is (A♥ K♥ Q♥ J♥ 10♥). "
        "Press Draw again to draw anyway.");
    EXPECT_EQ(trainer.Record().Decisions, 0);
    EXPECT_TRUE(trainer.OnDraw(Bits("11110")));  // the same hold again draws anyway
    EXPECT_EQ(trainer.Record().Decisions, 1);

    // A changed hold is checked afresh, even when it is changed back.
    EXPECT_FALSE(Play(trainer, Royal, "11110"));
    trainer.OnHoldsChanged(Bits("11100"));
    EXPECT_FALSE(trainer.HeldBack());
    trainer.OnHoldsChanged(Bits("11110"));
    EXPECT_FALSE(trainer.OnDraw(Bits("11110")));
    trainer.OnHoldsChanged(Bits("11111"));
    EXPECT_TRUE(trainer.OnDraw(Bits("11111")));

    // 0.0077 coins at five coins is 0.0015 per coin: under the threshold.
    EXPECT_TRUE(Play(trainer, "Ks 2d 3s Ts 9d", "10010"));
    // With the box off nothing is held back.
    trainer.SetWarnBeforeDraw(false);
    EXPECT_TRUE(Play(trainer, Royal, "00000"));
    EXPECT_EQ(trainer.Record().Decisions, 4);
}

// Costs per coin bet: the same hold costs the same at every bet, and the record adds up each
// decision's cost per coin whatever its bet.
TEST(Trainer, CostsPerCoinBetReadTheSameAtEveryBet)
{
    Trainer trainer;
    // Holding A♥ K♥ Q♥ J♥ of a dealt royal draws to 72/47 coins per coin bet (three tens for a
    // straight, eight hearts for a flush, twelve high pairs): it costs 250 - 72/47 per coin at
    // one to four coins, 800 - 72/47 at five.
    const struct {
        int bet;
        std::int64_t costPerCoin;
        const char *verdict;
    } bets[] = {
        {1, 1905674430, "Mistake: your hold (A♥ K♥ Q♥ J♥) costs 248.4681 per coin bet; best was (A♥ K♥ Q♥ J♥ 10♥)"},
        {3, 1905674430, "Mistake: your hold (A♥ K♥ Q♥ J♥) costs 248.4681 per coin bet; best was (A♥ K♥ Q♥ J♥ 10♥)"},
        {5, 6124006680, "Mistake: your hold (A♥ K♥ Q♥ J♥) costs 798.4681 per coin bet; best was (A♥ K♥ Q♥ J♥ 10♥)"},
    };
    std::int64_t sum = 0;
    for (const auto &step : bets) {
        SCOPED_TRACE(step.bet);
        Play(trainer, Royal, "11110", step.bet);
        const JudgedDecision &d = trainer.LastDecision();
        EXPECT_EQ(d.CostAgainstBest() % step.bet, 0);  // whole units per coin
        EXPECT_EQ(d.CostPerCoin(), step.costPerCoin);
        EXPECT_EQ(VerdictText(d), step.verdict);
        sum += step.costPerCoin;
    }
    EXPECT_EQ(trainer.Record().GivenAwayPerCoin, sum);
}

// The deal's analysis stays through its draw, with the hold as drawn, until the next deal, a
// cleared table or a simulation.
TEST(Trainer, TheAnalysisStaysUntilTheNextDeal)
{
    Trainer trainer;
    EXPECT_FALSE(trainer.Analysed());
    Play(trainer, Royal, "11110", 5);
    EXPECT_FALSE(trainer.Dealt());
    ASSERT_TRUE(trainer.Analysed());
    EXPECT_EQ(trainer.PlayerHold(), Bits("11110"));
    EXPECT_EQ(trainer.Analysis().Bet, 5);
    EXPECT_EQ(VerdictOf(trainer.Judge(trainer.PlayerHold())), Verdict::Mistake);
    trainer.Reset();
    EXPECT_TRUE(trainer.Analysed());

    trainer.OnDeal(Cards("9h 9s 9d 9c 2h"), 2);
    EXPECT_TRUE(trainer.Analysed());
    EXPECT_EQ(trainer.PlayerHold(), 0u);
    EXPECT_EQ(trainer.Analysis().Bet, 2);

    const struct {
        const char *step;
        std::function<void()> action;
    } endings[] = {
        {"table cleared", [&] { trainer.OnTableCleared(); }},
        {"simulation", [&] {
             trainer.OnSimulation(true);
             trainer.OnSimulation(false);
         }},
    };
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.step);
        Play(trainer, Royal, "11111", 1);
        ASSERT_TRUE(trainer.Analysed());
        ending.action();
        EXPECT_FALSE(trainer.Analysed());
    }
}

TEST(Trainer, TellsItsListenerOfEachChange)
{
    Trainer trainer;
    int changes = 0;
    trainer.SetChangedCallback([&] { ++changes; });
    const struct {
        const char *step;
        std::function<void()> action;
        int changes;
    } steps[] = {
        {"deal", [&] { trainer.OnDeal(Cards(Royal), 5); }, 1},
        {"hold", [&] { trainer.OnHoldsChanged(Bits("11110")); }, 1},
        {"warning on", [&] { trainer.SetWarnBeforeDraw(true); }, 1},
        {"draw held back", [&] { EXPECT_FALSE(trainer.OnDraw(Bits("11110"))); }, 1},
        {"draw recorded", [&] { EXPECT_TRUE(trainer.OnDraw(Bits("11110"))); }, 1},
        {"draw with nothing dealt", [&] { EXPECT_TRUE(trainer.OnDraw(0)); }, 0},
        {"reset", [&] { trainer.Reset(); }, 1},
        {"table cleared", [&] { trainer.OnTableCleared(); }, 1},
        {"simulation", [&] { trainer.OnSimulation(true); }, 1},
        {"simulated hand",
            [&] {
                trainer.OnDeal(Cards(Royal), 5);
                trainer.OnHoldsChanged(Bits("11111"));
                EXPECT_TRUE(trainer.OnDraw(Bits("11111")));
            },
            0},
        {"simulation over", [&] { trainer.OnSimulation(false); }, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        changes = 0;
        step.action();
        EXPECT_EQ(changes, step.changes);
    }
    trainer.SetChangedCallback({});
    changes = 0;
    trainer.OnDeal(Cards(Royal), 5);
    EXPECT_EQ(changes, 0);
}

TEST(Trainer, TellsItsDecisionListenerOfEachDecisionRecorded)
{
    Trainer trainer;
    std::vector<JudgedDecision> told;
    trainer.SetDecisionCallback([&](const JudgedDecision &decision) { told.push_back(decision); });
    trainer.SetWarnBeforeDraw(true);
    EXPECT_FALSE(Play(trainer, Royal, "11110"));  // held back: not a decision yet
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(trainer.OnDraw(Bits("11110")));
    EXPECT_TRUE(Play(trainer, Royal, "11111"));
    trainer.OnSimulation(true);
    EXPECT_TRUE(Play(trainer, Royal, "00000"));  // simulated
    trainer.OnSimulation(false);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].Held, Bits("11110"));
    EXPECT_EQ(VerdictOf(told[0]), Verdict::Mistake);
    EXPECT_EQ(told[1].Held, Bits("11111"));
    EXPECT_EQ(told[1].Value, 4000 * CoinUnits);
}

// A tier judges a deal at one to four coins by its chart for that bet; until that chart is given,
// by the best play. K♥ Q♥ J♥ 5♥ 2♣: the beginner chart for five coins holds 3 to a royal flush
// (its line 6); the stand-in for a one-coin chart holds 4 to a flush first.
TEST(Trainer, ATierJudgesEachBetByTheChartOfThatBet)
{
    Trainer trainer;
    const auto five = PresetJudgingChart(JudgeChoice::Beginner);
    ASSERT_NE(five, nullptr);
    std::shared_ptr<const JudgingChart> one;
    std::string error;
    ASSERT_TRUE(ReadJudgingChart("4 to a flush\n3 to a royal flush\ndiscard everything\n", "Beginner chart", one,
        error)) << error;
    const char *const Hand = "Kh Qh Jh 5h 2c";
    const unsigned RoyalDraw = Bits("11100");

    trainer.JudgeBy(five, true);
    EXPECT_TRUE(trainer.AwaitsBetChart(1));
    EXPECT_FALSE(trainer.AwaitsBetChart(5));
    trainer.OnDeal(Cards(Hand), 1);
    EXPECT_FALSE(trainer.Judge(RoyalDraw).ByChart);  // the best play meanwhile
    EXPECT_EQ(trainer.ChartAt(1), nullptr);

    trainer.SetBetChart(1, one);
    EXPECT_FALSE(trainer.AwaitsBetChart(1));
    EXPECT_TRUE(trainer.AwaitsBetChart(2));
    const JudgedDecision atOne = trainer.Judge(RoyalDraw);
    ASSERT_TRUE(atOne.ByChart);
    EXPECT_EQ(atOne.ChartLine, 1);
    EXPECT_EQ(atOne.ChartLineName, "4 to a flush");
    EXPECT_EQ(atOne.HeldLine, 2);
    EXPECT_EQ(atOne.ChartHeld, Bits("11110"));

    trainer.OnDeal(Cards(Hand), 5);
    const JudgedDecision atFive = trainer.Judge(RoyalDraw);
    ASSERT_TRUE(atFive.ByChart);
    EXPECT_EQ(atFive.ChartLine, 6);
    EXPECT_EQ(atFive.ChartLineName, "3 to a royal flush");
    EXPECT_EQ(atFive.Kind, RuleDistance::ChartPlay);
    EXPECT_NE(atOne.ChartId, atFive.ChartId);

    // A decision by the bet's chart counts on none of the five-coin chart's lines.
    ASSERT_TRUE(Play(trainer, Hand, "11100", 1));
    EXPECT_TRUE(trainer.LastDecision().ByChart);
    for (const std::int64_t n : trainer.LineDecisions())
        EXPECT_EQ(n, 0);
    ASSERT_TRUE(Play(trainer, Hand, "11100", 5));
    EXPECT_EQ(trainer.LineDecisions()[5], 1);

    // Given for five coins, or by a chart that is not a tier's, a bet's chart is passed by.
    trainer.SetBetChart(5, one);
    EXPECT_EQ(trainer.ChartAt(5), five);
    trainer.JudgeBy(five);
    trainer.SetBetChart(1, one);
    EXPECT_FALSE(trainer.AwaitsBetChart(1));
    EXPECT_EQ(trainer.ChartAt(1), five);
}

TEST(Trainer, JudgedByAChartEachVerdictNamesTheLinesAndCountsTheMissesByLine)
{
    Trainer trainer;
    trainer.JudgeBy(PresetJudgingChart(JudgeChoice::Basic));
    ASSERT_NE(trainer.JudgedBy(), nullptr);
    EXPECT_EQ(trainer.JudgedBy()->Name, "Basic strategy");
    // The basic chart's line 13 is "4 to a flush", 14 "low pair", 20 "1 high card, the lowest".
    // Per coin bet 2♥ 5♥ 9♥ K♥ is worth 57/47 = 1.2128, 5♥ 5♣ 0.8237 and K♥ 0.4668.
    const char *const FlushDraw = "2h 5h 9h Kh 5c";
    const struct {
        const char *hand, *held;
        RuleDistance kind;
        const char *verdict;  // the start of it
    } steps[] = {
        {FlushDraw, "11110", RuleDistance::ChartPlay,
            "Chart: 4 to a flush (line 13). You held: 4 to a flush (line 13) \u2014 costs 0.0000 against the "
            "chart, 0.0000 against the best."},
        {FlushDraw, "01001", RuleDistance::NextLine,
            "Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.3891 against the chart, "
            "0.3891 against the best."},
        {FlushDraw, "00010", RuleDistance::OffChart,
            "Chart: 4 to a flush (line 13). You held: 1 high card, the lowest (line 20) \u2014 costs 0.7460 against "
            "the chart, 0.7460 against the best."},
        {Royal, "11111", RuleDistance::ChartPlay,
            "Chart: royal flush (line 1). You held: royal flush (line 1) \u2014 costs 0.0000 against the chart, "
            "0.0000 against the best."},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.hand + std::string(" holding ") + step.held);
        EXPECT_TRUE(Play(trainer, step.hand, step.held));
        const JudgedDecision &d = trainer.LastDecision();
        ASSERT_TRUE(d.ByChart);
        EXPECT_EQ(d.Kind, step.kind);
        const std::string verdict = VerdictText(d);
        EXPECT_EQ(verdict.substr(0, std::string(step.verdict).size()), step.verdict);
        // A miss says what the chart holds; the costs against the chart and the best agree here,
        // where the chart's hold is the best.
        const bool miss = step.kind != RuleDistance::ChartPlay;
        EXPECT_EQ(verdict.ends_with(" The chart holds (2\u2665 5\u2665 9\u2665 K\u2665)."), miss) << verdict;
        EXPECT_EQ(d.CostAgainstChart(), d.CostAgainstBest());
    }
    // Misses by the chart's line; the record is the same as ever.
    std::vector<std::int64_t> decided(21, 0), missed(21, 0);
    decided[0] = 1;
    decided[12] = 3;
    missed[12] = 2;
    EXPECT_EQ(trainer.LineDecisions(), decided);
    EXPECT_EQ(trainer.LineMisses(), missed);
    EXPECT_EQ(trainer.Record().Decisions, 4);
    EXPECT_EQ(trainer.Record().BestPlays, 2);

    trainer.Reset();
    EXPECT_EQ(trainer.LineMisses(), std::vector<std::int64_t>(21, 0));
    // Back to the best play: today's verdicts, and no lines.
    trainer.JudgeBy(nullptr);
    EXPECT_TRUE(trainer.LineMisses().empty());
    EXPECT_TRUE(Play(trainer, FlushDraw, "11110"));
    EXPECT_FALSE(trainer.LastDecision().ByChart);
    EXPECT_EQ(VerdictText(trainer.LastDecision()), "Best play");
}

TEST(Trainer, Texts)
{
    EXPECT_EQ(HeldCardsText(Cards("Ah Kh Qh Jh 9c"), 31), "A♥ K♥ Q♥ J♥ 9♣");
    EXPECT_EQ(HeldCardsText(Cards("2d Ts 3s 4s 5s"), Bits("11000")), "2♦ 10♠");
    EXPECT_EQ(HeldCardsText(Cards(Royal), 0), "none");
    EXPECT_EQ(CoinsText(CoinUnits * 3 / 2), "1.5000");
    EXPECT_EQ(CoinsText(1), "0.0000");
    EXPECT_EQ(PerCoinText(CoinUnits * 3, 2), "1.5000");
    EXPECT_EQ(PerCoinText(CoinUnits, 3), "0.3333");
    EXPECT_EQ(PerCoinText(-CoinUnits * 2, 3), "-0.6667");
    EXPECT_EQ(PerCoinText(CoinUnits, 0), "");
    EXPECT_EQ(PercentOf(2, 3), "66.6667%");
    EXPECT_EQ(PercentOf(1, 0), "");
}

// The trainer attached to the game controller.
class TrainerAtTheTable : public GameTest {
protected:
    Trainer trainer;

    void SetUp() override
    {
        GameTest::SetUp();
        GameState.RevealDelay = 0;
        SeedRandom(7);
        AttachObserver(&trainer);
    }
    void TearDown() override { AttachObserver(nullptr); }

    static void BetAndDeal(const std::string &cards)
    {
        for (int i = 0; i < 5; ++i)
            BetOne();
        StackDeck(cards);
        DealOrDraw();
    }
    // Holds every dealt card except the given one; the positions held.
    static unsigned HoldAllBut(const std::string &card)
    {
        unsigned held = 0;
        for (int p = 1; p <= 5; ++p)
            if (Hand[p] != ParseCard(card)) {
                ToggleHold(p);
                held |= 1u << (p - 1);
            }
        return held;
    }
};

TEST_F(TrainerAtTheTable, HearsTheDealTheHoldsAndMayHoldTheDrawBack)
{
    trainer.SetWarnBeforeDraw(true);
    BetAndDeal(Royal);
    ASSERT_TRUE(trainer.Dealt());
    EXPECT_EQ(trainer.Analysis().Bet, 5);
    const unsigned held = HoldAllBut("Th");
    EXPECT_EQ(CountOf(held), 4);
    EXPECT_EQ(trainer.PlayerHold(), held);

    const THand dealt = Hand;
    const std::int32_t credits = GameState.Credits;
    display.log.clear();
    DealOrDraw();
    EXPECT_TRUE(trainer.HeldBack());
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(GameState.Credits, credits);
    EXPECT_EQ(GameState.Runs, 0);
    EXPECT_TRUE(display.log.empty());
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(Hand[p], dealt[p]);

    DealOrDraw();
    EXPECT_EQ(GameState.CardsDealt, 0);
    EXPECT_EQ(GameState.Runs, 1);
    ASSERT_EQ(trainer.Record().Decisions, 1);
    EXPECT_EQ(VerdictOf(trainer.LastDecision()), Verdict::Mistake);
}

TEST_F(TrainerAtTheTable, NewGameDropsTheDealAndALateListenerHearsHowThingsStand)
{
    BetAndDeal(Royal);
    InitialiseGame();
    EXPECT_FALSE(trainer.Dealt());

    // Detached after a deal that was drawn meanwhile: attached again, it knows the deal is gone.
    BetAndDeal(Royal);
    AttachObserver(nullptr);
    DealOrDraw();
    AttachObserver(&trainer);
    EXPECT_FALSE(trainer.Dealt());

    AttachObserver(nullptr);
    BetAndDeal(Royal);
    const unsigned held = HoldAllBut("Ah");
    AttachObserver(&trainer);
    ASSERT_TRUE(trainer.Dealt());
    EXPECT_EQ(CountOf(held), 4);
    EXPECT_EQ(trainer.PlayerHold(), held);
}

// The cards placed one by one (a window handles its queue in the pauses) are no deal yet, and a
// hand being drawn is none any more: a listener attached meanwhile hears that no hand awaits its
// draw, and holds changed during the deal come with the deal.
TEST_F(TrainerAtTheTable, ADealAwaitsItsDrawOnlyOnceComplete)
{
    AttachObserver(nullptr);
    bool attached = false;
    display.onPause = [&] {
        if (attached)
            return;
        AttachObserver(&trainer);
        attached = true;
        EXPECT_FALSE(trainer.Dealt());
        ToggleHold(1);
    };
    BetAndDeal(Royal);
    ASSERT_TRUE(trainer.Dealt());
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(trainer.DealtHand()[p], Hand[p]);
    EXPECT_EQ(HeldPositions(), 1u);
    EXPECT_EQ(trainer.PlayerHold(), 1u);

    ReturnToDeck("2c 3d 4s 5h");
    int pauses = 0;
    display.onPause = [&] {
        ++pauses;
        AttachObserver(nullptr);
        AttachObserver(&trainer);
        EXPECT_FALSE(trainer.Dealt());
    };
    DealOrDraw();
    EXPECT_EQ(pauses, 4);
    EXPECT_EQ(trainer.Record().Decisions, 1);
    EXPECT_FALSE(trainer.Dealt());
}

// A run ended by closing the table still ends the simulation for the listener.
TEST_F(TrainerAtTheTable, ClosingTheTableEndsTheSimulation)
{
    display.closedAfterHands = 3;
    RunSimulation(1000);
    EXPECT_EQ(GameState.Runs, 3);
    EXPECT_FALSE(trainer.Simulating());
}

TEST_F(TrainerAtTheTable, SimulatedHandsLeaveTheRecordAlone)
{
    trainer.SetWarnBeforeDraw(true);
    Play(trainer, Royal, "11111");
    GameState.SimulationStrategy = 2;
    RunSimulation(300);
    EXPECT_EQ(GameState.Runs, 300);  // basic-strategy holds that cost more were not held back
    EXPECT_FALSE(trainer.Simulating());
    EXPECT_FALSE(trainer.Dealt());
    EXPECT_EQ(trainer.Record().Decisions, 1);
    EXPECT_EQ(VerdictText(trainer.LastDecision()), "Best play");
}

}  // namespace
