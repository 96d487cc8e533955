// The review schedule and the speed drill from the trainer window, by clocks the test moves, on
// Qt's offscreen platform with XDG_DATA_HOME at a folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "card_text.h"
#include "drill_choice.h"
#include "history_tab.h"
#include "practice_tab.h"
#include "trainer_window.h"
#include "windows.h"

namespace {

constexpr std::int64_t Day = 86'400'000;
constexpr std::int64_t Dec18 = 20805 * Day + 10 * 3'600'000;  // 2026-12-18 10:00 UTC

void choose(QComboBox *box, const char *text)
{
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

DealSource always(const char *text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return {"Always", [hand](std::mt19937_64 &) { return hand; }};
}

TrainerWindow *OpenTrainer()
{
    if (!CreateWindowsOnce())
        return nullptr;
    QTest::keyClick(Form1, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return TheTrainerWindow();
}

// A line missed is due at once, History counts it and practises it; answered right it goes a
// day out, and comes back the next day.
TEST(TrainerSchedule, AMissedLineIsDueAndPractisedFromHistory)
{
    TrainerWindow *trainer = OpenTrainer();
    ASSERT_NE(trainer, nullptr);
    std::int64_t now = Dec18;
    trainer->setScheduleClock([&now] { return now; });
    trainer->historyStore().Reset();
    trainer->tabs->setCurrentIndex(3);  // History
    EXPECT_FALSE(trainer->history->dueLine->isVisible());  // nothing scheduled yet

    PracticeTab *practice = trainer->practice;
    trainer->tabs->setCurrentWidget(practice);
    choose(practice->modeBox, "Practice");
    choose(trainer->drills->sourceBox, "Random");
    choose(practice->judgeBox, "Basic strategy");
    practice->session().SetDealSource(always("2h 5h 9h Kh 5c"));
    QTest::keyClick(practice, Qt::Key_X);  // deals
    QTest::keyClick(practice, Qt::Key_X);  // holds nothing where 4 to a flush (line 13) is right
    ASSERT_EQ(trainer->historyStore().LineStates(),
        (std::vector<LineState>{{"Basic strategy", practice->session().ChartId(), 13, 0, 20805, 20805}}));

    trainer->tabs->setCurrentIndex(3);  // History
    EXPECT_TRUE(trainer->history->dueLine->isVisible());
    EXPECT_EQ(trainer->history->dueLine->text(), "Due today: 1 line");
    ASSERT_TRUE(trainer->history->dueButton->isEnabled());

    choose(practice->judgeBox, "Expert chart");
    trainer->history->dueButton->click();
    EXPECT_EQ(trainer->tabs->currentWidget(), practice);
    EXPECT_EQ(practice->judgeBox->currentText(), "Basic strategy");
    EXPECT_EQ(trainer->drills->sourceBox->currentText(), "Lines due");
    trainer->drills->waitForDeals();
    EXPECT_EQ(trainer->drills->note->text(), "Drilling the lines of Basic strategy due today: 1.");

    // The line played right: due tomorrow, not today.
    JudgedDecision right = trainer->historyStore().Decisions(HistoryScope::Session).back();
    right.When = 0;
    right.Held = right.ChartHeld;
    right.Value = right.ChartValue;
    right.HeldLine = right.ChartLine;
    right.Kind = RuleDistance::ChartPlay;
    trainer->recordDecision(right);
    trainer->tabs->setCurrentIndex(3);  // History
    trainer->history->refresh();
    EXPECT_EQ(trainer->history->dueLine->text(), "Due today: 0 lines");
    EXPECT_FALSE(trainer->history->dueButton->isEnabled());
    EXPECT_FALSE(trainer->practiseDue());
    now += Day;
    trainer->history->refresh();
    EXPECT_EQ(trainer->history->dueLine->text(), "Due today: 1 line");

    // Reset takes the schedule with the history.
    trainer->history->resetHistory();
    EXPECT_FALSE(trainer->history->dueLine->isVisible());
    trainer->tabs->setCurrentIndex(0);
}

// A speed drill ends when its time is up, by itself or at the next key, with its figures and the
// best so far; its decisions are kept as practice.
TEST(TrainerSchedule, ASpeedDrillShowsItsFiguresAndTheBestSoFar)
{
    TrainerWindow *trainer = OpenTrainer();
    ASSERT_NE(trainer, nullptr);
    trainer->historyStore().Reset();
    PracticeTab *practice = trainer->practice;
    trainer->tabs->setCurrentWidget(practice);
    std::int64_t now = 1'000;
    practice->session().SetClock([&now] { return now; });
    choose(trainer->drills->sourceBox, "Random");
    choose(practice->judgeBox, "Basic strategy");
    choose(practice->modeBox, "Speed 60 s");
    practice->session().SetDealSource(always("2h 5h 9h Kh 5c"));
    EXPECT_EQ(practice->status->text(), "Speed: 1:00 left, 0 hands");

    QTest::keyClick(practice, Qt::Key_X);  // deals: the time runs
    now = 16'500;
    for (const char *keys : {"asdfx", "asdfx", "sgx"})
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(practice, *k);
    EXPECT_EQ(practice->status->text(), "Speed: 0:45 left, 3 hands");
    EXPECT_TRUE(practice->verdict->text().isEmpty());  // no verdicts while the time runs
    now = 61'000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return practice->session().State() == PracticeState::SpeedOver; }, 5000));
    EXPECT_EQ(practice->verdict->text(),
        "Speed, 60 s: 3 decisions, 3.0 a minute; 2 right (66.6667%); given away 0.1297 per coin bet\n"
        "Your best so far at 60 s.");
    for (const JudgedDecision &d : trainer->historyStore().Decisions(HistoryScope::Session))
        EXPECT_EQ(d.Mode, DecisionMode::Practice);

    // A second, slower drill, ended by a key after the time: the first stays the best.
    QTest::keyClick(practice, Qt::Key_X);
    EXPECT_EQ(practice->status->text(), "Speed: 1:00 left, 0 hands");
    for (const char *k = "asdfx"; *k; ++k)
        QTest::keyClick(practice, *k);
    now += 60'000;
    QTest::keyClick(practice, Qt::Key_X);
    EXPECT_EQ(practice->session().State(), PracticeState::SpeedOver);
    EXPECT_EQ(practice->verdict->text(),
        "Speed, 60 s: 1 decision, 1.0 a minute; 1 right (100.0000%); given away 0.0000 per coin bet\n"
        "Best so far: 3 decisions, 2 right; given away 0.1297 per coin bet.");
    choose(practice->modeBox, "Practice");
    trainer->tabs->setCurrentIndex(0);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();
    return failed;
}
