#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "recording_display.h"
#include "strategy.h"

namespace {

auto Fields(const TGameState &s)
{
    return std::make_tuple(s.Credits, s.Bet, s.CoinsInserted, s.Runs, s.CoinsWon, s.HandInPlay, s.CardsDealt,
        s.RevealDelay, s.SoundEnabled, s.RestartPending, s.SimulationRuns, s.SimulationStrategy,
        s.SimulationState);
}

void Bet(int coins)
{
    for (int i = 0; i < coins; ++i)
        BetOne();
}

// Bets, deals exactly the given cards (in some order) and holds all five.
void DealHeld(int coins, const std::string &cards)
{
    Bet(coins);
    StackDeck(cards);
    DealOrDraw();
    for (int p = 1; p <= 5; ++p)
        ToggleHold(p);
}

std::set<int> HandCards()
{
    std::set<int> cards;
    for (int p = 1; p <= 5; ++p)
        cards.insert(Hand[p]);
    return cards;
}

TEST_F(GameTest, InitialiseGameSetsUpAnIdleTable)
{
    EXPECT_EQ(display.Caption(), "Zintra - 9/6 Jacks or Better - Orvane - Version 1.0.1");
    EXPECT_EQ(GameState.Credits, 10000);
    EXPECT_EQ(GameState.RevealDelay, 200);
    EXPECT_EQ(GameState.SoundEnabled, 1);
    EXPECT_EQ(DeckRemaining, 52);
    EXPECT_EQ(display.holds(), "-----");
    EXPECT_EQ(display.overlays(), "-----");

    // A restart keeps the version, the counters and a stake set in the new game window.
    GameState.Credits = 500;
    GameState.Runs = 7, GameState.CoinsInserted = 9, GameState.CoinsWon = 3;
    PayTable[Flush].Count = 2;
    display.setSoundMenu(false);
    InitialiseGame();
    EXPECT_EQ(display.Caption(), "Zintra - 9/6 Jacks or Better - Orvane - Version 1.0.1");
    EXPECT_EQ(GameState.Credits, 500);
    EXPECT_EQ(std::make_tuple(GameState.Runs, GameState.CoinsInserted, GameState.CoinsWon),
        std::make_tuple(7, 9, 3));
    EXPECT_EQ(PayTable[Flush].Count, 2);
    EXPECT_EQ(GameState.SoundEnabled, 0);

    GameState.Credits = 0;
    InitialiseGame();
    EXPECT_EQ(GameState.Credits, 10000);
}

TEST_F(GameTest, RefusedCommandsChangeNothingAtAll)
{
    const struct {
        const char *name;
        std::function<void()> setUp, command;
    } cases[] = {
        {"draw without a bet", [] {}, DealOrDraw},
        {"hold before the deal", [] { BetOne(); }, [] { ToggleHold(1); }},
        {"bet with no credits", [] { GameState.Credits = 0; }, BetOne},
        {"sixth coin", [] { Bet(5); }, BetOne},
        {"bet during a hand",
            [] {
                BetOne();
                DealOrDraw();
            },
            BetOne},
        {"hold after the draw",
            [] {
                BetOne();
                DealOrDraw();
                DealOrDraw();
            },
            [] { ToggleHold(2); }},
    };
    for (const auto &c : cases) {
        SetUp();
        c.setUp();
        const auto before = Fields(GameState);
        const std::string holds = display.holds(), overlays = display.overlays();
        display.log.clear();
        c.command();
        EXPECT_EQ(Fields(GameState), before) << c.name;
        EXPECT_TRUE(display.log.empty()) << c.name;
        EXPECT_EQ(display.holds(), holds) << c.name;
        EXPECT_EQ(display.overlays(), overlays) << c.name;
    }
}

TEST_F(GameTest, StatesMoveFromIdleThroughBettingAndDealtBackToIdle)
{
    BetOne();
    EXPECT_EQ(
        std::make_tuple(GameState.Credits, GameState.Bet, GameState.HandInPlay), std::make_tuple(9999, 1, 0));
    Bet(5);
    EXPECT_EQ(GameState.Bet, 5);
    EXPECT_EQ(GameState.Credits, 9995);

    DealOrDraw();
    EXPECT_EQ(std::make_tuple(GameState.HandInPlay, GameState.CardsDealt), std::make_tuple(1, 1));
    EXPECT_EQ(DeckRemaining, 47);
    ToggleHold(2);
    EXPECT_EQ(display.holds(), "-H---");
    EXPECT_EQ(display.overlays(), "-O---");
    ToggleHold(2);
    EXPECT_EQ(display.holds(), "-----");
    EXPECT_EQ(display.overlays(), "-----");

    DealOrDraw();
    EXPECT_EQ(
        std::make_tuple(GameState.Bet, GameState.HandInPlay, GameState.CardsDealt), std::make_tuple(0, 0, 0));
    EXPECT_EQ(GameState.Runs, 1);
    EXPECT_EQ(GameState.CoinsInserted, 5);
    EXPECT_EQ(DeckRemaining, 42);
}

TEST_F(GameTest, DealShowsCardsOneByOneThenNamesTheHandAndLightsIt)
{
    Bet(1);
    StackDeck("2d Jh 5c 7s Js");
    display.log.clear();
    DealOrDraw();
    // Each card: shown, pause, repaint, click.
    ASSERT_EQ(display.log.size(), 21u);
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(display.log[4 * (p - 1)].rfind("Card:" + std::to_string(p) + "=", 0), 0u);
        EXPECT_EQ(display.log[4 * (p - 1) + 1], "Pause:200");
        EXPECT_EQ(display.log[4 * (p - 1) + 2], "Repaint");
        EXPECT_EQ(display.log[4 * (p - 1) + 3], "Click");
    }
    EXPECT_EQ(display.log[20], "Message:Jacks or Better");
    // The cards come in any order: the two jacks make the hand, and they are the ones to hold.
    std::string jacks = "-----";
    for (int p = 1; p <= 5; ++p)
        if (Hand[p] == ParseCard("Jh") || Hand[p] == ParseCard("Js"))
            jacks[p - 1] = 'J';
    ASSERT_EQ(std::count(jacks.begin(), jacks.end(), 'J'), 2) << jacks;
    std::string top = jacks, bottom = jacks;
    std::replace(top.begin(), top.end(), 'J', 'Y');
    std::replace(bottom.begin(), bottom.end(), 'J', 'R');
    EXPECT_EQ(display.topLights, top);
    EXPECT_EQ(display.bottomLights, bottom);
}

