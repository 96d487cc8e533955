// The Practice tab on Qt's offscreen platform, driven by keyboard and mouse alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "card_grid.h"
#include "card_text.h"
#include "chart_presets.h"
#include "controls.h"
#include "games.h"
#include "practice_tab.h"
#include "tier_chart.h"
#include "why_view.h"
#include "windows.h"

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

THand handOf(const char *text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return hand;
}

// The same hand every time.
DealSource always(const char *text)
{
    const THand hand = handOf(text);
    return {"Always", [hand](std::mt19937_64 &) { return hand; }};
}

class PracticeTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Form1)
            CreateTestWindows();  // the card faces and the HOLD picture
        tab = std::make_unique<PracticeTab>(nullptr, 1);
        tab->show();
        tab->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    }

    void keys(const char *typed)
    {
        for (const char *c = typed; *c; ++c)
            QTest::keyClick(tab.get(), *c);
    }
    void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::unique_ptr<PracticeTab> tab;
};

TEST_F(PracticeTabTest, DealsHoldsJudgesAndDealsAgainByKeyboard)
{
    EXPECT_EQ(tab->verdict->text(), "Press Space or x to deal.");
    EXPECT_TRUE(tab->hasFocus());
    QTest::keyClick(tab.get(), Qt::Key_Space);
    ASSERT_EQ(tab->session().State(), PracticeState::Deciding);
    for (TImage *card : tab->cards)
        EXPECT_FALSE(card->picture().isNull());
    EXPECT_EQ(tab->payTable->rows().size(), 9u);  // the lines of 9/6 Jacks or Better
    EXPECT_EQ(tab->payTable->rows()[0].cells, (QStringList{"Royal Flush", "4000"}));

    keys("a;");  // card 1 and card 5
    EXPECT_EQ(tab->session().Held(), 0x11u);
    EXPECT_TRUE(tab->overlays[0]->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->marks[4]->text(), "HELD");
    EXPECT_FALSE(tab->overlays[1]->isVisibleTo(tab.get()));
    keys("h");  // card 1 again: released
    EXPECT_EQ(tab->session().Held(), 0x10u);

    QTest::keyClick(tab.get(), Qt::Key_Return);
    ASSERT_EQ(tab->session().State(), PracticeState::Judged);
    const JudgedDecision &d = tab->session().LastDecision();
    EXPECT_EQ(tab->verdict->text().toStdString(), DecisionText(d));
    EXPECT_TRUE(tab->distance->isVisibleTo(tab.get()));
    EXPECT_TRUE(tab->distance->text().endsWith(QString::fromUtf8(std::string(DecisionWord(d)).c_str())));
    EXPECT_EQ(tab->bestHolds->rows().size(), 5u);
    EXPECT_TRUE(tab->drawLine->text().isEmpty());  // off by default
    tab->drawBox->setChecked(true);
    EXPECT_TRUE(tab->drawLine->text().startsWith("Draw: "));

    const THand before = tab->session().Hand();
    keys("s");  // any key deals the next hand after the verdict
    EXPECT_EQ(tab->session().State(), PracticeState::Deciding);
    EXPECT_EQ(tab->session().Held(), 0u);
    EXPECT_NE(std::string(before.Card, before.Card + 5), std::string(tab->session().Hand().Card, tab->session().Hand().Card + 5));
    EXPECT_FALSE(tab->distance->isVisibleTo(tab.get()));

    // The mouse: a click on a card holds it.
    QTest::mouseClick(tab->cards[2], Qt::LeftButton);
    EXPECT_EQ(tab->session().Held(), 0x4u);
    QTest::mouseClick(tab->overlays[2], Qt::LeftButton);
    EXPECT_EQ(tab->session().Held(), 0u);
    EXPECT_EQ(tab->session().Record().Decisions, 1);
}

