#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_schedule.h"

namespace line_schedule_test {

constexpr std::int64_t Day = 86'400'000;
constexpr std::int64_t Dec18 = 20805;  // 2026-12-18, in days since 1970-01-01

TEST(LineSchedule, DaysAreWholeUtcDays)
{
    EXPECT_EQ(DayOf(0), 0);
    EXPECT_EQ(DayOf(Day - 1), 0);
    EXPECT_EQ(DayOf(Day), 1);
    EXPECT_EQ(DayOf(-1), -1);
    EXPECT_EQ(DayOf(1'797'552'000'000), Dec18);  // 2026-12-18 00:00 UTC
    EXPECT_EQ(DayOf(1'797'638'399'999), Dec18);  // 23:59:59.999
}

// One line's decisions in order: right answers push it out 1, 3, 7, 21 days (then 21 again), a
// miss brings it back the same day, a right answer before it is due changes nothing, a late one
// counts from its own day.
TEST(LineSchedule, IntervalsGrowWithRightAnswersAndAMissResets)
{
    struct Step {
        std::int64_t day;
        bool right;
        int step;
        std::int64_t due;
    };
    const std::vector<Step> steps = {
        {100, true, 1, 101},
        {100, true, 1, 101},  // again the same day: not due yet
        {101, true, 2, 104},
        {103, true, 2, 104},  // early
        {104, true, 3, 111},
        {111, true, 4, 132},
        {132, true, 4, 153},  // 21 days from then on
        {140, false, 0, 140},  // a miss: due at once
        {140, true, 1, 141},
        {141, false, 0, 141},
        {150, true, 1, 151},
        {160, true, 2, 163},  // late: from the day answered
    };
    std::optional<LineState> state;
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "day " << s.day << (s.right ? " right" : " missed"));
        state = Reviewed(state, "Expert chart", "0123456789abcdef", 13, s.right, s.day);
        EXPECT_EQ(*state, (LineState{"Expert chart", "0123456789abcdef", 13, s.step, s.due, s.day}));
    }
    EXPECT_EQ(Reviewed(std::nullopt, "mine.chart", "", 2, false, 100), (LineState{"mine.chart", "", 2, 0, 100, 100}));
}

JudgedDecision Decision(const char *chart, const char *chartId, int line, bool right)
{
    JudgedDecision d;
    d.ByChart = true;
    d.Chart = chart;
    d.ChartId = chartId;
    d.ChartLine = line;
    d.Kind = right ? RuleDistance::ChartPlay : RuleDistance::NextLine;
    return d;
}

TEST(LineSchedule, WhatIsDueFollowsTheClock)
{
    std::int64_t now = Dec18 * Day + 9 * 3'600'000;  // 09:00
    LineSchedule schedule([&now] { return now; });
    schedule.Load({{"Expert chart", "0123456789abcdef", 4, 2, Dec18 - 1, Dec18 - 4},
        {"Expert chart", "0123456789abcdef", 9, 3, Dec18 + 5, Dec18 - 2}});
    EXPECT_EQ(schedule.Today(), Dec18);

    // Neither a decision by the best play nor one on no line of the chart counts.
    JudgedDecision best = Decision("", "", 0, true);
    best.ByChart = false;
    EXPECT_FALSE(schedule.Judged(best));
    EXPECT_FALSE(schedule.Judged(Decision("Expert chart", "0123456789abcdef", 0, false)));

    EXPECT_EQ(*schedule.Judged(Decision("Expert chart", "0123456789abcdef", 12, false)),
        (LineState{"Expert chart", "0123456789abcdef", 12, 0, Dec18, Dec18}));
    EXPECT_EQ(*schedule.Judged(Decision("Expert chart", "fedcba9876543210", 12, true)),
        (LineState{"Expert chart", "fedcba9876543210", 12, 1, Dec18 + 1, Dec18}));

    const auto lines = [](const std::vector<LineState> &states) {
        std::vector<std::string> text;
        for (const auto &s : states)
            text.push_back(s.ChartId.substr(0, 4) + " " + std::to_string(s.Line));
        return text;
    };
    EXPECT_EQ(lines(schedule.DueToday()), (std::vector<std::string>{"0123 4", "0123 12"}));

    // Line 4 answered right today goes to 7 days; tomorrow the other chart's line 12 is due.
    schedule.Judged(Decision("Expert chart", "0123456789abcdef", 4, true));
    now += Day;
    EXPECT_EQ(lines(schedule.DueToday()), (std::vector<std::string>{"0123 12", "fedc 12"}));
    now += 4 * Day;  // Dec 23: line 9 too
    EXPECT_EQ(lines(schedule.DueToday()), (std::vector<std::string>{"0123 12", "fedc 12", "0123 9"}));
    now += 2 * Day;  // Dec 25: line 4 (Dec 18 + 7)
    EXPECT_EQ(lines(schedule.DueToday()).size(), 4u);
}

}  // namespace line_schedule_test