// An adviser set for the hint lights its hold at the deal and at RelightHint, given the cards and
// the bet; without one the hint is the basic strategy's again.
TEST_F(GameTest, TheHintFollowsAnAdviserWhereOneIsSet)
{
    struct Unset {
        ~Unset() { SetHintAdviser({}); }
    } unset;
    int bet = 0;
    THand seen;
    SetHintAdviser([&](const THand &hand, int coins) {
        seen = hand;
        bet = coins;
        return 0b10001u;
    });
    Bet(3);
    StackDeck("Th Jh Qh Kh 2c");
    DealOrDraw();
    EXPECT_EQ(bet, 3);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(seen[p], Hand[p]);
    EXPECT_EQ(display.bottomLights, "R---R");
    EXPECT_EQ(BitsFromMask(HintHold()), 0b10001u);

    // The basic strategy: four to a royal flush, all but the two of clubs.
    SetHintAdviser({});
    EXPECT_EQ(display.bottomLights, "R---R");  // until relit
    RelightHint();
    std::string royal = "RRRRR";
    for (int p = 1; p <= 5; ++p)
        if (Hand[p] == ParseCard("2c"))
            royal[p - 1] = '-';
    EXPECT_EQ(display.bottomLights, royal);
    EXPECT_EQ(HintHold(), AdviseHold().Mask);

    DealOrDraw();
    RelightHint();  // no hand awaits its draw: the lights stay off
    EXPECT_EQ(display.bottomLights, "-----");
}

TEST_F(GameTest, RoyalFlushPays4000WithFiveCoinsAnd1000WithFour)
{
    const struct {
        int coins;
        int payout;
    } cases[] = {{5, 4000}, {4, 1000}, {1, 250}};
    for (const auto &c : cases) {
        SetUp();
        DealHeld(c.coins, "Ts Js Qs Ks As");
        display.log.clear();
        DealOrDraw();
        EXPECT_EQ(GameState.Credits, 10000 - c.coins + c.payout);
        EXPECT_EQ(GameState.CoinsWon, c.payout);
        EXPECT_EQ(PayTable[RoyalFlush].Count, 1);
        EXPECT_EQ(display.topLights, "YYYYY");
        EXPECT_EQ(display.count("Fanfare"), 1);
    }
}

