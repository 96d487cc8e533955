/*
 * Turns decisions judged by a chart into review dates for each chart line. The clock gives
 * milliseconds, and DayOf turns them into a day number. Reviewed derives a line's next step and
 * due day from its old state. LineSchedule keeps the states in a map keyed by chart name,
 * fingerprint and line, and applies Reviewed at Today() for each judged decision.
 */
#include "line_schedule.h"

#include <algorithm>
#include <chrono>

ScheduleClock SystemScheduleClock()
{
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
}

std::int64_t DayOf(std::int64_t milliseconds)
{
    constexpr std::int64_t Day = 86'400'000;
    // Floor division, so times before 1970 fall on the earlier day: -1 ms is day -1, not 0.
    return milliseconds >= 0 ? milliseconds / Day : -((-milliseconds + Day - 1) / Day);
}

LineState Reviewed(const std::optional<LineState> &before, const std::string &chart, const std::string &chartId,
    int line, bool right, std::int64_t day)
{
    // A line met for the first time starts at step 0 and is due the day it was seen.
    LineState s = before.value_or(LineState{chart, chartId, line, 0, day, day});
    s.Seen = day;
    if (!right) {
        s.Step = 0;
        s.Due = day;
        return s;
    }
    // Not due yet (a line met earlier): it keeps its place.
    if (before && before->Step > 0 && day < before->Due)
        return s;
    // The step is capped at the table's size so the index stays in range. Step 2 becomes 3 and the
    // line is due in 7 days; from step 4 on, the interval stays 21 days.
    s.Step = std::min<int>(s.Step + 1, static_cast<int>(ReviewIntervals.size()));
    s.Due = day + ReviewIntervals[static_cast<std::size_t>(s.Step) - 1];
    return s;
}

// A null clock falls back to the system clock.
LineSchedule::LineSchedule(ScheduleClock clock) : clock_(clock ? std::move(clock) : SystemScheduleClock()) {}

void LineSchedule::Load(const std::vector<LineState> &states)
{
    states_.clear();
    // A later state with the same chart, fingerprint and line replaces an earlier one.
    for (const auto &s : states)
        states_[{s.Chart, s.ChartId, s.Line}] = s;
}

std::int64_t LineSchedule::Today() const
{
    return DayOf(clock_());
}

std::optional<LineState> LineSchedule::Judged(const JudgedDecision &d)
{
    // Decisions judged by best play, by an unnamed chart, or decided by no line are not scheduled.
    if (!d.ByChart || d.Chart.empty() || d.ChartLine < 1)
        return std::nullopt;
    const std::tuple<std::string, std::string, int> key{d.Chart, d.ChartId, d.ChartLine};
    const auto at = states_.find(key);
    const std::optional<LineState> before = at == states_.end() ? std::nullopt : std::optional(at->second);
    const LineState after = Reviewed(before, d.Chart, d.ChartId, d.ChartLine, d.Right(), Today());
    states_[key] = after;
    return after;
}

std::vector<LineState> LineSchedule::DueToday() const
{
    const std::int64_t today = Today();
    std::vector<LineState> due;
    for (const auto &[key, s] : states_)
        if (Due(s, today))
            due.push_back(s);
    // Map order is chart, fingerprint, line, and the stable sort by due day keeps that order
    // within a day.
    std::stable_sort(due.begin(), due.end(), [](const LineState &a, const LineState &b) { return a.Due < b.Due; });
    return due;
}
