/*
 * Builds and serves the trainer's view of a chart over the 9/6 Jacks or Better deal classes.
 * NineSixClasses builds those classes once, under a mutex, and hands out the shared copy.
 * PresetJudgingChart and ReadJudgingChart wrap a checked-in or a parsed chart with its name and
 * game. StudyChart runs the evaluator and then records, for each class, the deciding line and the
 * hold that line takes. ExamplesOfLine, StudyLine and StudyReturnText only read that study, with
 * the same classes, to pick sample hands and turn its figures into text.
 */
#include "chart_study.h"

#include <algorithm>
#include <mutex>

#include "tier_chart.h"
#include "games.h"
#include "text.h"

namespace {

const Game &NineSix()
{
    return *FindGame("jacks-or-better-9-6");
}

// The tier of a choice with a chart made in advance; "" for none.
std::string_view TierOf(JudgeChoice choice)
{
    // The tier names here are those CheckedInChart looks up; BestPlay and Mine fall through to the
    // empty view, which PresetJudgingChart turns into null.
    switch (choice) {
    case JudgeChoice::Expert: return "expert";
    case JudgeChoice::Intermediate: return "intermediate";
    case JudgeChoice::Beginner: return "beginner";
    case JudgeChoice::Basic: return "basic";
    case JudgeChoice::BestPlay:
    case JudgeChoice::Mine: break;
    }
    return {};
}

}  // namespace

const DealClasses *NineSixClasses(std::stop_token stop)
{
    // The lock is held across the whole build, so concurrent first callers wait for one build
    // rather than each making their own; built is set only after a build that was not stopped, so
    // a stopped one is simply tried again by the next caller.
    static std::mutex building;
    static DealClasses classes;
    static bool built = false;
    const std::lock_guard lock(building);
    if (!built) {
        DealClasses made = BuildDealClasses(NineSix(), 5, std::move(stop));
        if (made.Stopped)
            return nullptr;
        // Built into a local first, so a stopped build never overwrites the shared classes.
        classes = std::move(made);
        built = true;
    }
    return &classes;
}

const DealClasses &NineSixClasses()
{
    // A default token never reports a stop request, so this form always waits for a finished
    // build.
    return *NineSixClasses(std::stop_token());
}

std::string_view JudgeChoiceName(JudgeChoice choice)
{
    switch (choice) {
    case JudgeChoice::BestPlay: return "Best play";
    case JudgeChoice::Expert: return "Expert chart";
    case JudgeChoice::Intermediate: return "Intermediate chart";
    case JudgeChoice::Beginner: return "Beginner chart";
    case JudgeChoice::Basic: return "Basic strategy";
    case JudgeChoice::Mine: break;
    }
    return "My chart\u2026";
}

std::shared_ptr<const JudgingChart> PresetJudgingChart(JudgeChoice choice)
{
    const std::string_view tier = TierOf(choice);
    auto chart = std::make_shared<JudgingChart>();
    chart->Name = JudgeChoiceName(choice);
    chart->Game = ChartGameOf(NineSix());
    std::string error;
    // The empty tier of BestPlay and Mine short-circuits before CheckedInChart; its error text is
    // dropped, and the caller sees only null.
    if (tier.empty() || !CheckedInChart(NineSix(), tier, 5, chart->Lines, error))
        return nullptr;
    return chart;
}

bool ReadJudgingChart(std::string_view text, std::string name, std::shared_ptr<const JudgingChart> &chart,
    std::string &error)
{
    // Parsed into a fresh object and stored only on success, so a refused text leaves the caller's
    // chart as it was.
    auto read = std::make_shared<JudgingChart>();
    read->Name = std::move(name);
    read->Game = ChartGameOf(NineSix());
    ChartError fault;
    if (!ParseChart(text, read->Game, read->Lines, fault)) {
        error = fault.Text();
        return false;
    }
    chart = std::move(read);
    return true;
}

