// The record's figures, names and texts that need no database: modes and sources as stored, the
// figures' fractions, the file's place, CSV fields, charts and confusions in words, the smoothed
// progress.
#include "history.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <ostream>
#include <utility>

#include "coin_text.h"

namespace {

// numerator / denominator in lowest terms, from products that may not fit in 64 bits: exact when
// the reduced fraction fits, else the nearest fraction with a power of two below (only sums
// beyond any real history get there).
Fraction Reduced(__int128 numerator, __int128 denominator)
{
    // A zero or negative denominator gives 0/1 instead of dividing by zero, so a figure over no
    // decisions reads as 0.
    if (denominator <= 0)
        return {0, 1};
    // The sign is set aside so that Euclid's loop below works on non-negative numbers, and is put
    // back on the result.
    const bool negative = numerator < 0;
    if (negative)
        numerator = -numerator;
    // Euclid's greatest common divisor. For a zero numerator it ends with a equal to the
    // denominator, so 0/8 becomes 0/1.
    __int128 a = numerator, b = denominator;
    while (b != 0)
        a = std::exchange(b, a % b);
    if (a > 1) {
        numerator /= a;
        denominator /= a;
    }
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    std::int64_t whole = 0, below = 1;
    if (numerator <= Most && denominator <= Most) {
        whole = static_cast<std::int64_t>(numerator);
        below = static_cast<std::int64_t>(denominator);
    } else {
        // The fraction is too large for 64 bits. The denominator starts at 2^62 and is halved
        // until value times denominator stays under half the int64 maximum, and the numerator is
        // capped there as well.
        const long double value = static_cast<long double>(numerator) / static_cast<long double>(denominator);
        below = std::int64_t{1} << 62;
        while (below > 1 && value * static_cast<long double>(below) > static_cast<long double>(Most / 2))
            below /= 2;
        whole = static_cast<std::int64_t>(std::min(value * static_cast<long double>(below), static_cast<long double>(Most / 2)));
    }
    return {negative ? -whole : whole, below};
}

}  // namespace

// Table breaks out to the return after the switch, so a value outside the enumeration also reads
// "table".
std::string_view ModeName(DecisionMode mode)
{
    switch (mode) {
    case DecisionMode::Table: break;
    case DecisionMode::Lesson: return "lesson";
    case DecisionMode::Practice: return "practice";
    case DecisionMode::Exam: return "exam";
    }
    return "table";
}

std::string_view SourceName(DecisionMode mode)
{
    // The lesson, practice and exam modes all share the one source "practice".
    return mode == DecisionMode::Table ? "table" : "practice";
}

bool JudgedDecision::operator==(const JudgedDecision &o) const
{
    // A line's name takes part only when its line is positive. Two holds on no line, named "KQ
    // unsuited" and "", compare equal.
    const auto name = [](int line, const std::string &text) { return line > 0 ? text : std::string(); };
    // ByChart, the rules, Distance, Kind and the basic strategy's hold and value are not compared.
    return When == o.When && Mode == o.Mode && Game == o.Game && Bet == o.Bet
        && std::equal(std::begin(Hand.Card), std::end(Hand.Card), std::begin(o.Hand.Card)) && Held == o.Held
        && BestHeld == o.BestHeld && ChartHeld == o.ChartHeld && Chart == o.Chart && HeldLine == o.HeldLine
        && name(HeldLine, HeldLineName) == name(o.HeldLine, o.HeldLineName) && ChartLine == o.ChartLine
        && name(ChartLine, ChartLineName) == name(o.ChartLine, o.ChartLineName) && Value == o.Value
        && BestValue == o.BestValue && ChartValue == o.ChartValue && ChartId == o.ChartId;
}

Fraction HistoryFigures::ShareRight() const
{
    return Reduced(Right, Decisions);
}

Fraction HistoryFigures::GivenAwayPerDecision() const
{
    // The product is taken in 128 bits, so Decisions times CommonDraws cannot overflow before
    // Reduced brings it into range.
    return Reduced(GivenAway, __int128{Decisions} * CommonDraws);
}

Fraction HistoryFigures::GivenAwayPerHundred() const
{
    return Reduced(__int128{100} * GivenAway, __int128{Decisions} * CommonDraws);
}

