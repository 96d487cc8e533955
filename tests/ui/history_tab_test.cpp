// The History tab on its own, over a history in a folder of the test's own: its figures in
// words and numbers, Reset after asking, Export as CSV, a file it cannot use, drilling a
// confusion. On Qt's offscreen platform.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <random>

#include "card_grid.h"
#include "chart.h"
#include "chart_fingerprint.h"
#include "records.h"
#include "history_tab.h"
#include "progress_plot.h"
#include "recording_display.h"
#include "drill_choice.h"
#include "practice_tab.h"
#include "trainer_window.h"
#include "windows.h"

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr std::int64_t Coin = CommonDraws;

JudgedDecision Decided(DecisionMode mode, const char *game, std::int64_t value, std::int64_t best, int bet = 5)
{
    JudgedDecision r;
    r.When = 1'765'000'000'000;
    r.Mode = mode;
    r.Game = game;
    r.Bet = bet;
    r.Hand = Cards("Kh Qh 9h 5h 5d");
    r.Held = 0b11000;
    r.BestHeld = r.ChartHeld = 0b01111;
    r.Value = value;
    r.BestValue = r.ChartValue = best;
    return r;
}

JudgedDecision ByChart(int heldLine, const char *heldName, std::int64_t value)
{
    JudgedDecision r = Decided(DecisionMode::Practice, "jacks-or-better-9-6", value, 10 * Coin);
    r.Chart = "expert";
    r.ChartId = "00000000000e4e47";  // stored with its fingerprint, as every decision now is
    r.HeldLine = heldLine;
    r.HeldLineName = heldName;
    r.ChartLine = 8;
    r.ChartLineName = "4 to a flush";
    r.ChartValue = 10 * Coin;
    return r;
}

QStringList cells(const CardGrid *grid, std::size_t row)
{
    return row < grid->rows().size() ? grid->rows()[row].cells : QStringList();
}

class HistoryTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.filePath("history.sqlite3").toStdString();
        {
            // An earlier session: one decision at the table, right.
            HistoryStore earlier(path);
            ASSERT_TRUE(earlier.Add(Decided(DecisionMode::Table, "jacks-or-better-9-6", 5 * Coin, 5 * Coin)));
        }
        store = std::make_unique<HistoryStore>(path);
        // This session: held low pair twice and a line's own hold once where 4 to a flush was
        // right, at five coins, and a deuces wild hand at the table that gave away 2 coins at two.
        for (const JudgedDecision &r : {ByChart(9, "low pair", 9 * Coin), ByChart(9, "low pair", 8 * Coin),
                 ByChart(8, "4 to a flush", 10 * Coin), Decided(DecisionMode::Table, "deuces-wild", Coin, 3 * Coin, 2)})
            ASSERT_TRUE(store->Add(r));
        tab = std::make_unique<HistoryTab>(*store);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    }

    QTemporaryDir folder;
    std::string path;
    std::unique_ptr<HistoryStore> store;
    std::unique_ptr<HistoryTab> tab;
};

TEST_F(HistoryTabTest, ShowsThisSessionAndAllSessionsByGroupLineAndConfusion)
{
    EXPECT_FALSE(tab->problem->isVisible());
    EXPECT_EQ(tab->figures->titles(), (QStringList{"", "This session", "All sessions"}));
    // Given away: 1 + 2 + 0 coins at five coins and 2 at two, 5 coins in all in 4 decisions; per
    // coin bet 0.2 + 0.4 + 0 + 1 = 1.6, on average 0.4; over both sessions 1.6 / 5.
    EXPECT_EQ(cells(tab->figures, 0), (QStringList{"Decisions", "4", "5"}));
    EXPECT_EQ(cells(tab->figures, 1), (QStringList{"Right (best value)", "1 (25.0000%)", "2 (40.0000%)"}));
    EXPECT_EQ(cells(tab->figures, 2), (QStringList{"Given away per coin bet", "0.4000", "0.3200"}));
    EXPECT_EQ(cells(tab->figures, 3), (QStringList{"Given away in total", "5.0000", "5.0000"}));

    ASSERT_EQ(tab->scope->currentText(), "All sessions");
    EXPECT_EQ(tab->groups->titles(), (QStringList{"Source / game", "Decisions", "Right", "Per coin bet", "Total"}));
    ASSERT_EQ(tab->groups->rows().size(), 4u);
    EXPECT_EQ(cells(tab->groups, 0), (QStringList{"practice", "3", "33.3333%", "0.2000", "3.0000"}));
    EXPECT_EQ(cells(tab->groups, 1), (QStringList{"table", "2", "50.0000%", "0.5000", "2.0000"}));
    EXPECT_EQ(cells(tab->groups, 2), (QStringList{"deuces-wild", "1", "0.0000%", "1.0000", "2.0000"}));
    EXPECT_EQ(cells(tab->groups, 3), (QStringList{"jacks-or-better-9-6", "4", "50.0000%", "0.1500", "3.0000"}));
    // The chart's name, bold, over its lines.
    ASSERT_EQ(tab->lines->rows().size(), 2u);
    EXPECT_EQ(cells(tab->lines, 0), (QStringList{"", "expert"}));
    EXPECT_TRUE(tab->lines->rows()[0].bold);
    EXPECT_EQ(cells(tab->lines, 1), (QStringList{"8", "4 to a flush", "3", "2 (66.6667%)", "3.0000"}));
    ASSERT_EQ(tab->confusions->count(), 1);
    EXPECT_EQ(tab->confusions->item(0)->text(),
        "you held low pair where 4 to a flush was right: 2 times, 3.0000 coins (expert)");
    ASSERT_EQ(tab->plot->progress().size(), 2u);
    EXPECT_EQ(tab->plot->axisTop(), 0.5);  // the sessions' 0 and 0.4 coins per coin bet

    tab->scope->setCurrentIndex(0);  // this session
    ASSERT_EQ(tab->groups->rows().size(), 4u);
    EXPECT_EQ(cells(tab->groups, 1), (QStringList{"table", "1", "0.0000%", "1.0000", "2.0000"}));
}