ChartStudy StudyChart(const Chart &chart, const ChartGame &game, const DealClasses &classes,
    std::stop_token stop)
{
    ChartStudy study;
    study.Result = EvaluateChart(chart, game, classes, 10, stop);
    // When the evaluator stops, Line and Chosen stay empty.
    if (study.Result.Stopped)
        return study;
    study.Line.resize(classes.Size());
    study.Chosen.resize(classes.Size());
    // One entry per hold: a five-card hand has 32 subsets to keep. DescribeHolds refills it for
    // each hand.
    std::array<HoldFacts, 32> holds;
    for (std::size_t c = 0; c < classes.Size(); ++c) {
        // Stop is checked once every 1024 classes; when it fires, Line and Chosen are left filled
        // only in part.
        if (c % 1024 == 0 && stop.stop_requested()) {
            study.Result.Stopped = true;
            return study;
        }
        DescribeHolds(classes.Hands[c], game, holds);
        std::uint32_t matched = 0;
        // DecidingLine gives -1 when no line matches, and Chosen is then 0; otherwise matched
        // tells TakenHold which hold the line takes.
        const int line = DecidingLine(chart, holds, game, matched);
        study.Line[c] = static_cast<std::int16_t>(line);
        study.Chosen[c] = static_cast<std::uint8_t>(
            line < 0 ? 0 : TakenHold(chart.Lines[static_cast<std::size_t>(line)], holds, matched));
    }
    return study;
}

LineExamples ExamplesOfLine(const ChartStudy &study, const DealClasses &classes, int line, int decided, int wrong)
{
    LineExamples examples;
    std::vector<std::size_t> mine;
    // One pass fills both lists: every class the line decides goes into mine, in class order. Only
    // those whose chosen hold is worth less than the best (loss above 0) also go into Wrong.
    for (std::size_t c = 0; c < study.Line.size(); ++c) {
        if (study.Line[c] != line)
            continue;
        mine.push_back(c);
        const auto &values = classes.Values[c];
        const unsigned best = classes.Best[c];
        const std::int64_t loss = values[best] - values[study.Chosen[c]];
        if (loss <= 0)
            continue;
        examples.WrongDeals += classes.Weights[c];
        examples.Wrong.push_back({classes.Hands[c], classes.Weights[c], line, study.Chosen[c], best, 0, loss});
    }
    // The costliest first; of equal cost, the more common first, then in the classes' order.
    std::stable_sort(examples.Wrong.begin(), examples.Wrong.end(), [](const ChartDeal &a, const ChartDeal &b) {
        return a.Loss != b.Loss ? a.Loss > b.Loss : a.Weight > b.Weight;
    });
    // A negative limit counts as 0, so no wrong examples are kept.
    if (examples.Wrong.size() > static_cast<std::size_t>(std::max(wrong, 0)))
        examples.Wrong.resize(static_cast<std::size_t>(std::max(wrong, 0)));
    // Spread over the line's classes: the first, the last and evenly between.
    const std::size_t count = std::min(mine.size(), static_cast<std::size_t>(std::max(decided, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        // Indices are spread evenly over mine. For 10 classes and count 3: i=0 gives 0, i=1 gives
        // 1*9/2=4, i=2 gives 9. The count==1 case avoids dividing by zero and takes the first.
        const std::size_t c = mine[count == 1 ? 0 : i * (mine.size() - 1) / (count - 1)];
        // Decided examples carry their loss too; it is 0 where the line's hold is the best.
        const std::int64_t loss = classes.Values[c][classes.Best[c]] - classes.Values[c][study.Chosen[c]];
        examples.Decided.push_back({classes.Hands[c], classes.Weights[c], line, study.Chosen[c], classes.Best[c], 0, loss});
    }
    return examples;
}

namespace {

std::string PercentText(std::int64_t numerator, std::int64_t denominator, int decimals)
{
    return FormatFixed(100.0 * static_cast<double>(numerator) / static_cast<double>(denominator), decimals) + "%";
}

}  // namespace

StudyLineTexts StudyLine(const ChartStudy &study, const Chart &chart, const DealClasses &classes, int line,
    std::int64_t decided, std::int64_t missed)
{
    // 2598960 is the number of five-card hands from 52 cards, so Share is over all deals.
    // GivesAway is over the classes' own denominator, and the shown number is the 0-based line
    // plus 1.
    constexpr std::int64_t AllDeals = 2598960;
    const auto index = static_cast<std::size_t>(line);
    const ChartLineResult &figures = study.Result.Lines[index];
    return {std::to_string(line + 1), chart.Lines[index].Text, PercentText(figures.Deals, AllDeals, 4),
        figures.Loss == 0 ? std::string("0") : PercentText(figures.Loss, classes.Denominator(), 6),
        decided > 0 ? std::to_string(missed) + " of " + std::to_string(decided) : std::string()};
}

std::string StudyReturnText(const ChartStudy &study)
{
    const ChartResult &r = study.Result;
    // Each figure is scaled to percent; the cost is given one decimal more than the returns.
    return "Return " + FormatFixed(100.0 * r.Return.Value(), 4) + "% against "
        + FormatFixed(100.0 * r.Optimal.Value(), 4) + "% for the best play: gives away "
        + FormatFixed(100.0 * r.Cost.Value(), 5) + " percentage points.";
}