TEST_F(PracticeTabTest, ChartVerdictWithItsLinesAndDistance)
{
    choose(tab->judgeBox, 4);  // "Basic strategy"
    tab->session().SetDealSource(always("2h 5h 9h Kh 5c"));
    keys("x");  // deals
    keys("sgx");
    EXPECT_EQ(tab->verdict->text(),
        QString::fromUtf8("Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.3891 against the "
                          "chart, 0.3891 against the best."));
    // The next line, but 0.3891 given away per coin: a mistake by its cost.
    EXPECT_EQ(tab->distance->text(), QString::fromUtf8("\u2717 Next line"));
    EXPECT_EQ(tab->bestHolds->rows()[1].cells, (QStringList{QString::fromUtf8("5\u2665 5\u2663"), "0.8237"}));
    EXPECT_TRUE(tab->bestHolds->rows()[1].bold);  // the player's hold
    // Why, in numbers: 9 of the 47 cards left are hearts, a flush pays 6 a coin.
    EXPECT_TRUE(tab->why->isVisibleTo(tab.get()));
    EXPECT_TRUE(tab->why->sentence->text().startsWith(QString::fromUtf8(
        "The difference comes from Flush: the chart's hold (2\u2665 5\u2665 9\u2665 K\u2665) ends there on 9 of 47 "
        "draws (1.1489 per coin bet), yours (5\u2665 5\u2663) on 0 of 16,215 (0.0000); yours does better on ")))
        << tab->why->sentence->text().toStdString();
    EXPECT_TRUE(tab->why->table->text().contains("All draws"));
    // The chart words of the verdict, on hover.
    EXPECT_TRUE(tab->verdict->toolTip().startsWith("Low pair: ")) << tab->verdict->toolTip().toStdString();
    keys(" asdfx");
    EXPECT_EQ(tab->distance->text(), QString::fromUtf8("\u2713 Chart play"));
    EXPECT_FALSE(tab->why->isVisibleTo(tab.get()));
}

TEST_F(PracticeTabTest, LessonAndExamByKeyboard)
{
    choose(tab->judgeBox, 4);
    choose(tab->modeBox, 0);  // Lesson
    tab->session().SetDealSource(always("2h 5h 9h Kh 5c"));
    keys("x");
    keys("x");
    EXPECT_EQ(tab->verdict->text(), "Try again");
    keys("x");
    EXPECT_EQ(tab->verdict->text(), "Look for: 4 to a flush (line 13)");
    keys("x");
    EXPECT_EQ(tab->verdict->text(), QString::fromUtf8("Hold: 2\u2665 5\u2665 9\u2665 K\u2665"));
    keys("asdfx");
    EXPECT_EQ(tab->session().State(), PracticeState::Judged);

    choose(tab->modeBox, 2);  // Exam of 25 hands
    keys("x");
    EXPECT_EQ(tab->status->text(), "Exam: hand 1 of 25");
    for (int i = 0; i < 24; ++i)
        keys("asdfx");
    EXPECT_EQ(tab->status->text(), "Exam: hand 25 of 25");
    EXPECT_TRUE(tab->verdict->text().isEmpty());  // no feedback during the exam
    keys("sgx");
    EXPECT_EQ(tab->session().State(), PracticeState::ExamOver);
    EXPECT_TRUE(tab->verdict->text().startsWith("Exam: 24 of 25 right; given away 0.0156 per hand per coin bet"))
        << tab->verdict->text().toStdString();
}

TEST_F(PracticeTabTest, WildDeucesAndAChartThatDoesNotFit)
{
    choose(tab->judgeBox, 4);  // the basic strategy: not for Deuces Wild
    const int deuces = tab->gameBox->findText(QString::fromStdString(FindGame("deuces-wild-full-pay")->Name));
    ASSERT_GE(deuces, 0);
    choose(tab->gameBox, deuces);
    EXPECT_EQ(tab->judgeBox->currentIndex(), 0);  // back to the best play
    EXPECT_TRUE(tab->verdict->text().startsWith("Basic strategy: ")) << tab->verdict->text().toStdString();
    const auto *choices = qobject_cast<QStandardItemModel *>(tab->judgeBox->model());
    EXPECT_FALSE(choices->item(4)->isEnabled());  // no longer offered for this game
    EXPECT_TRUE(choices->item(3)->isEnabled());
    tab->session().SetDealSource(always("2h 9d 2s Kc 7h"));
    keys("x");
    EXPECT_EQ(tab->marks[0]->text(), "WILD");
    EXPECT_EQ(tab->marks[1]->text(), "");
    keys("a");
    EXPECT_EQ(tab->marks[0]->text(), "HELD WILD");
}

