// The Bankroll tab on Qt's offscreen platform: nothing is worked out until it is shown; then it
// answers in words, plots, follows changed inputs, and prices the player's own record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "bankroll_tab.h"
#include "chart.h"
#include "risk_plot.h"
#include "trainer_window.h"
#include "windows.h"

namespace {

// Waits for the answer of the inputs as they are now.
bool waitForAnswer(BankrollTab &tab)
{
    return QTest::qWaitFor([&] { return tab.answered(); }, 20000);
}

TEST(BankrollTab, WorksOutNothingUntilShown)
{
    BankrollTab tab;
    tab.handsBox->setValue(500);
    QTest::qWait(50);
    EXPECT_FALSE(tab.answered());
    EXPECT_EQ(tab.answer->text(), "");
    EXPECT_FALSE(tab.resultShown());
}

TEST(BankrollTab, AnswersInWordsAndFollowsTheInputs)
{
    BankrollTab tab;
    tab.show();
    ASSERT_TRUE(waitForAnswer(tab));
    // 9/6 Jacks or Better, five coins, best play, 2,000 hands from 200 bets.
    EXPECT_TRUE(tab.answer->text().startsWith("With 200 bets (1,000 coins) you finish 2,000 hands 94."))
        << tab.answer->text().toStdString();
    EXPECT_TRUE(tab.details->text().contains("ruin is certain"));
    EXPECT_EQ(tab.survivalPlot->axisEnd() > 200, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.resultShown(); }, 20000));

    // A chance wanted: the published 202 bets for 95 %, then 571 for 10,000 hands. The inputs
    // change while the work runs: only the last answer shows.
    tab.askBox->setCurrentIndex(1);
    tab.handsBox->setValue(5000);
    tab.handsBox->setValue(10000);
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_EQ(tab.answer->text(), "To finish 10,000 hands 95.0 % of the time, bring 571 bets (2,855 coins).");
    tab.handsBox->setValue(2000);
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_EQ(tab.answer->text(), "To finish 2,000 hands 95.0 % of the time, bring 202 bets (1,010 coins).");

    // Cashback makes the long run a winner.
    tab.cashbackBox->setValue(1);
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_TRUE(tab.details->text().contains("7,256 bets make it 1 %")) << tab.details->text().toStdString();
}

TEST(BankrollTab, PricesThePlayersOwnRecord)
{
    BankrollTab tab;
    tab.askBox->setCurrentIndex(1);
    tab.setGivenAwayPerHand(0.02);
    tab.show();
    ASSERT_TRUE(waitForAnswer(tab));
    ASSERT_TRUE(tab.ownPlay->isVisibleTo(&tab));
    // 0.02 a hand more lost: more than the 202 bets of best play.
    const QString text = tab.ownPlay->text();
    EXPECT_TRUE(text.startsWith("Your play gives away 0.0200 coins per coin bet a hand"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("about 202 bets"));
    tab.setGivenAwayPerHand(-1);
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_FALSE(tab.ownPlay->isVisibleTo(&tab));
}

TEST(BankrollTab, TheBasicStrategyIsForNineSixOnly)
{
    BankrollTab tab;
    tab.gameBox->setCurrentIndex(tab.gameBox->findText("8/5 Bonus Poker"));
    tab.playBox->setCurrentIndex(BankrollTab::Basic);
    emit tab.playBox->activated(BankrollTab::Basic);
    tab.show();
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_TRUE(tab.answer->text().contains("The basic strategy is for 9/6 Jacks or Better"))
        << tab.answer->text().toStdString();
}

TEST(BankrollTab, PlaysByTheChartOfAFile)
{
    BankrollTab tab;
    tab.show();
    tab.playBox->setCurrentIndex(BankrollTab::Basic);
    emit tab.playBox->activated(BankrollTab::Basic);
    ASSERT_TRUE(waitForAnswer(tab));
    const QString byBasic = tab.answer->text();

    // The basic strategy written as a chart plays the same hands.
    QTemporaryDir folder;
    const QString path = folder.filePath("basic.chart");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(BasicChartText.data(), static_cast<qsizetype>(BasicChartText.size())));
    file.close();
    QString error;
    ASSERT_TRUE(tab.playByFile(path, error)) << error.toStdString();
    EXPECT_EQ(tab.playBox->currentIndex(), BankrollTab::Mine);
    ASSERT_TRUE(waitForAnswer(tab));
    EXPECT_EQ(tab.answer->text(), byBasic);

    // A file that does not parse is refused and the choice stays.
    const QString bad = folder.filePath("bad.chart");
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("4 to a royal flush\nfive aces and a joker\n");
    badFile.close();
    EXPECT_FALSE(tab.playByFile(bad, error));
    EXPECT_TRUE(error.startsWith("The chart was not taken: bad.chart: line 2")) << error.toStdString();
    EXPECT_FALSE(tab.playByFile(folder.filePath("none.chart"), error));
    EXPECT_TRUE(error.startsWith("The chart was not taken: none.chart: ")) << error.toStdString();
    EXPECT_EQ(tab.playBox->currentIndex(), BankrollTab::Mine);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // --screenshot FILE: the trainer window's Bankroll tab, as a picture.
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--screenshot")) {
        QTemporaryDir folder;
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
        CreateTestWindows();
        Form1->show();
        OpenTrainerWindow();
        TrainerWindow *trainer = TheTrainerWindow();
        trainer->tabs->setCurrentIndex(4);
        BankrollTab *tab = trainer->bankroll;
        tab->askBox->setCurrentIndex(1);
        tab->setGivenAwayPerHand(0.0125);
        if (!QTest::qWaitFor([&] { return tab->answered() && tab->resultShown(); }, 30000))
            return 1;
        // Tall enough for the whole tab, as on a large screen.
        trainer->setFixedSize(trainer->width(), tab->sizeHint().height() + trainer->tabs->tabBar()->height());
        QTest::qWait(50);
        return QTest::qWaitForWindowExposed(trainer) && trainer->grab().save(QString::fromLocal8Bit(argv[2]))
            ? 0
            : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
