/*
 * Converts chart names between their stored form and a pair of name judged by and game id, and
 * splits what a chart's lines gave away into weak spots. The two name functions are inverses for
 * any game id that FindGame knows.
 */
#include "records.h"

std::vector<WeakSpot> WeakSpotsOf(std::string_view chart, const std::vector<LineFigures> &lines,
    const std::vector<Confusion> &confusions, std::optional<std::string_view> chartId)
{
    const auto ours = [&](std::string_view name, std::string_view id) {
        return name == chart && (!chartId || id == *chartId);
    };
    std::vector<WeakSpot> spots;
    for (const LineFigures &line : lines) {
        if (!ours(line.Chart, line.ChartId))
            continue;
        std::int64_t rest = line.GivenAway;
        for (const Confusion &confusion : confusions)
            if (ours(confusion.Chart, confusion.ChartId) && confusion.ChartId == line.ChartId && confusion.RightLine == line.Line && confusion.HeldLine > line.Line &&
                confusion.GivenAway > 0) {
                spots.push_back({{line.Line, confusion.HeldLine}, confusion.GivenAway});
                rest -= confusion.GivenAway;
            }
        // A held line of 0 marks what is left of the line beyond its confusions. Nothing is left
        // when the confusions cover it all.
        if (rest > 0)
            spots.push_back({{line.Line, 0}, rest});
    }
    return spots;
}

std::string StoredChartName(std::string_view judgedBy, std::string_view gameId)
{
    std::string name(judgedBy);
    if (gameId != "jacks-or-better-9-6")
        name.append(", ").append(gameId);
    return name;
}

void SplitStoredChartName(std::string_view stored, std::string &judgedBy, std::string &gameId)
{
    const std::size_t comma = stored.rfind(", ");
    // The suffix counts as a game id only if FindGame accepts it, so a judged-by name that itself
    // contains ", " survives a round trip.
    if (comma != std::string_view::npos && FindGame(stored.substr(comma + 2))) {
        judgedBy = stored.substr(0, comma);
        gameId = stored.substr(comma + 2);
        return;
    }
    judgedBy = stored;
    gameId = "jacks-or-better-9-6";
}