// A tier with no chart made in advance for the game (a pay table of one's own) is made on a thread
// of its own; practice goes on meanwhile, judged as before, and the chart is taken when it is
// done. The tab going while a chart is being made stops it and waits for it.
TEST_F(PracticeTabTest, AChartNotMadeInAdvanceIsMadeWhilePracticeGoesOn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = writeOwnPayTable(folder.path());
    ASSERT_FALSE(file.isEmpty());
    const int files = tab->gameBox->count() - 1;  // "Pay table file…"
    answerFileDialog(file);
    choose(tab->gameBox, files);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->readingFile(); }, 20000));
    ASSERT_EQ(tab->gameBox->currentText(), "My 7/6 Jacks");
    EXPECT_EQ(tab->payTable->rows()[3].cells, (QStringList{"Full House", "35"}));
    choose(tab->judgeBox, 3);  // "Beginner chart"
    EXPECT_TRUE(tab->makingChart());
    EXPECT_EQ(tab->judgeBox->currentIndex(), 0);
    EXPECT_TRUE(tab->verdict->text().startsWith("Making the Beginner chart for My 7/6 Jacks")) << tab->verdict->text().toStdString();
    keys("x");  // practice goes on, judged by the best play
    keys("x");
    EXPECT_EQ(tab->session().Record().Decisions, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->makingChart(); }, 600000));
    EXPECT_EQ(tab->judgeBox->currentIndex(), 3);
    EXPECT_EQ(tab->verdict->text(), "The Beginner chart is ready.");
    EXPECT_EQ(tab->session().Settings().Judge.Name, "Beginner chart");
    ASSERT_TRUE(tab->session().Settings().Judge.Rules);
    EXPECT_LE(tab->session().Settings().Judge.Rules->Lines.size(), 20u);

    // Another tier, left while its two ways down run: the tab goes at once and cleanly.
    choose(tab->judgeBox, 2);  // "Intermediate chart"
    ASSERT_TRUE(tab->makingChart());
    ASSERT_TRUE(QTest::qWaitFor([this] { return tab->verdict->text().contains("taking out the least useful lines"); },
        600000)) << tab->verdict->text().toStdString();
    tab.reset();
}

// A chart or pay table file chosen is read off the window's thread: the verdict area says so
// meanwhile; one refused leaves the choice as it was, with its fault; a file chosen before the
// last one is read takes its place.
TEST_F(PracticeTabTest, FilesAreReadOffTheWindowsThreadAndRefusedWithTheirFault)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const auto waitForTheFile = [this] { return QTest::qWaitFor([this] { return !tab->readingFile(); }, 20000); };
    const QString fifo = folder.filePath("fifo.chart");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    tab->readChartFile(fifo);
    EXPECT_EQ(tab->verdict->text(), "Reading fifo.chart\u2026");
    ASSERT_TRUE(waitForTheFile());
    EXPECT_EQ(tab->verdict->text(), "My chart: cannot read \"" + fifo + "\": not a regular file");
    EXPECT_EQ(tab->judgeBox->currentIndex(), 0);
    tab->readChartFile(write("typo.chart", "high pair\nlow pear\ndiscard everything\n"));
    ASSERT_TRUE(waitForTheFile());
    EXPECT_TRUE(tab->verdict->text().startsWith("My chart\u2026: line 2, column 5: ")) << tab->verdict->text().toStdString();
    EXPECT_EQ(tab->judgeBox->currentIndex(), 0);
    tab->readChartFile(write("first.chart", "high pair\ndiscard everything\n"));
    tab->readChartFile(write("mine.chart", "high pair\nlow pair\ndiscard everything\n"));
    ASSERT_TRUE(waitForTheFile());
    EXPECT_EQ(tab->judgeBox->currentIndex(), 5);
    EXPECT_EQ(tab->session().Settings().Judge.Name, "mine.chart");
    ASSERT_TRUE(tab->session().Settings().Judge.Rules);
    EXPECT_EQ(tab->session().Settings().Judge.Rules->Lines.size(), 3u);

    const int games = tab->gameBox->count();
    tab->readPayTable(folder.filePath("missing.json"));
    EXPECT_EQ(tab->verdict->text(), "Reading missing.json\u2026");
    ASSERT_TRUE(waitForTheFile());
    EXPECT_TRUE(tab->verdict->text().startsWith("Pay table: cannot read \"" + folder.filePath("missing.json") + "\": "))
        << tab->verdict->text().toStdString();
    EXPECT_EQ(tab->gameBox->count(), games);
    tab->readPayTable(folder.filePath("missing.json"));
    tab->readPayTable(writeOwnPayTable(folder.path()));
    ASSERT_TRUE(waitForTheFile());
    EXPECT_EQ(tab->gameBox->count(), games + 1);
    EXPECT_EQ(tab->gameBox->currentText(), "My 7/6 Jacks");
    EXPECT_EQ(tab->session().Settings().Played.Name, "My 7/6 Jacks");
    EXPECT_EQ(tab->payTable->rows()[3].cells, (QStringList{"Full House", "35"}));
    // The chart of one's own judges the new game too.
    EXPECT_EQ(tab->session().Settings().Judge.Name, "mine.chart");
}

