// The charts the trainer judges by, and a chart studied line by line over every deal.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <thread>

#include "analysis.h"
#include "chart_study.h"
#include "recording_display.h"
#include "trainer.h"

namespace {

TEST(JudgingCharts, ThePresetsParseAndBestPlayHasNone)
{
    EXPECT_EQ(PresetJudgingChart(JudgeChoice::BestPlay), nullptr);
    EXPECT_EQ(PresetJudgingChart(JudgeChoice::Mine), nullptr);
    for (JudgeChoice choice :
        {JudgeChoice::Expert, JudgeChoice::Intermediate, JudgeChoice::Beginner, JudgeChoice::Basic}) {
        const auto chart = PresetJudgingChart(choice);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Name, JudgeChoiceName(choice));
        EXPECT_EQ(chart->Lines.Lines.back().Text, "discard everything");
    }
    const auto basic = PresetJudgingChart(JudgeChoice::Basic);
    EXPECT_EQ(basic->Lines.Lines.size(), 21u);
    EXPECT_EQ(basic->Lines.Lines.front().Text, "royal flush");
    const char *const names[] = {"Best play", "Expert chart", "Intermediate chart", "Beginner chart",
        "Basic strategy", "My chart\u2026"};
    for (int c = 0; c <= static_cast<int>(JudgeChoice::Mine); ++c)
        EXPECT_EQ(JudgeChoiceName(static_cast<JudgeChoice>(c)), names[c]);
}

TEST(JudgingCharts, APlayersChartIsRefusedWithTheParsersMessage)
{
    const struct {
        const char *text, *error;  // error: "" when the chart is taken
    } files[] = {
        {"high pair\nlow pair\ndiscard everything\n", ""},
        {"high pair\nlow pear\ndiscard everything\n", "line 2, column 5: "},
        {"", "line 1, column 1: "},
        {"high pair\nlow pair\n", "line 2, column 1: the last line must be \"discard everything\""},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.text);
        std::shared_ptr<const JudgingChart> chart = PresetJudgingChart(JudgeChoice::Basic);
        const auto before = chart;
        std::string error;
        const bool taken = ReadJudgingChart(file.text, "mine.chart", chart, error);
        EXPECT_EQ(taken, *file.error == '\0') << error;
        if (taken) {
            EXPECT_EQ(chart->Name, "mine.chart");
            EXPECT_EQ(chart->Lines.Lines.size(), 3u);
        } else {
            EXPECT_EQ(chart, before);  // left as it was
            EXPECT_EQ(error.substr(0, std::string(file.error).size()), file.error);
        }
    }
}

TEST(ChartStudy, ALinesExamplesAreDecidedByItAndItsWrongHandsCostWhatTheAnalysisSays)
{
    const auto basic = PresetJudgingChart(JudgeChoice::Basic);
    ASSERT_NE(basic, nullptr);
    const DealClasses &classes = NineSixClasses();
    const ChartStudy study = StudyChart(basic->Lines, basic->Game, classes);
    // Every deal is decided and no line leaves a choice of holds: the evaluator's counts are
    // the trainer's.
    ASSERT_EQ(study.Result.UnmatchedDeals, 0);
    ASSERT_EQ(study.Result.AmbiguousDeals, 0);
    const auto lines = static_cast<int>(basic->Lines.Lines.size());
    for (int line = 0; line < lines; ++line) {
        SCOPED_TRACE(basic->Lines.Lines[static_cast<std::size_t>(line)].Text);
        const LineExamples examples = ExamplesOfLine(study, classes, line);
        const ChartLineResult &figures = study.Result.Lines[static_cast<std::size_t>(line)];
        // Every line of the basic chart decides some deal.
        EXPECT_FALSE(examples.Decided.empty());
        EXPECT_LE(examples.Decided.size(), 3u);
        EXPECT_EQ(examples.WrongDeals, figures.Wrong);
        for (const ChartDeal &deal : examples.Decided) {
            int decider = -1;
            EXPECT_EQ(ChartHold(basic->Lines, deal.Hand, basic->Game, &decider), deal.Chosen);
            EXPECT_EQ(decider, line);
        }
        std::int64_t previous = INT64_MAX;
        for (const ChartDeal &deal : examples.Wrong) {
            const HandAnalysis analysis = AnalyseHand(deal.Hand, 5);
            EXPECT_EQ(deal.Loss, ScaledValue(analysis.Ranked[0]) - ScaledValue(analysis.ForBits(deal.Chosen)));
            EXPECT_GT(deal.Loss, 0);
            EXPECT_LE(deal.Loss, previous);
            previous = deal.Loss;
        }
        EXPECT_LE(examples.Wrong.size(), 5u);
    }
    // "low pair" is sometimes wrong (it keeps a low pair over 4 to a straight flush); its
    // examples are three different hands.
    EXPECT_EQ(study.Result.Lines.size(), 21u);
    const LineExamples lowPair = ExamplesOfLine(study, classes, 13);
    EXPECT_GT(lowPair.WrongDeals, 0);
    ASSERT_EQ(lowPair.Decided.size(), 3u);
    EXPECT_NE(HeldCardsText(lowPair.Decided[0].Hand, 31), HeldCardsText(lowPair.Decided[1].Hand, 31));
    EXPECT_NE(HeldCardsText(lowPair.Decided[1].Hand, 31), HeldCardsText(lowPair.Decided[2].Hand, 31));
}

// A study asked to stop says so, whether asked before it starts or while it runs.
TEST(ChartStudy, StopsWhenAsked)
{
    const auto basic = PresetJudgingChart(JudgeChoice::Basic);
    ASSERT_NE(basic, nullptr);
    std::stop_source before;
    before.request_stop();
    EXPECT_TRUE(StudyChart(basic->Lines, basic->Game, NineSixClasses(), before.get_token()).Result.Stopped);
    std::stop_source during;
    std::jthread stopper([&] { during.request_stop(); });
    const ChartStudy study = StudyChart(basic->Lines, basic->Game, NineSixClasses(), during.get_token());
    stopper.join();
    // The stop may come after the last look at it: then the study is whole.
    if (!study.Result.Stopped) {
        EXPECT_EQ(study.Line.size(), NineSixClasses().Size());
    }
    EXPECT_FALSE(StudyChart(basic->Lines, basic->Game, NineSixClasses()).Result.Stopped);

    // The shared deals: none while stopped before they are built, the same ones once they are.
    const DealClasses *early = NineSixClasses(before.get_token());  // built by an earlier test, or not
    if (early) {
        EXPECT_EQ(early, &NineSixClasses());
    }
    EXPECT_EQ(NineSixClasses(before.get_token()), &NineSixClasses());
}

}  // namespace
