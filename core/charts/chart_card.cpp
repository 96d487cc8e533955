/*
 * Turns a chart evaluated on a game into the plain-text fields of its one-page card, and counts
 * what a learner must remember of it. MakeChartCard takes its counts line from CountChart and
 * CountsText, its pays from the game's pay lines at the bet, and its return and value given away
 * from a ChartResult. TodayText supplies the card's date string and IsDateText checks one.
 */
#include "chart_card.h"

#include <algorithm>
#include <ctime>

#include "chart_detail.h"
#include "text.h"

// Each alternative of each line is one rule. Words come from Tokenise with comma tokens skipped,
// and a token with n slashes counts n + 1 words, so "KQ/KJ suited" counts 2 + 1 = 3.
ChartCounts CountChart(const Chart &chart)
{
    ChartCounts counts;
    counts.Lines = static_cast<int>(chart.Lines.size());
    for (const ChartLine &line : chart.Lines) {
        counts.Rules += static_cast<int>(line.Alternatives.size());
        for (const Token &token : Tokenise(line.Text))
            if (token.Text != ",")
                counts.Words += 1 + static_cast<int>(std::count(token.Text.begin(), token.Text.end(), '/'));
    }
    return counts;
}

std::string CountsText(const ChartCounts &counts)
{
    return std::to_string(counts.Lines) + (counts.Lines == 1 ? " line, " : " lines, ")
        + std::to_string(counts.Rules) + (counts.Rules == 1 ? " rule" : " rules");
}

namespace {

std::string Coins(int bet)
{
    return std::to_string(bet) + (bet == 1 ? " coin" : " coins");
}

// The pay of a line per coin bet: whole, or to two decimals where a progressive royal does not
// divide by the bet.
std::string PerCoin(std::int64_t coins, int bet)
{
    // For example, 4000 coins at a bet of 5 prints "800", while 4001 coins at 5 does not divide
    // and prints 800.2 to two decimals.
    return coins % bet == 0 ? std::to_string(coins / bet) : FormatFixed(static_cast<double>(coins) / bet, 2);
}

std::string PercentText(const Fraction &fraction)
{
    return FormatFixed(100.0 * fraction.Value(), 4) + "%";
}

}  // namespace

ChartCard MakeChartCard(const Game &game, std::string_view chartName, const Chart &chart,
    const ChartResult &result, int bet, std::string_view date)
{
    ChartCard card;
    // A preset's name on other pays says so; the pays follow.
    const std::string changed = ChangedPays(game);
    // The suffix is added only when ChangedPays returns something other than empty or "custom".
    card.Game = game.Name + (changed.empty() || changed == "custom" ? "" : " with other pays");
    card.Chart = std::string(chartName);
    card.Counts = CountsText(CountChart(chart));
    card.Pays = "Pays per coin at " + Coins(bet) + ":";
    const char *separator = " ";
    for (int i = 0; i < static_cast<int>(game.Lines.size()); ++i) {
        const std::int64_t coins = game.Coins(i, bet);
        // Pay lines worth nothing at this bet are left off. The separator turns into a comma after
        // the first line shown, so the list reads "5 coins: Royal Flush 800, ...".
        if (coins == 0)
            continue;
        card.Pays += separator + game.Lines[static_cast<std::size_t>(i)].Name + " " + PerCoin(coins, bet);
        separator = ", ";
    }
    for (std::size_t i = 0; i < chart.Lines.size(); ++i)
        card.Lines.push_back({std::to_string(i + 1), chart.Lines[i].Text});
    card.Return = "Return " + PercentText(result.Return) + " at " + Coins(bet) + ".";
    const double cost = 100.0 * result.Cost.Value();
    const std::string against = " against the best play (" + PercentText(result.Optimal) + ").";
    // The exact-zero test comes first. A positive cost under 0.000005 points would print as
    // 0.00000 at five decimals, so it gets its own wording.
    if (result.Cost.Numerator == 0)
        card.GivenAway = "Gives nothing away" + against;
    else if (cost < 0.000005)
        card.GivenAway = "Gives away less than 0.00001 percentage points" + against;
    else
        card.GivenAway = "Gives away " + FormatFixed(cost, 5) + " percentage points" + against;
    card.Date = std::string(date);
    return card;
}

std::string TodayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Sixteen bytes hold the ten characters of a YYYY-MM-DD date plus the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Accepts exactly ten characters, with dashes at offsets 4 and 7 and digits everywhere else. It
// then checks a month of 1-12 and a day within that month under Gregorian leap years: 2000-02-29
// passes and 1900-02-29 fails. Year 0000 is refused.
bool IsDateText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    for (int i = 0, part = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9')
            return false;
        parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= days[month - 1];
}
