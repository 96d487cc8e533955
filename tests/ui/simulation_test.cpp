// Simulations started through the real windows on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "game.h"
#include "new_game.h"
#include "poker.h"
#include "simul.h"
#include "windows.h"

namespace {

class Simulation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateWindowsOnce()); }

    void SetUp() override
    {
        for (QWidget *side : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)})
            side->hide();
        Form1->setEnabled(true);
        Form1->SoundOn1->setChecked(false);
        GameState = TGameState{};
        InitialiseGame();
        SeedRandom(77);
    }

    // Opens the setup window from the menu, fills it in and presses "Go".
    static void startFromMenu(const QString &hands, QRadioButton *strategy, int betIndex)
    {
        Form1->Simulate1->trigger();
        ASSERT_TRUE(Form4->isVisible());
        Form4->Edit1->setText(hands);
        strategy->setChecked(true);
        Form4->ComboBox1->setCurrentIndex(betIndex);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
    }

    static void waitForTheRunToEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return GameState.SimulationState == 0 && GameState.Runs != 0; }));
    }

    static void press(QEvent::Type type, Qt::Key key)
    {
        QKeyEvent event(type, key, {});
        QApplication::sendEvent(Form1->Button1, &event);
    }
};

TEST_F(Simulation, GoRunsTheHandsAndHandsTheWindowBack)
{
    startFromMenu("300", Form4->RadioButton1, 1);  // No Strategy, two coins
    waitForTheRunToEnd();
    EXPECT_EQ(GameState.Runs, 300);
    EXPECT_EQ(GameState.CoinsInserted, 600);
    EXPECT_EQ(GameState.Credits, 10000 - 600 + GameState.CoinsWon);
    EXPECT_EQ(Form1->Button6->text(), "Draw");
    EXPECT_EQ(Form1->Edit2->text(), QString::number(GameState.Credits).rightJustified(6, '0'));
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(GameState.RevealDelay, 200);

    // The table takes input again: the bet key bets.
    QTest::keyClick(Form1->Button1, 'z');
    EXPECT_EQ(GameState.Bet, 1);
}

TEST_F(Simulation, HoldingEscapeStopsALongRunBetweenHands)
{
    QTimer::singleShot(30, [] { press(QEvent::KeyPress, Qt::Key_Escape); });
    GameState.SimulationRuns = 100000;
    GameState.SimulationStrategy = 2;
    GameState.SimulationState = 1;
    Form1->FormActivate();
    press(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_GT(GameState.Runs, 0);
    EXPECT_LT(GameState.Runs, 100000);
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(GameState.Bet, 0);
    EXPECT_EQ(Form1->Button6->text(), "Draw");
    EXPECT_TRUE(Form1->isEnabled());
}

TEST_F(Simulation, RunningOutOfCreditsLeavesTheNewGameWindowOpen)
{
    GameState.Credits = 4;
    Form4->ComboBox1->setCurrentIndex(4);
    GameState.SimulationRuns = 50;
    GameState.SimulationStrategy = 1;
    GameState.SimulationState = 1;
    Form1->FormActivate();
    EXPECT_LT(GameState.Runs, 50);  // four credits last a few hands at most
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(Form1->isEnabled());  // enabled at the end, with the new game window over it
    EXPECT_EQ(Form1->Button6->text(), "Draw");
}

// A run of every hand there is, with three credits: when they run out, the player starts a
// new game with three credits again. The restart happens inside the click, before the run plays
// on; the next hands are played with those credits (and what they win) at the normal pace until
// they run out again, when Escape ends the run.
TEST_F(Simulation, NewGameStartedDuringARunRestartsAtOnceAndPlaysOnAtTheNormalPace)
{
    constexpr int Delay = 10;  // a shorter pace than the game's 200 ms, to keep the test short
    GameState.Credits = 3;
    Form4->ComboBox1->setCurrentIndex(0);
    std::int64_t runsAtRestart = -1, wonAtRestart = 0;
    QElapsedTimer sinceRestart;
    QTimer watch;
    int looks = 0, stale = 0;  // looks at the credits display between the hands after the restart
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!Form3->isVisible()) {
            if (runsAtRestart >= 0) {  // the hands are shown as they are played
                ++looks;
                stale += Form1->Edit2->text() != QString::number(GameState.Credits).rightJustified(6, '0');
            }
            return;
        }
        if (runsAtRestart >= 0) {  // the new credits are gone too
            press(QEvent::KeyPress, Qt::Key_Escape);
            watch.stop();
            return;
        }
        EXPECT_EQ(GameState.Credits, 0);
        EXPECT_EQ(GameState.SimulationState, 2);
        runsAtRestart = GameState.Runs;
        wonAtRestart = GameState.CoinsWon;
        Form3->Edit1->setText(QStringLiteral("3"));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        EXPECT_FALSE(Form3->isVisible());
        EXPECT_EQ(GameState.Runs, runsAtRestart);
        EXPECT_EQ(GameState.Credits, 3);
        EXPECT_EQ(GameState.RevealDelay, 200);
        GameState.RevealDelay = Delay;
        sinceRestart.start();
    });
    watch.start(1);
    GameState.SimulationRuns = 2147483647;
    GameState.SimulationStrategy = 1;
    GameState.SimulationState = 1;
    Form1->FormActivate();
    press(QEvent::KeyRelease, Qt::Key_Escape);
    ASSERT_GE(runsAtRestart, 3);
    // One coin a hand: the three new credits and what they won were played.
    const std::int64_t handsAfter = GameState.Runs - runsAtRestart;
    EXPECT_EQ(handsAfter, 3 + GameState.CoinsWon - wonAtRestart);
    EXPECT_EQ(GameState.CoinsInserted, GameState.Runs);
    EXPECT_EQ(GameState.Credits, 0);
    // Ten cards a hand, each paused for, and the pause after each hand.
    EXPECT_GE(sinceRestart.elapsed(), handsAfter * (10 * Delay + 8 * Delay));
    EXPECT_GE(looks, handsAfter - 1);  // after the last hand the new game window is open
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(GameState.SimulationState, 0);
    EXPECT_EQ(GameState.RevealDelay, 200);
    EXPECT_EQ(Form1->Button6->text(), "Draw");
    EXPECT_TRUE(Form3->isVisible());
    CloseToMainWindow(Form3);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