TEST_F(GameTest, AllHeldDrawDealsNothingYetPaysAndCounts)
{
    DealHeld(3, "3s 3h Jd Jc 7s");
    EXPECT_EQ(display.holds(), "HHHHH");
    display.log.clear();
    DealOrDraw();
    EXPECT_EQ(display.count("Click"), 0);
    for (const auto &line : display.log) {
        EXPECT_NE(line.rfind("Card:", 0), 0u) << line;
        EXPECT_NE(line.rfind("Pause:", 0), 0u) << line;
    }
    EXPECT_EQ(display.message, "Two Pairs : You win 2 X 3 = 6");
    EXPECT_EQ(GameState.Credits, 10000 - 3 + 6);
    EXPECT_EQ(PayTable[TwoPairs].Count, 1);
    EXPECT_EQ(GameState.Runs, 1);
    // The final hand stays on the table until the next bet.
    EXPECT_EQ(display.holds(), "HHHHH");
    BetOne();
    EXPECT_EQ(display.holds(), "-----");
    EXPECT_EQ(display.topLights, "-----");
    EXPECT_EQ(display.message, "");
}

TEST_F(GameTest, DrawReplacesDiscardsWithCardsNotSeenInTheHand)
{
    SeedRandom(12345);
    for (int hand = 0; hand < 200; ++hand) {
        BetOne();
        DealOrDraw();
        const std::set<int> dealt = HandCards();
        ToggleHold(1);
        DealOrDraw();
        const int held = *dealt.begin() == Hand[1] ? 1 : 0;
        std::set<int> seen = dealt;
        for (int p = 2; p <= 5; ++p)
            seen.insert(Hand[p]);
        ASSERT_EQ(seen.size(), 9u) << held;  // five dealt, four new ones
    }
}

TEST_F(GameTest, ReturnDisplayShowsThePercentageWithTheUsersSeparator)
{
    for (const char *separator : {".", ","}) {
        SetUp();
        SetDecimalSeparator(separator);
        DealHeld(1, "Kd Ks 9c 4c 2h");
        DealOrDraw();
        EXPECT_EQ(display.returnText, std::string("100") + separator + "00%");
    }
    DealHeld(1, "2c 5d 7h 9s 3h");
    DealOrDraw();
    DealHeld(1, "2c 5d 7h 9s 3h");
    DealOrDraw();
    EXPECT_EQ(display.returnText, "33,33%");
    SetDecimalSeparator(".");
}

TEST_F(GameTest, SoundFollowsTheSwitchAndMarksOnlyWins)
{
    DealHeld(1, "2c 5d 7h 9s 3h");  // dealt with sound: five clicks
    EXPECT_EQ(display.count("Click"), 5);
    DealOrDraw();
    EXPECT_EQ(display.count("Fanfare"), 0);

    GameState.SoundEnabled = 0;
    display.log.clear();
    DealHeld(1, "Kd Ks 9c 4c 2h");
    DealOrDraw();
    EXPECT_EQ(display.count("Click"), 0);
    EXPECT_EQ(display.count("Fanfare"), 0);
}

TEST_F(GameTest, LastCreditLostOpensTheNewGameWindowAndStopsBetting)
{
    GameState.Credits = 1;
    DealHeld(1, "2c 5d 7h 9s 3h");
    EXPECT_EQ(display.newGameWindowOpened, 0);
    DealOrDraw();
    EXPECT_EQ(GameState.Credits, 0);
    EXPECT_EQ(display.newGameWindowOpened, 1);
    BetOne();
    DealOrDraw();
    EXPECT_EQ(GameState.Bet, 0);
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(display.newGameWindowOpened, 1);
}

TEST_F(GameTest, ResetStatisticsClearsCountersHitsAndReturnDisplay)
{
    DealHeld(2, "Kd Ks 9c 4c 2h");
    DealOrDraw();
    ResetStatistics();
    EXPECT_EQ(std::make_tuple(GameState.Runs, GameState.CoinsInserted, GameState.CoinsWon),
        std::make_tuple(0, 0, 0));
    for (const win &row : PayTable)
        EXPECT_EQ(row.Count, 0);
    EXPECT_EQ(display.returnText, "");
    EXPECT_EQ(PayTable[JacksOrBetter].Payout, 1);
}

