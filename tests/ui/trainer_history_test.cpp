// The trainer's lasting record from the windows: no file while the trainer is unused, a row per
// decision judged with it open. On Qt's offscreen platform, with XDG_DATA_HOME at a folder of
// the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <sqlite3.h>

#include <vector>

#include "game.h"
#include "records.h"
#include "drill_choice.h"
#include "strategy_tab.h"
#include "poker.h"
#include "practice_tab.h"
#include "trainer_window.h"
#include "windows.h"

namespace {

// Bets one coin, deals, holds the first card and draws; returns the hand dealt.
THand PlayHand()
{
    QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    const THand dealt = Hand;
    QTest::mouseClick(holdButton(1), Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    return dealt;
}

std::int64_t RowsIn(const QString &file)
{
    sqlite3 *db = nullptr;
    std::int64_t rows = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM decisions", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

TEST(TrainerHistory, NothingIsWrittenWithoutTheTrainerAndEachJudgedHandIsARow)
{
    ASSERT_TRUE(CreateWindowsOnce());
    Form1->SoundOn1->setChecked(false);
    GameState = TGameState{};
    InitialiseGame();
    GameState.RevealDelay = 0;
    SeedRandom(12);
    const QDir data(TestDataFolder());

    for (int i = 0; i < 3; ++i)
        PlayHand();
    ASSERT_EQ(GameState.CardsDealt, 0);
    EXPECT_TRUE(data.isEmpty()) << data.entryList().join(", ").toStdString();

    QTest::keyClick(Form1, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(TheTrainerWindow(), nullptr);
    EXPECT_TRUE(data.isEmpty());  // opening it reads and writes nothing yet
    std::vector<THand> dealt;
    for (int i = 0; i < 3; ++i)
        dealt.push_back(PlayHand());

    EXPECT_EQ(RowsIn(data.filePath("zintra/history.sqlite3")), 3);
    HistoryStore &history = TheTrainerWindow()->historyStore();
    EXPECT_FALSE(history.InMemory()) << history.ProblemText();
    const std::vector<JudgedDecision> stored = history.Decisions(HistoryScope::Session);
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_TRUE(std::equal(dealt[i].Card, dealt[i].Card + 5, stored[i].Hand.Card)) << i;
        EXPECT_EQ(stored[i].Mode, DecisionMode::Table);
        EXPECT_EQ(stored[i].Game, "jacks-or-better-9-6");
        EXPECT_EQ(stored[i].Bet, 1);
        EXPECT_EQ(stored[i].Held, 1u);
        EXPECT_EQ(stored[i].Chart, "");
    }

    // A practice hand, judged by the basic chart: a fourth row, from practice, with its lines.
    TrainerWindow *trainer = TheTrainerWindow();
    trainer->tabs->setCurrentWidget(trainer->practice);
    const int basic = trainer->practice->judgeBox->findText("Basic strategy");
    ASSERT_GE(basic, 0);
    trainer->practice->judgeBox->setCurrentIndex(basic);
    emit trainer->practice->judgeBox->activated(basic);
    QTest::keyClick(trainer->practice, Qt::Key_X);  // deals
    QTest::keyClick(trainer->practice, Qt::Key_X);  // holds nothing
    EXPECT_EQ(RowsIn(data.filePath("zintra/history.sqlite3")), 4);
    const std::vector<JudgedDecision> all = history.Decisions(HistoryScope::Session);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(SourceName(all[3].Mode), "practice");
    EXPECT_EQ(all[3].Chart, "Basic strategy");
    EXPECT_GE(all[3].ChartLine, 1);

    // A confusion chosen in the History tab is drilled in Practice.
    trainer->drillInPractice("Basic strategy", {13, 14});
    EXPECT_EQ(trainer->tabs->currentWidget(), trainer->practice);
    EXPECT_EQ(trainer->drills->sourceBox->currentText(), "One line");
    trainer->drills->waitForDeals();
    EXPECT_EQ(trainer->drills->note->text(), "Drilling 4 to a flush (line 13) where low pair (line 14) is there too.");

    // So is a line selected in the Strategy tab (the expert chart, judging the table by the best
    // play), while Practice plays another game: it goes back to the chart's.
    const int bonus =
        trainer->practice->gameBox->findText(QString::fromStdString(FindGame("bonus-poker-8-5")->Name));
    ASSERT_GE(bonus, 0);
    trainer->practice->gameBox->setCurrentIndex(bonus);
    emit trainer->practice->gameBox->activated(bonus);
    ASSERT_EQ(trainer->practice->session().Settings().Played.Id, "bonus-poker-8-5");
    StrategyTab *strategy = trainer->strategy;
    trainer->tabs->setCurrentWidget(strategy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strategy->study() != nullptr; }, 60000));
    strategy->lines->setCurrentCell(1, 1);
    ASSERT_TRUE(strategy->drillButton->isEnabled());
    strategy->drillButton->click();
    EXPECT_EQ(trainer->tabs->currentWidget(), trainer->practice);
    EXPECT_EQ(trainer->drills->sourceBox->currentText(), "One line");
    trainer->drills->waitForDeals();
    EXPECT_TRUE(trainer->drills->note->text().startsWith("Drilling ")) << trainer->drills->note->text().toStdString();
    EXPECT_TRUE(trainer->drills->note->text().contains("(line 2)")) << trainer->drills->note->text().toStdString();
    EXPECT_TRUE(trainer->drills->note->text().endsWith("(line 2) in 9/6 Jacks or Better."))
        << trainer->drills->note->text().toStdString();
    EXPECT_EQ(trainer->practice->session().Settings().Played.Id, "jacks-or-better-9-6");
    EXPECT_EQ(trainer->practice->judgeBox->currentText(), "Expert chart");
    trainer->tabs->setCurrentIndex(0);
    trainer->hide();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();  // its work in the background ends before the static data it reads
    return failed;
}
