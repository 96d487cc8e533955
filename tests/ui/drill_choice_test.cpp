// The Practice tab's deal source over a practice session and a history of the test's own:
// "One line" and "My weak spots" deal hands the chosen lines decide, a line leaves after three
// right in a row, and the note says what is drilled or why hands come at random.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <array>
#include <memory>

#include "chart.h"
#include "chart_fingerprint.h"
#include "drill_choice.h"
#include "records.h"
#include "practice.h"
#include "recording_display.h"

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Lines of the basic chart, numbered from 1.
constexpr int FourToFlush = 13, LowPair = 14;

std::shared_ptr<const Chart> Basic()
{
    auto chart = std::make_shared<Chart>();
    ChartError error;
    EXPECT_TRUE(ParseChart(BasicChartText, ChartGame{}, *chart, error)) << error.Text();
    return chart;
}

int DecidingLineOf(const Chart &chart, const THand &hand, std::uint32_t *matchedHolds = nullptr)
{
    int line = -1;
    ChartHold(chart, hand, ChartGame{}, &line, matchedHolds);
    return line + 1;
}

bool Matches(const Chart &chart, const THand &hand, int line)
{
    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, ChartGame{}, holds);
    for (const HoldFacts &hold : holds)
        if (Matches(chart.Lines[static_cast<std::size_t>(line - 1)], hold, ChartGame{}))
            return true;
    return false;
}

class DrillChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart = Basic();
        PracticeSettings settings;
        settings.Played = *FindGame("jacks-or-better-9-6");
        settings.Judge = {"Basic strategy", chart};
        std::string error;
        ASSERT_TRUE(session.Configure(settings, error)) << error;
        store = std::make_unique<HistoryStore>(folder.filePath("history.sqlite3").toStdString());
        choice = std::make_unique<DrillChoice>(session, *store);
        session.SetDecisionCallback([this](const JudgedDecision &decision) { choice->judged(decision); });
    }

    void choose(int source)
    {
        choice->sourceBox->setCurrentIndex(source);
        emit choice->sourceBox->activated(source);
        choice->waitForDeals();
    }

    // Deals and holds what the chart holds (right) or nothing (wrong, for the hands here).
    void play(bool right)
    {
        session.Deal();
        const unsigned held = right ? ChartHold(*chart, session.Hand(), ChartGame{}) : 0u;
        for (int p = 1; p <= 5; ++p) {
            if (held >> (p - 1) & 1u) {
                ASSERT_TRUE(session.Toggle(p));
            }
        }
        ASSERT_TRUE(session.Submit());
    }

    QTemporaryDir folder;
    std::shared_ptr<const Chart> chart;
    PracticeSession session{9};
    std::unique_ptr<HistoryStore> store;
    std::unique_ptr<DrillChoice> choice;
};

TEST_F(DrillChoiceTest, RandomLeavesTheSessionsOwnDeals)
{
    EXPECT_EQ(choice->sourceBox->currentText(), "Random");
    EXPECT_EQ(session.Source().Name, RandomDeals().Name);
    choose(DrillChoice::OneLine);
    choose(DrillChoice::Random);
    EXPECT_EQ(session.Source().Name, RandomDeals().Name);
    EXPECT_EQ(choice->note->text(), "");
}

TEST_F(DrillChoiceTest, OneLineDealsHandsThatLineDecides)
{
    choice->drillLine("Basic strategy", {FourToFlush, LowPair});
    choice->waitForDeals();
    EXPECT_EQ(choice->sourceBox->currentText(), "One line");
    EXPECT_EQ(choice->note->text(), "Drilling 4 to a flush (line 13) where low pair (line 14) is there too.");
    for (int i = 0; i < 30; ++i) {
        session.Deal();
        ASSERT_EQ(DecidingLineOf(*chart, session.Hand()), FourToFlush);
        ASSERT_TRUE(Matches(*chart, session.Hand(), LowPair));
    }
    // A line of a chart not judged by: random hands, and the note says why.
    choice->drillLine("Expert chart", {3, 0});
    EXPECT_EQ(choice->note->text(), "The line chosen is of Expert chart; judge by it to drill it. Random hands till then.");
}

TEST_F(DrillChoiceTest, WeakSpotsComeFromTheHistoryAndLeaveAfterThreeRight)
{
    // Held low pair where 4 to a flush was right, twice.
    JudgedDecision r;
    r.Mode = DecisionMode::Practice;
    r.Game = "jacks-or-better-9-6";
    r.Bet = 5;
    r.Hand = Cards("Kh Qh 9h 5h 5d");
    r.Held = 0b11000;
    r.BestHeld = r.ChartHeld = 0b01111;
    r.Chart = "Basic strategy";
    r.ChartId = ChartFingerprint(*chart);
    r.HeldLine = LowPair;
    r.HeldLineName = "low pair";
    r.ChartLine = FourToFlush;
    r.ChartLineName = "4 to a flush";
    r.Value = 4 * CommonDraws;
    r.BestValue = r.ChartValue = 6 * CommonDraws;
    ASSERT_TRUE(store->Add(r));
    ASSERT_TRUE(store->Add(r));

    choose(DrillChoice::WeakSpots);
    EXPECT_EQ(choice->note->text(), "Drilling 1 weak spot of Basic strategy.");
    for (int i = 0; i < 20; ++i) {
        session.Deal();
        ASSERT_EQ(DecidingLineOf(*chart, session.Hand()), FourToFlush);
    }
    play(false);  // a miss: the streak starts again
    play(true);
    choice->judged("Basic strategy", FourToFlush, true);  // right at the table, by the same chart
    choice->judged("Expert chart", FourToFlush, true);    // another chart's line: not this one
    EXPECT_EQ(choice->drill()->ActiveSpots(), 1);
    play(true);
    ASSERT_NE(choice->drill(), nullptr);
    EXPECT_EQ(choice->drill()->ActiveSpots(), 0);
    EXPECT_EQ(choice->note->text(),
        "No weak spots to drill (none given away, or each right three times in a row): random hands.");
}

TEST_F(DrillChoiceTest, JudgedByTheBestPlayNothingIsDrilled)
{
    PracticeSettings settings = session.Settings();
    settings.Judge = {};
    std::string error;
    ASSERT_TRUE(session.Configure(settings, error)) << error;
    choose(DrillChoice::WeakSpots);
    EXPECT_EQ(choice->drill(), nullptr);
    EXPECT_EQ(choice->note->text(),
        "Drills deal by a chart's lines: choose a chart to judge by. Random hands till then.");
    session.Deal();  // at random
    EXPECT_EQ(session.State(), PracticeState::Deciding);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