TEST_F(GameTest, RandomCommandsKeepTheInvariants)
{
    std::mt19937 pick(2024);
    SeedRandom(2024);
    GameState.RevealDelay = 0;
    for (int step = 0; step < 20000; ++step) {
        switch (pick() % 10) {
        case 0:
        case 1:
        case 2: BetOne(); break;
        case 3:
        case 4:
        case 5: DealOrDraw(); break;
        case 6:
        case 7:
        case 8: ToggleHold(1 + static_cast<int>(pick() % 5)); break;
        default:
            if (pick() % 20 == 0) {
                if (pick() % 2)
                    GameState.Credits = static_cast<std::int32_t>(pick() % 4);
                InitialiseGame();
            }
            break;
        }
        ASSERT_GE(GameState.Bet, 0);
        ASSERT_LE(GameState.Bet, 5);
        ASSERT_EQ(GameState.HandInPlay, GameState.CardsDealt);
        if (GameState.CardsDealt == 1) {
            ASSERT_GE(GameState.Bet, 1);
            ASSERT_EQ(HandCards().size(), 5u);
        }
        std::int64_t hits = 0;
        for (const win &row : PayTable)
            hits += row.Count;
        ASSERT_EQ(hits, GameState.Runs);
        int left = 0;
        for (CardCode c = 1; c <= 52; ++c)
            left += CardInDeck(c);
        ASSERT_EQ(DeckRemaining, left);
    }
    EXPECT_GT(GameState.Runs, 100);
}

#ifndef NDEBUG
TEST(DisplayDeathTest, TheDisplayFailsLoudlyWithNoneAttached)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing attached yet
    EXPECT_DEATH(TheDisplay(), "no display attached");
}
#endif

// --- Simulation runner ----------------------------------------------------------------------

class SimulationTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SeedRandom(42);
        display.setBetIndex(0);
    }
    void Run(std::int32_t runs, int strategy)
    {
        GameState.SimulationStrategy = strategy;
        RunSimulation(runs);
    }
};

TEST_F(SimulationTest, PlaysAtLeastOneHandAndRestoresTheTable)
{
    for (std::int32_t runs : {0, -5, 1, 37}) {
        SetUp();
        GameState.SoundEnabled = 1;
        Run(runs, 1);
        EXPECT_EQ(GameState.Runs, std::max(runs, 1)) << runs;
        EXPECT_EQ(display.drawCaption, "Draw");
        EXPECT_TRUE(display.enabled);
        EXPECT_EQ(GameState.SimulationState, 0);
        EXPECT_EQ(GameState.RevealDelay, 200);
        EXPECT_EQ(GameState.SoundEnabled, 1);
        EXPECT_EQ(display.count("Click"), 0);
        EXPECT_EQ(display.count("Pause:200"), 0);
    }
}

TEST_F(SimulationTest, StopKeyEndsTheRunBetweenHands)
{
    display.stopAfterHands = 1;  // held from the start: one hand
    Run(1000, 2);
    EXPECT_EQ(GameState.Runs, 1);

    SetUp();
    display.stopAfterHands = 7;
    Run(1000, 2);
    EXPECT_EQ(GameState.Runs, 7);
    EXPECT_EQ(GameState.Bet, 0);
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(display.drawCaption, "Draw");
}

// Closing the main window ends the run after the hand in play and leaves the window closed.
TEST_F(SimulationTest, ClosingTheMainWindowEndsTheRunAndLeavesItClosed)
{
    display.closedAfterHands = 3;
    Run(1000, 2);
    EXPECT_EQ(GameState.Runs, 3);
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(GameState.SimulationState, 0);
    EXPECT_EQ(display.count("EndFastRun"), 1);
    EXPECT_EQ(display.mainWindowShown, 0);
    EXPECT_FALSE(display.enabled);
}

// The display hears where the run begins and ends, also when a stop key ends it early.
TEST_F(SimulationTest, OneFastRunSpansAllTheHands)
{
    for (int stopAfter : {-1, 2}) {
        SetUp();
        display.stopAfterHands = stopAfter;
        Run(5, 1);
        ASSERT_FALSE(display.log.empty());
        EXPECT_EQ(display.log.front(), "BeginFastRun") << stopAfter;
        EXPECT_EQ(display.log.back(), "EndFastRun") << stopAfter;
        EXPECT_EQ(display.count("BeginFastRun"), 1) << stopAfter;
        EXPECT_EQ(display.count("EndFastRun"), 1) << stopAfter;
        EXPECT_EQ(GameState.Runs, stopAfter < 0 ? 5 : 2);
    }
}

