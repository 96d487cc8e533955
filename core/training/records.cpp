#include "records.h"

#include "chart_fingerprint.h"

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
        if (rest > 0)
            spots.push_back({{line.Line, 0}, rest});
    }
    return spots;
}

void SetChartLines(
    DecisionRecord &record, std::string_view chart, std::string_view chartId, const ChartJudgement &judgement)
{
    record.Chart = chart;
    record.ChartId = chartId;
    record.ChartHeld = judgement.ChartHeld;
    record.ChartValue = judgement.ChartValue;
    record.HeldLine = judgement.PlayerLine;
    record.HeldLineName = judgement.PlayerLine ? judgement.PlayerText : std::string();
    record.ChartLine = judgement.ChartLine;
    record.ChartLineName = judgement.ChartLine ? judgement.ChartText : std::string();
}

namespace {

// A decision judged by the best hold alone: the best hold stands as the chart's play.
DecisionRecord BestPlayRecord(DecisionMode mode, std::string game, int bet, const THand &hand, unsigned held,
    unsigned bestHeld, std::int64_t value, std::int64_t bestValue)
{
    DecisionRecord record;
    record.Mode = mode;
    record.Game = std::move(game);
    record.Bet = bet;
    record.Hand = hand;
    record.Held = held;
    record.BestHeld = record.ChartHeld = bestHeld;
    record.Value = value;
    record.BestValue = record.ChartValue = bestValue;
    return record;
}

}  // namespace

DecisionRecord TableRecord(const Decision &decision, const JudgingChart *chart)
{
    DecisionRecord record = BestPlayRecord(DecisionMode::Table, "jacks-or-better-9-6", decision.Bet, decision.Hand,
        decision.Held, decision.BestHeld, decision.Value, decision.BestValue);
    if (decision.ByChart && chart && !chart->Name.empty())
        SetChartLines(record, chart->Name, ChartFingerprint(chart->Lines), decision.Lines);
    return record;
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
    if (comma != std::string_view::npos && FindGame(stored.substr(comma + 2))) {
        judgedBy = stored.substr(0, comma);
        gameId = stored.substr(comma + 2);
        return;
    }
    judgedBy = stored;
    gameId = "jacks-or-better-9-6";
}

DecisionRecord PracticeDecisionRecord(const PracticeDecision &decision)
{
    constexpr DecisionMode Modes[] = {DecisionMode::Lesson, DecisionMode::Practice, DecisionMode::Exam};
    const ChartJudgement &judged = decision.Judged;
    DecisionRecord record = BestPlayRecord(Modes[static_cast<std::size_t>(decision.Mode)], decision.GameId,
        judged.Bet, decision.Hand, judged.Held, judged.BestHeld, judged.Value, judged.BestValue);
    if (decision.ByChart)
        SetChartLines(record, StoredChartName(decision.JudgedBy, decision.GameId), decision.ChartId, judged);
    return record;
}