Fraction HistoryFigures::GivenAwayPerCoinBet() const
{
    return Reduced(GivenAwayPerCoinSum, __int128{Decisions} * CommonDraws * PerCoinParts);
}

Fraction LineFigures::MissRate() const
{
    return Reduced(Misses, Opportunities);
}

Fraction SessionPoint::GivenAwayPerHundred() const
{
    return Reduced(__int128{100} * GivenAway, __int128{Decisions} * CommonDraws);
}

Fraction SessionPoint::GivenAwayPerCoinBet() const
{
    return Reduced(GivenAwayPerCoinSum, __int128{Decisions} * CommonDraws * PerCoinParts);
}

std::string HistoryPath(const char *xdgDataHome, const char *home)
{
    std::string folder;
    // Only absolute paths count. A relative XDG_DATA_HOME falls back to HOME, and if neither is
    // absolute the result is "".
    if (xdgDataHome && xdgDataHome[0] == '/')
        folder = xdgDataHome;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.local/share";
    else
        return {};
    // Trailing slashes are stripped, and a bare "/" becomes "". For example, "/data//" gives
    // "/data/zintra/history.sqlite3" and "/" gives "/zintra/history.sqlite3".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return (folder == "/" ? "" : folder) + "/zintra/history.sqlite3";
}

std::string DefaultHistoryPath()
{
    const char *home = std::getenv("HOME");
    // When HOME is unset or empty, the home directory comes from the password database entry of
    // the current user.
    if (!home || !*home) {
        const passwd *account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return HistoryPath(std::getenv("XDG_DATA_HOME"), home);
}

void WriteCsvField(std::ostream &out, std::string_view field)
{
    // A cell that a spreadsheet would take for a formula is kept as text by a leading quote.
    const bool formula = !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
    const std::string_view prefix = formula ? "'" : "";
    // Quoting applies to commas, quotes, CR, LF, and a leading or trailing space. For example,
    // =1,2 is written as "'=1,2".
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos
        || (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out << prefix << field;
        return;
    }
    out << '"' << prefix;
    for (char c : field) {
        // A quote inside a quoted field is doubled.
        if (c == '"')
            out << '"';
        out << c;
    }
    out << '"';
}

std::string ChartLabel(std::string_view chart, std::string_view chartId, bool sharedName)
{
    std::string label(chart);
    // An empty fingerprint marks an older chart. Otherwise the first four digits are added only
    // when another chart has the same name, giving for example "Expert chart (version ab12)".
    if (chartId.empty())
        label += " (older chart)";
    else if (sharedName)
        label.append(" (version ").append(chartId.substr(0, 4)).append(")");
    return label;
}

std::string ConfusionText(const Confusion &confusion)
{
    const std::string held = confusion.HeldLine == 0 ? "cards on no line of the chart" : confusion.HeldName;
    // The count picks the singular for exactly one, giving "1 time, " but "2 times, ".
    return "you held " + held + " where " + confusion.RightName + " was right: " +
        std::to_string(confusion.Times) + (confusion.Times == 1 ? " time, " : " times, ") +
        CoinsText(confusion.GivenAway) + " coins";
}

std::vector<Fraction> SmoothedProgress(const std::vector<SessionPoint> &progress, int sessions)
{
    std::vector<Fraction> smoothed;
    smoothed.reserve(progress.size());
    // A zero or negative session count is treated as a window of one session.
    const std::size_t window = static_cast<std::size_t>(std::max(sessions, 1));
    for (std::size_t i = 0; i < progress.size(); ++i) {
        __int128 decisions = 0, givenAway = 0;
        // Starts at max(0, i + 1 - window). With a window of 3, i = 1 sums sessions 0..1 and i = 4
        // sums sessions 2..4.
        for (std::size_t j = i + 1 - std::min(window, i + 1); j <= i; ++j) {
            decisions += progress[j].Decisions;
            givenAway += progress[j].GivenAwayPerCoinSum;
        }
        // Window totals are summed before dividing, so each session weighs by its decisions. A
        // window with no decisions gives 0/1.
        smoothed.push_back(Reduced(givenAway, decisions * CommonDraws * PerCoinParts));
    }
    return smoothed;
}