TEST_F(SimulationTest, BasicStrategyHoldsExactlyTheAdvisedCards)
{
    const struct {
        const char *dealt, *held;
    } cases[] = {
        {"Ts Js Qs Ks 3s", "Ts Js Qs Ks"},
        {"Kd Ks 9c 4c 2h", "Kd Ks"},
        {"5h 6c 7d 8s Kh", "5h 6c 7d 8s"},
        {"As 3s 5s 8h 9c", "As 3s 5s"},
        {"Qs Ts 4h 5c 2d", "Qs Ts"},
        {"Th Jh Qh Kh Ah", "Th Jh Qh Kh Ah"},
        {"2c 5d 7h 9s 3h", ""},
    };
    for (const auto &c : cases) {
        SetUp();
        BetOne();
        StackDeck(c.dealt);
        DealOrDraw();
        ReturnToDeck("6d 3d 4d 6h 8c");  // something to draw
        const THand dealt = Hand;
        ApplyAdvisedHolds();
        const std::string held = std::string(" ") + c.held + " ";
        std::string expected;
        for (int p = 1; p <= 5; ++p) {
            std::string card(1, ' ');
            (card += CardText(Hand[p])) += ' ';
            const bool hold = held.find(card) != std::string::npos;
            expected += hold ? 'H' : '-';
        }
        EXPECT_EQ(display.holds(), expected) << c.dealt;
        EXPECT_EQ(display.overlays(), "-----") << c.dealt;
        DealOrDraw();
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(Hand[p] == dealt[p], expected[p - 1] == 'H') << c.dealt << " position " << p;
    }
    const std::string finalHolds = display.holds();
    ApplyAdvisedHolds();  // no hand dealt: nothing happens
    EXPECT_EQ(display.holds(), finalHolds);
}

TEST_F(SimulationTest, AdvisedHoldsFollowTheCardsOnTheTable)
{
    BetOne();
    StackDeck("2c 5d 7h 9s 3h");  // nothing to hold
    DealOrDraw();
    EXPECT_EQ(display.bottomLights, "-----");
    SetHand("Kd Ks 9c 4c 2h");  // other cards since the deal: advised anew
    ApplyAdvisedHolds();
    EXPECT_EQ(display.holds(), "HH---");
}

TEST_F(SimulationTest, NoStrategyDrawsFiveNewCards)
{
    Run(200, 1);
    std::vector<int> shown;  // ten faces a hand: the deal, then the draw
    for (const auto &line : display.log)
        if (line.rfind("Card:", 0) == 0)
            shown.push_back(std::stoi(line.substr(line.find('=') + 1)));
    ASSERT_EQ(shown.size(), 2000u);
    for (std::size_t hand = 0; hand < 200; ++hand) {
        const std::set<int> cards(shown.begin() + 10 * hand, shown.begin() + 10 * hand + 10);
        ASSERT_EQ(cards.size(), 10u) << "hand " << hand;
    }
}

TEST_F(SimulationTest, BetsTheChosenCoinsAsFarAsCreditsGo)
{
    display.setBetIndex(2);  // "3"
    Run(10, 1);
    EXPECT_EQ(GameState.CoinsInserted, 30);
    EXPECT_EQ(GameState.Credits, 10000 - 30 + GameState.CoinsWon);

    // Five coins chosen, three credits left: a royal flush is paid at three coins.
    SetUp();
    display.setBetIndex(4);
    GameState.Credits = 3;
    display.afterClearCards = [] { StackDeck("Ts Js Qs Ks As"); };
    Run(1, 2);
    EXPECT_EQ(GameState.CoinsInserted, 3);
    EXPECT_EQ(GameState.CoinsWon, 750);
    EXPECT_EQ(GameState.Credits, 750);

    SetUp();
    display.setBetIndex(-1);  // nothing chosen: nothing is bet
    Run(5, 1);
    EXPECT_EQ(GameState.Runs, 0);
}

