// When a chart line comes back for review. A line answered right comes back after growing
// intervals (1, 3, 7, then 21 days); a miss brings it back at once (due the same day). A right
// answer before the line is due keeps its place: answering it right again the same day does not
// push it further out. Days are whole days since 1970-01-01 in UTC, from a clock that tests can
// replace.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "history.h"

// Days to the next review after 1, 2, 3, 4 or more right answers in a row.
inline constexpr std::array<int, 4> ReviewIntervals = {1, 3, 7, 21};

// Milliseconds since 1970-01-01 UTC.
using ScheduleClock = std::function<std::int64_t()>;
ScheduleClock SystemScheduleClock();
// The day of a time in milliseconds since 1970-01-01 UTC.
std::int64_t DayOf(std::int64_t milliseconds);

// The line's state after a decision on `day` where the chart played it; `before` is its state
// so far, none for a line not met yet. The chart, fingerprint and line come from `before` or,
// without it, from the decision's own.
LineState Reviewed(const std::optional<LineState> &before, const std::string &chart, const std::string &chartId,
    int line, bool right, std::int64_t day);
// Due on `day`: its day has come.
inline bool Due(const LineState &state, std::int64_t day) { return state.Due <= day; }

// The lines' states, kept in memory by chart, fingerprint and line.
class LineSchedule {
public:
    explicit LineSchedule(ScheduleClock clock = SystemScheduleClock());

    void Load(const std::vector<LineState> &states);
    // A decision judged by a chart; the line's new state, or none for a decision of no chart or
    // no chart line (nothing changes).
    std::optional<LineState> Judged(const JudgedDecision &decision);
    // The lines due today, soonest first (then by chart, fingerprint and line).
    std::vector<LineState> DueToday() const;
    std::int64_t Today() const;
    const std::map<std::tuple<std::string, std::string, int>, LineState> &States() const { return states_; }

private:
    ScheduleClock clock_;
    std::map<std::tuple<std::string, std::string, int>, LineState> states_;
};
