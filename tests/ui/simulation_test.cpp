// Simulations started through the real windows on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
