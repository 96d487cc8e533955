/*
 * Supplies a tier's chart for a game and bet. CheckedInChart parses the preset's checked-in text,
 * where there is one for unchanged pays at five coins. TierChart tries that first, then builds
 * every deal class and generates a chart within the tier's limits.
 */
#include "tier_chart.h"

#include "chart_presets.h"

bool CheckedInChart(const Game &game, std::string_view tier, int bet, Chart &chart, std::string &error)
{
    std::string_view text;
    // Each of the three refusals gets one message; the bet is named only when it is not 5. For
    // example, bet 1 adds " at 1 coin".
    if (bet != 5 || !ChangedPays(game).empty() || !PresetChartText(game.Id, tier, text)) {
        error = "no " + std::string(tier) + " chart was made in advance for " + game.Name
            + (bet == 5 ? std::string() : " at " + std::to_string(bet) + (bet == 1 ? " coin" : " coins"));
        return false;
    }
    ChartError fault;
    if (!ParseChart(text, ChartGameOf(game), chart, fault)) {
        error = "the " + std::string(tier) + " chart checked in for " + game.Id + ": " + fault.Text();
        return false;
    }
    return true;
}

bool TierChart(const Game &game, std::string_view tier, int bet, Chart &chart, std::string &error,
    const ChartProgress &progress, std::stop_token stop)
{
    if (CheckedInChart(game, tier, bet, chart, error))
        return true;
    ChartLimits limits;
    if (!TierLimits(tier, limits)) {
        error = tier == "basic" ? "the basic chart is for jacks-or-better-9-6, the table the hint was made for"
                                : "unknown tier \"" + std::string(tier) + "\"";
        return false;
    }
    if (progress)
        progress("the values of every deal");
    // The classes are local and go once the chart is generated; a stopped build reports
    // GenerationStopped.
    const DealClasses classes = BuildDealClasses(game, bet, stop);
    if (classes.Stopped) {
        error = GenerationStopped;
        return false;
    }
    return GenerateChart(ChartGameOf(game), classes, limits, chart, error, progress, stop);
}