// A pay table of one's own with wild deuces gets its charts made as any other.
TEST_F(PracticeTabTest, AWildTableOfOnesOwnGetsItsChartsMade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("wild.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"family": "Deuces Wild", "deck": "deuces wild", "lines": [{"id": "royal_flush", "name": "Natural Royal Flush", "hand": "royal_flush", "wild": "natural"}, {"id": "four_deuces", "name": "Four Deuces", "hand": "four_deuces"}, {"id": "wild_royal_flush", "name": "Wild Royal Flush", "hand": "royal_flush", "wild": "with_wild"}, {"id": "five_of_a_kind", "name": "Five of a Kind", "hand": "five_of_a_kind"}, {"id": "straight_flush", "name": "Straight Flush", "hand": "straight_flush"}, {"id": "four_of_a_kind", "name": "Four of a Kind", "hand": "four_of_a_kind"}, {"id": "full_house", "name": "Full House", "hand": "full_house"}, {"id": "flush", "name": "Flush", "hand": "flush"}, {"id": "straight", "name": "Straight", "hand": "straight"}, {"id": "three_of_a_kind", "name": "Three of a Kind", "hand": "three_of_a_kind"}], "games": [{"id": "mine-wild", "name": "My Deuces", "pays": {"royal_flush": [250, 800], "four_deuces": 200, "wild_royal_flush": 25, "five_of_a_kind": 16, "straight_flush": 10, "four_of_a_kind": 4, "full_house": 4, "flush": 3, "straight": 2, "three_of_a_kind": 1}}]})");
    file.close();
    answerFileDialog(file.fileName());
    choose(tab->gameBox, tab->gameBox->count() - 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->readingFile(); }, 20000));
    ASSERT_EQ(tab->gameBox->currentText(), "My Deuces");
    choose(tab->judgeBox, 3);  // "Beginner chart"
    EXPECT_TRUE(tab->makingChart());
    EXPECT_TRUE(tab->verdict->text().startsWith("Making the Beginner chart for My Deuces")) << tab->verdict->text().toStdString();
    tab.reset();  // stops it
}

// A chart tier judges at each bet by the chart made for that bet: at one coin (a royal pays 250,
// not 800, per coin) it is made on the spot and kept; at five coins it is the one made in advance.
TEST_F(PracticeTabTest, ATierJudgesByTheChartOfTheBet)
{
    choose(tab->betBox, 0);  // 1 coin
    choose(tab->judgeBox, 3);  // "Beginner chart"
    EXPECT_TRUE(tab->makingChart());
    EXPECT_EQ(tab->judgeBox->currentIndex(), 0);  // the best play meanwhile
    EXPECT_TRUE(tab->verdict->text().startsWith("Making the Beginner chart for 9/6 Jacks or Better at 1 coin"))
        << tab->verdict->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->makingChart(); }, 600000));
    EXPECT_EQ(tab->judgeBox->currentIndex(), 3);
    ASSERT_TRUE(tab->session().Settings().Judge.Rules);
    const std::string oneCoin = ChartText(*tab->session().Settings().Judge.Rules);
    EXPECT_LE(tab->session().Settings().Judge.Rules->Lines.size(), 20u);

    choose(tab->betBox, 4);  // 5 coins: the chart made in advance, at once
    EXPECT_FALSE(tab->makingChart());
    Chart checkedIn;
    std::string error;
    ASSERT_TRUE(CheckedInChart(*FindGame("jacks-or-better-9-6"), "beginner", 5, checkedIn, error)) << error;
    ASSERT_TRUE(tab->session().Settings().Judge.Rules);
    EXPECT_EQ(ChartText(*tab->session().Settings().Judge.Rules), ChartText(checkedIn));
    EXPECT_NE(oneCoin, ChartText(checkedIn));

    choose(tab->betBox, 0);  // back to 1 coin: the chart kept
    EXPECT_FALSE(tab->makingChart());
    EXPECT_EQ(tab->judgeBox->currentIndex(), 3);
    EXPECT_EQ(ChartText(*tab->session().Settings().Judge.Rules), oneCoin);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