TEST_F(HistoryTabTest, ADecisionStoredShowsAtTheNextRefresh)
{
    ASSERT_TRUE(store->Add(Decided(DecisionMode::Exam, "jacks-or-better-9-6", 0, 0)));
    tab->refresh();
    EXPECT_EQ(cells(tab->figures, 0), (QStringList{"Decisions", "5", "6"}));
}

TEST_F(HistoryTabTest, DrillsTheChosenConfusion)
{
    QSignalSpy drill(tab.get(), &HistoryTab::drillRequested);
    EXPECT_FALSE(tab->drillButton->isEnabled());
    tab->confusions->setCurrentRow(0);
    ASSERT_TRUE(tab->drillButton->isEnabled());
    QTest::mouseClick(tab->drillButton, Qt::LeftButton);
    ASSERT_EQ(drill.count(), 1);
    EXPECT_EQ(drill[0][0].toString(), "expert");
    EXPECT_EQ(drill[0][1].value<DrillTarget>(), (DrillTarget{8, 9}));
}

TEST_F(HistoryTabTest, ResetAsksFirstAndSaysWhatIsLost)
{
    EXPECT_EQ(tab->resetButton->text(), "Reset history...");
    const QString question = answerQuestion(tab->resetButton, "Cancel");
    EXPECT_EQ(question,
        "Reset the history?\nAll 5 decisions stored, of this session and every earlier one, are deleted: the "
        "figures, the chart lines, the confusions and the progress plot start again from nothing. This cannot "
        "be undone; Export as CSV keeps a copy.");
    EXPECT_TRUE(HistoryTab::resetDetail(1).startsWith(
        "The one decision stored, of this session or an earlier one, is deleted: the figures, "))
        << HistoryTab::resetDetail(1).toStdString();
    EXPECT_EQ(cells(tab->figures, 0), (QStringList{"Decisions", "4", "5"}));
    EXPECT_EQ(store->Figures(HistoryScope::Lifetime).Decisions, 5);

    answerQuestion(tab->resetButton, "Reset");
    EXPECT_EQ(cells(tab->figures, 0), (QStringList{"Decisions", "0", "0"}));
    EXPECT_EQ(HistoryStore(path).Figures(HistoryScope::Lifetime).Decisions, 0);
    EXPECT_TRUE(tab->plot->progress().empty());
}

TEST_F(HistoryTabTest, ExportsEveryDecisionAsCsv)
{
    const QString file = folder.filePath("export.csv");
    ASSERT_TRUE(tab->exportTo(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 7);  // the titles, five decisions, the empty rest after the last line end
    EXPECT_TRUE(lines[1].contains("table"));
    EXPECT_TRUE(lines[5].contains("deuces-wild"));
    EXPECT_FALSE(tab->exportTo(folder.filePath("no such folder/export.csv")));
}

// An export that fails on the way (here: past the process's file size limit) leaves the earlier
// export whole.
TEST_F(HistoryTabTest, AFailedExportLeavesTheEarlierOne)
{
    const QString file = folder.filePath("export.csv");
    ASSERT_TRUE(tab->exportTo(file));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray earlier = before.readAll();
    before.close();
    ASSERT_GT(earlier.size(), 200);

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{100, limit.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool exported = tab->exportTo(file);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(exported);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
}

TEST(HistoryTabProblem, AFileItCannotUseIsNamedInOneLine)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("history.sqlite3");
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a database, and no history either; the store must leave this alone");
    }
    HistoryStore store(file.toStdString(), 100);
    ASSERT_TRUE(store.Add(Decided(DecisionMode::Table, "jacks-or-better-9-6", 0, Coin)));
    ASSERT_TRUE(store.InMemory());
    HistoryTab tab(store);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    EXPECT_TRUE(tab.problem->isVisible());
    EXPECT_EQ(tab.problem->text(), QString::fromStdString(store.ProblemText()));
    EXPECT_FALSE(tab.problem->text().contains('\n'));
    EXPECT_EQ(cells(tab.figures, 0), (QStringList{"Decisions", "1", "1"}));
}

