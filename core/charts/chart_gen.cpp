// The generator's driver: the library of candidates, matched to every deal, searched for the
// best chart within the limits, and the chart written out; the parts are in chart_candidates,
// chart_gen_match and chart_search.
#include "chart_gen.h"

#include <thread>

#include "card_text.h"
#include "chart_candidates.h"
#include "chart_gen_match.h"
#include "chart_search.h"

using chart_gen_detail::BuildLibrary;
using chart_gen_detail::Entries;
using chart_gen_detail::GroupText;
using chart_gen_detail::Library_;
using chart_gen_detail::MatchAll;
using chart_gen_detail::Search;

bool TierLimits(std::string_view tier, ChartLimits &limits)
{
    if (tier == "beginner")
        limits = {20, QualifierUse::None};
    else if (tier == "intermediate")
        limits = {25, QualifierUse::Penalties};
    else if (tier == "expert")
        limits = {40, QualifierUse::All};
    else
        return false;
    return true;
}

bool GenerateChart(const ChartGame &game, const DealClasses &classes, const ChartLimits &limits, Chart &chart,
    std::string &error, const ChartProgress &progress, std::stop_token stop)
{
    if (limits.Lines < 1) {
        error = "a chart has at least one line";
        return false;
    }
    // Looked at after each step: the progress told, and whether to go on.
    const auto stopped = [&] {
        if (!stop.stop_requested())
            return false;
        error = GenerationStopped;
        return true;
    };
    Library_ library;
    if (!BuildLibrary(game, limits.Qualifiers, library, error))
        return false;
    if (progress)
        progress("matching " + std::to_string(library.Atoms.size()) + " candidate lines to every deal");
    if (stopped())
        return false;
    const Entries entries = MatchAll(game, classes, library);
    Search search(classes, library, entries);
    if (progress)
        progress("building a chart without a limit");
    if (stopped())
        return false;
    search.StartWithAll();
    search.Grow();
    search.DropDeadLines();
    // Down to the limit in steps, the chart improved at each: the lines left then fit together
    // better than after one long cut. Two ways down, one on each core, the better chart kept
    // (the first when they tie).
    // Passes of improvement while they gain; the chart when the last changed nothing (else empty,
    // also when halted).
    auto improve = [](Search &way, const ChartProgress &report, const auto &halted) {
        for (int pass = 1; pass <= 8; ++pass) {
            if (report)
                report("improving, pass " + std::to_string(pass));
            if (halted())
                return std::vector<int>{};
            const std::vector<int> before = way.Order();
            const bool specialised = way.Specialise();
            const bool split = way.Split();
            const bool twice = !specialised && !split && way.SpecialiseTwice();
            const bool siblings = !specialised && !split && !twice && way.ReplaceBySiblings();
            if (!way.Improve() && !specialised && !split && !twice && !siblings)
                return way.Order() == before ? before : std::vector<int>{};
        }
        return std::vector<int>{};
    };
    // A chart that a whole pass left as it was at a wider limit is left as it is at a narrower
    // one that it meets: a change kept within the narrower limit is within the wider one (but
    // for the refinements tried inside a split, which seldom differ).
    auto comeDown = [&](Search &way, const std::vector<int> &steps, const ChartProgress &report,
                        const auto &halted) {
        std::vector<int> settled;
        for (const int step : steps) {
            if (halted())
                return;
            way.Limit(limits.Lines + step);
            if (report)
                report("taking out the least useful lines, down to " + std::to_string(limits.Lines + step));
            if (halted())
                return;
            way.Prune();
            way.Grow();
            if (!settled.empty() && way.Order() == settled)
                continue;
            std::vector<int> unchanged = improve(way, report, halted);
            if (!unchanged.empty())
                settled = std::move(unchanged);
        }
        way.DropDeadLines();
        way.Prune();  // nothing to do unless a step above left the chart over its limit
    };
    // The second way stops when asked to, and when the first fails (its thread's destructor asks
    // it then); a failure of its own stops the first and is thrown here once both are done.
    Search other = search;
    std::stop_source failed;
    std::exception_ptr fault;
    {
        std::jthread second([&](std::stop_token own) {
            try {
                comeDown(other, {6, 3, 0}, {}, [&] { return own.stop_requested() || stop.stop_requested(); });
            } catch (...) {
                fault = std::current_exception();
                failed.request_stop();
            }
        });
        comeDown(search, {3, 0}, progress, [&] { return failed.stop_requested() || stop.stop_requested(); });
        second.join();  // to the end: leaving the block would ask it to stop
    }
    if (fault)
        std::rethrow_exception(fault);
    if (stopped())
        return false;
    const std::vector<int> best = other.Score() > search.Score() ? other.Order() : search.Order();
    search.Restore(best);
    // Put in order, lines that never decide differently come together: where the limit held the
    // chart back, it grows into the lines so freed and is improved again, while that gains.
    const bool full = search.LineCount() >= limits.Lines;
    search.Tidy();
    for (int round = 0; full && round < 4 && search.LineCount() < limits.Lines; ++round) {
        if (progress)
            progress("using the lines that putting them in order freed");
        if (stopped())
            return false;
        const std::int64_t before = search.Score();
        const std::vector<int> kept = search.Order();
        search.Grow();
        improve(search, progress, [&] { return stop.stop_requested(); });
        if (stopped())
            return false;
        search.DropDeadLines();
        search.Prune();
        search.Tidy();
        if (search.Score() <= before) {
            search.Restore(kept);
            break;
        }
    }
    Chart made;
    for (const std::vector<int> &group : search.Groups()) {
        const std::string text = GroupText(group, library, game);
        ChartLine line;
        ChartError parseError;
        if (!ParseChartLine(text, game, line, parseError)) {
            error = "made line \"" + text + "\": " + parseError.Message;
            return false;
        }
        made.Lines.push_back(std::move(line));
    }
    ChartLine discard;
    ChartError parseError;
    ParseChartLine("discard everything", game, discard, parseError);
    made.Lines.push_back(std::move(discard));
    for (std::size_t i = 0; i < made.Lines.size(); ++i)
        made.Lines[i].SourceLine = static_cast<int>(i) + 1;
    error = MadeChartFault(made, game, classes, stop);
    if (!error.empty())
        return false;
    chart = std::move(made);
    return true;
}

std::string MadeChartFault(const Chart &chart, const ChartGame &game, const DealClasses &classes, std::stop_token stop)
{
    const ChartResult result = EvaluateChart(chart, game, classes, 1, stop);
    if (result.Stopped)
        return GenerationStopped;
    if (result.AmbiguousDeals == 0)
        return {};
    std::string fault = "the chart made is ambiguous on " + std::to_string(result.AmbiguousDeals) + " deals";
    if (!result.Ambiguous.empty()) {
        const ChartDeal &deal = result.Ambiguous.front();
        fault += ", among them " + HeldCardsText(deal.Hand, 31) + " on line " + std::to_string(deal.Line + 1);
    }
    return fault + ": a fault of the generator";
}
