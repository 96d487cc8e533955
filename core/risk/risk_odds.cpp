#include "risk_odds.h"

#include <numeric>
#include <thread>

#include "analysis.h"
#include "chart_eval.h"

namespace {

constexpr std::int64_t AllDeals = 2598960;

// Odds from the count of final hands on each outcome ([0] none, [1 + i] line i) over `total`.
HandOdds OddsFromCounts(
    const Game &game, int bet, const std::vector<std::int64_t> &counts, std::int64_t total)
{
    HandOdds odds;
    odds.Bet = bet;
    odds.Names.push_back("Nothing");
    odds.Coins.push_back(0);
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        odds.Names.push_back(game.Lines[i].Name);
        odds.Coins.push_back(game.Coins(static_cast<int>(i), bet));
        if (game.Lines[i].Id == "royal_flush")
            odds.Royal = static_cast<int>(i) + 1;
    }
    // The return as coins over coins bet, kept exact: sum counts * coins over total * bet.
    __int128 won = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        odds.Chances.push_back(static_cast<double>(counts[k]) / static_cast<double>(total));
        won += static_cast<__int128>(counts[k]) * odds.Coins[k];
    }
    __int128 denominator = static_cast<__int128>(total) * bet;
    __int128 a = won, b = denominator;
    while (b) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    if (a > 1) {
        won /= a;
        denominator /= a;
    }
    odds.ReturnNumerator = static_cast<std::int64_t>(won);
    odds.ReturnDenominator = static_cast<std::int64_t>(denominator);
    return odds;
}

}  // namespace

HandOdds OptimalOdds(const Game &game, int bet)
{
    const GameFigures figures = WholeTableFigures(game, bet, Strategy::Optimal);
    // Frequencies are reduced fractions of all deals: bring them to one denominator.
    const std::int64_t total = CommonDraws * AllDeals;
    std::vector<std::int64_t> counts(game.Lines.size() + 1, 0);
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < figures.LineFrequencies.size(); ++i) {
        const Fraction &f = figures.LineFrequencies[i];
        counts[i + 1] = static_cast<std::int64_t>(static_cast<__int128>(f.Numerator) * total / f.Denominator);
        paid += counts[i + 1];
    }
    counts[0] = total - paid;
    return OddsFromCounts(game, bet, counts, total);
}

bool ChartOdds(const Game &game, int bet, const Chart &chart, HandOdds &odds, std::stop_token stop)
{
    const std::vector<SuitClass> &classes = SuitClasses();
    const ChartGame chartGame = ChartGameOf(game);
    const GameAnalyser analyser(game);
    const std::size_t outcomes = game.Lines.size() + 1;
    // Final hands over all draws of every deal, each hold's counts scaled to CommonDraws draws.
    std::vector<std::int64_t> counts[2];
    auto count = [&](std::size_t from, std::size_t to, std::vector<std::int64_t> &out) {
        out.assign(outcomes, 0);
        GameAnalysis analysis;
        std::array<HoldFacts, 32> holds;
        std::array<std::int64_t, 32> values;
        for (std::size_t c = from; c < to; ++c) {
            if ((c & 1023) == 0 && stop.stop_requested())
                return;
            analyser.Analyse(classes[c].Hand, bet, analysis);
            for (const GameHold &hold : analysis.Ranked)
                values[hold.Bits] = ScaledValue(hold);
            DescribeHolds(classes[c].Hand, chartGame, holds);
            int line = -1;
            std::uint32_t matched = 0;
            bool ambiguous = false;
            const unsigned chosen = CountedHold(chart, chartGame, holds, values, line, matched, ambiguous);
            const GameHold &hold = analysis.ForBits(chosen);
            const std::int64_t scale = CommonDraws / hold.Draws * classes[c].Weight;
            for (std::size_t k = 0; k < outcomes; ++k)
                out[k] += hold.Counts[k] * scale;
        }
    };
    const std::size_t size = classes.size();
    {
        std::jthread helper([&] { count(size / 2, size, counts[1]); });
        count(0, size / 2, counts[0]);
    }
    if (stop.stop_requested())
        return false;
    for (std::size_t k = 0; k < outcomes; ++k)
        counts[0][k] += counts[1][k];
    odds = OddsFromCounts(game, bet, counts[0], CommonDraws * AllDeals);
    return true;
}

HandOdds BasicOdds(int bet)
{
    const Game &game = *FindGame("jacks-or-better-9-6");
    const StrategyReturn basic = WholeTableReturn(Strategy::Basic, bet);
    const std::int64_t total = CommonDraws * AllDeals;
    std::vector<std::int64_t> counts(game.Lines.size() + 1, 0);
    // The preset's lines run from the royal flush (line 0) down to jacks or better (line 8):
    // line i is HandCategory 9 - i.
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const Fraction &f = basic.Frequencies[9 - i];
        counts[i + 1] = static_cast<std::int64_t>(static_cast<__int128>(f.Numerator) * total / f.Denominator);
        paid += counts[i + 1];
    }
    counts[0] = total - paid;
    return OddsFromCounts(game, bet, counts, total);
}