// A learner's history for the pictures in docs/: sessions a day apart, each of 40 to 80 hands
// judged by the basic chart, the holds better from session to session.
void FillSampleHistory(const std::string &path, int sessions)
{
    const ChartGame game;
    Chart chart;
    ChartError error;
    ParseChart(BasicChartText, game, chart, error);
    std::mt19937 random(2026);
    for (int s = 0; s < sessions; ++s) {
        HistoryStore store(path);
        const int hands = 40 + static_cast<int>(random() % 41);
        const double mistakes = 0.15 * (1 - double(s) / sessions) + 0.02;
        for (int h = 0; h < hands; ++h) {
            std::array<int, 52> deck{};
            std::iota(deck.begin(), deck.end(), 1);
            std::shuffle(deck.begin(), deck.end(), random);
            THand hand;
            for (int p = 1; p <= 5; ++p)
                hand[p] = static_cast<std::uint8_t>(deck[static_cast<std::size_t>(p - 1)]);
            const HandAnalysis analysis = AnalyseHand(hand, 5);
            int chartLine = -1;
            const unsigned chartHold = ChartHold(chart, hand, game, &chartLine);
            std::array<HoldFacts, 32> holds;
            DescribeHolds(hand, game, holds);
            unsigned held = chartHold;
            if (std::uniform_real_distribution<double>(0, 1)(random) < mistakes) {
                // A hold of a later line that the hand matches: the learner's usual mistake.
                std::vector<unsigned> later;
                for (unsigned bits = 0; bits < 32; ++bits)
                    for (std::size_t l = static_cast<std::size_t>(chartLine) + 1; l < chart.Lines.size(); ++l)
                        if (Matches(chart.Lines[l], holds[bits], game)) {
                            later.push_back(bits);
                            break;
                        }
                if (!later.empty())
                    held = later[random() % later.size()];
            }
            int heldLine = 0;
            for (std::size_t l = 0; l < chart.Lines.size() && heldLine == 0; ++l)
                if (Matches(chart.Lines[l], holds[held], game))
                    heldLine = static_cast<int>(l) + 1;
            JudgedDecision r;
            r.When = 1'763'000'000'000 + std::int64_t{s} * 86'400'000 + h * 9'000;
            r.Mode = h % 3 == 0 ? DecisionMode::Table : DecisionMode::Practice;
            r.Game = "jacks-or-better-9-6";
            r.Bet = 5;
            r.Hand = hand;
            r.Held = held;
            r.BestHeld = analysis.Ranked[0].Bits;
            r.ChartHeld = chartHold;
            r.Chart = "basic";
            r.ChartId = ChartFingerprint(chart);
            r.HeldLine = heldLine;
            r.HeldLineName = heldLine ? chart.Lines[static_cast<std::size_t>(heldLine - 1)].Text : "";
            r.ChartLine = chartLine + 1;
            r.ChartLineName = chart.Lines[static_cast<std::size_t>(chartLine)].Text;
            r.Value = ScaledValue(analysis.ForBits(held));
            r.BestValue = ScaledValue(analysis.Ranked[0]);
            r.ChartValue = ScaledValue(analysis.ForBits(chartHold));
            store.Add(r);
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // --screenshot FILE: the trainer window's History tab over a sample history, as a picture;
    // with ZINTRA_SHOT_PRACTICE set, its Practice tab drilling a confusion instead.
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--screenshot")) {
        CreateTestWindows();
        FillSampleHistory(DefaultHistoryPath(), 24);
        Form1->show();
        OpenTrainerWindow();
        const bool shot = [&] {
            TrainerWindow *trainer = TheTrainerWindow();
            if (qEnvironmentVariableIsSet("ZINTRA_SHOT_PRACTICE")) {
                trainer->drillInPractice("Basic strategy", {13, 14});
                trainer->drills->waitForDeals();
                QTest::keyClick(trainer->practice, Qt::Key_X);
                return QTest::qWaitForWindowExposed(trainer) && trainer->grab().save(QString::fromLocal8Bit(argv[2]));
            }
            trainer->tabs->setCurrentWidget(trainer->tabs->widget(3));
            // Tall enough for the whole tab, as on a large screen.
            trainer->resize(trainer->width(), trainer->history->sizeHint().height() + trainer->tabs->tabBar()->height());
            return QTest::qWaitForWindowExposed(trainer) && trainer->grab().save(QString::fromLocal8Bit(argv[2]));
        }();
        DestroyTrainerWindow();
        return shot ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();  // its work in the background ends before the static data it reads
    return failed;
}