TEST_F(SimulationTest, RunningOutOfCreditsCountsOnWithoutBetting)
{
    GameState.Credits = 10;
    // Ten cards of which no five make a paying hand.
    display.afterClearCards = [] { StackDeck("2d 3h 4s 6c 7d 8h Ts Jc Kd Ah"); };
    std::string lastCaption;
    display.onProcessMessages = [&] { lastCaption = display.drawCaption; };
    Run(100, 1);
    EXPECT_EQ(GameState.Runs, 10);
    EXPECT_EQ(display.newGameWindowOpened, 1);
    EXPECT_EQ(lastCaption, "100");
    EXPECT_EQ(display.pumped, 100);
    EXPECT_EQ(display.drawCaption, "Draw");
    EXPECT_TRUE(display.enabled);
}

// A new game started in the new game window while the run goes on (the credits ran out at
// hand 2, the player starts over with 50 at hand 4): the restart happens inside that message
// handling, the fast run ends right there, and the remaining hands are played with the new
// credits at the normal pace, on screen, with the card clicks of the "Sound on" item.
TEST_F(SimulationTest, NewGameDuringTheRunPlaysOnWithTheNewCreditsAtTheNormalPace)
{
    GameState.Credits = 2;
    display.afterClearCards = [] { StackDeck("2d 3h 4s 6c 7d 8h Ts Jc Kd Ah"); };
    display.onProcessMessages = [&] {
        if (display.pumped == 4) {
            EXPECT_EQ(GameState.Credits, 0);
            GameState.Credits = 50;  // the new game window's "Start New Game" and the restart
            InitialiseGame();
            display.log.emplace_back("restarted");
        }
    };
    Run(7, 1);
    EXPECT_EQ(GameState.Runs, 5);
    EXPECT_EQ(GameState.Credits, 47);
    EXPECT_EQ(GameState.RevealDelay, 200);  // the saved values come back at the end
    EXPECT_EQ(display.drawCaption, "Draw");
    EXPECT_EQ(display.mainWindowShown, 1);

    // The log from the restart on: the fast run ends at once, then three hands of ten cards,
    // each card paused for, painted and clicked, and each hand followed by the long pause.
    const auto restart = std::find(display.log.begin(), display.log.end(), "restarted");
    ASSERT_NE(restart, display.log.end());
    EXPECT_EQ(std::count(display.log.begin(), restart, "Pause:200"), 0);
    EXPECT_EQ(std::count(display.log.begin(), restart, "Click"), 0);
    ASSERT_NE(restart + 1, display.log.end());
    EXPECT_EQ(*(restart + 1), "EndFastRun");
    EXPECT_EQ(display.count("EndFastRun"), 1);
    std::vector<std::string> afterCards;  // what follows each card shown after the restart
    for (auto line = restart; line + 3 < display.log.end(); ++line)
        if (line->rfind("Card:", 0) == 0)
            afterCards.push_back(*(line + 1) + " " + *(line + 2) + " " + *(line + 3));
    EXPECT_EQ(afterCards, std::vector<std::string>(30, "Pause:200 Repaint Click"));
    EXPECT_EQ(std::count(restart, display.log.end(), "Pause:1600"), 3);
}

TEST(LongSimulation, NoStrategyFinalHandsFollowTheTextbookFrequencies)
{
    CountingDisplay display;
    StartFreshGame(display);
    SeedRandom(42);
    display.setBetIndex(0);
    GameState.Credits = 1000000;
    GameState.SimulationStrategy = 1;
    RunSimulation(200000);
    ASSERT_EQ(GameState.Runs, 200000);
    EXPECT_EQ(display.cardsShown, 2000000);
    EXPECT_EQ(display.returnTexts, 200000);
    EXPECT_EQ(display.pumped, 200000);
    // Full house and better are pooled so that every expected count is large.
    const double textbook[7] = {2062860, 337920, 123552, 54912, 10200, 5108, 3744 + 624 + 36 + 4};
    double chiSquare = 0;
    for (int k = 0; k < 7; ++k) {
        double observed = static_cast<double>(PayTable[k].Count);
        if (k == 6)
            for (int j = 7; j <= 9; ++j)
                observed += static_cast<double>(PayTable[j].Count);
        const double expected = 200000.0 * textbook[k] / 2598960.0;
        chiSquare += (observed - expected) * (observed - expected) / expected;
    }
    EXPECT_LT(chiSquare, 22.46);  // 6 degrees of freedom, p = 0.001
}

}  // namespace
