/*
 * Values a chart exactly over every suit class of deals. BuildDealClasses runs the analysis engine
 * once per class and stores each hold's value and a best hold. EvaluateChart then has CountedHold
 * pick the hold the chart plays for each class, and sums weight times chosen value against weight
 * times best value. Both split the classes into two halves through InHalves and check for a stop
 * every StopLook classes; each half keeps its own totals, which are merged once both are done.
 * ChartGameOf reduces a game to what line matching needs.
 */
#include "chart_eval.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>

#include "halves.h"

namespace {

constexpr std::int64_t AllDeals = 2598960;

// The gcd of 0 and 0 is 0, so 0/0 becomes 0/1 rather than dividing by zero; otherwise both parts
// are divided by the gcd, so 10/4 becomes 5/2.
Fraction Reduced(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return divisor ? Fraction{numerator / divisor, denominator / divisor} : Fraction{0, 1};
}

// One half's running totals, kept apart so the halves never write to the same counters. Costly
// gets an entry for every losing class, with no cap, for the later partial sort.
struct Partial {
    std::int64_t Won = 0, Optimal = 0, Ambiguous = 0, Unmatched = 0;
    std::vector<ChartLineResult> Lines;
    std::vector<ChartDeal> AmbiguousExamples, UnmatchedExamples, Costly;
};

// How many classes a half works through between two looks at whether to stop (about a millisecond).
constexpr std::size_t StopLook = 1024;

void EvaluateRange(const Chart &chart, const ChartGame &game, const DealClasses &classes, std::size_t from,
    std::size_t to, std::size_t examples, const HalfStop &stop, Partial &out)
{
    out.Lines.assign(chart.Lines.size(), {});
    std::array<HoldFacts, 32> holds;
    for (std::size_t c = from; c < to; ++c) {
        // On a stop the totals are left incomplete; EvaluateChart discards them when InHalves
        // reports the stop.
        if ((c - from) % StopLook == 0 && stop.Requested())
            return;
        const auto &values = classes.Values[c];
        const std::int64_t weight = classes.Weights[c];
        const unsigned best = classes.Best[c];
        DescribeHolds(classes.Hands[c], game, holds);
        std::uint32_t matched = 0;
        int line = -1;
        bool ambiguous = false;
        const unsigned chosen = CountedHold(chart, game, holds, values, line, matched, ambiguous);
        // Unmatched examples store Chosen 0, which is what CountedHold returns when no line
        // matches; the same deal, with Chosen then filled in, can serve as an ambiguous example.
        ChartDeal deal{classes.Hands[c], static_cast<std::int32_t>(weight), line, 0, best, matched, 0};
        if (line < 0) {
            out.Unmatched += weight;
            if (out.UnmatchedExamples.size() < examples)
                out.UnmatchedExamples.push_back(deal);
        }
        deal.Chosen = chosen;
        if (ambiguous) {
            out.Ambiguous += weight;
            if (out.AmbiguousExamples.size() < examples)
                out.AmbiguousExamples.push_back(deal);
        }
        // Loss is per deal, in 1 / CommonDraws coin. Won and Optimal are weighted, so their totals
        // are over Denominator(). Unmatched deals still count here, played as discarding
        // everything.
        deal.Loss = values[best] - values[deal.Chosen];
        out.Won += weight * values[deal.Chosen];
        out.Optimal += weight * values[best];
        if (line >= 0) {
            ChartLineResult &result = out.Lines[static_cast<std::size_t>(line)];
            result.Deals += weight;
            if (deal.Loss > 0) {
                result.Wrong += weight;
                result.Loss += weight * deal.Loss;
            }
        }
        // Costly gets one entry per class, and its Weight stands for all the deals of that class.
        if (deal.Loss > 0)
            out.Costly.push_back(deal);
    }
}

// What four of a rank with a fifth card of another rank pays (natural cards), at bets 1-4 and 5.
std::pair<std::int32_t, std::int32_t> QuadPay(const Game &game, int quad, int kicker)
{
    // The first four-of-a-kind line without wild use whose quad and kicker masks both hold the
    // ranks decides the pay; {0, 0} when no line does.
    for (const PayLine &line : game.Lines) {
        const LineCondition &c = line.Condition;
        if (c.Kind == HandKind::FourOfAKind && c.Wild != WildUse::WithWild && (c.QuadRanks >> quad & 1u)
            && (c.KickerRanks >> kicker & 1u))
            return {line.Pay, line.PayFive};
    }
    return {0, 0};
}

// Ranks whose four of a kind pay alike with every kicker make a group; the kickers of a group
// that pay more than the least are its kicker groups, one for each higher pay.
std::vector<ChartQuads> QuadGroupsOf(const Game &game)
{
    std::vector<ChartQuads> groups;
    std::vector<int> firsts;
    // Rank q joins the first group whose founding rank f pays the same with q and f swapped, and
    // with every other kicker; if no group fits, q founds a new one.
    for (int q = 0; q < 13; ++q) {
        std::size_t g = 0;
        for (; g < groups.size(); ++g) {
            const int f = firsts[g];
            bool alike = QuadPay(game, f, q) == QuadPay(game, q, f);
            for (int k = 0; k < 13 && alike; ++k)
                alike = k == f || k == q || QuadPay(game, f, k) == QuadPay(game, q, k);
            if (alike)
                break;
        }
        if (g == groups.size()) {
            groups.emplace_back();
            firsts.push_back(q);
        }
        groups[g].Ranks = static_cast<std::uint16_t>(groups[g].Ranks | 1u << q);
    }
    // Fewer than two groups means every quad pays alike, and the empty result leaves nothing to
    // tell apart.
    if (groups.size() < 2)
        return {};
    std::vector<std::pair<std::int32_t, std::int32_t>> least;  // of each group, with any kicker
    for (ChartQuads &group : groups) {
        std::map<std::pair<std::int32_t, std::int32_t>, std::uint16_t> byPay;
        for (int q = 0; q < 13; ++q)
            if (group.Ranks >> q & 1u)
                for (int k = 0; k < 13; ++k)
                    if (k != q)
                        byPay[QuadPay(game, q, k)] |= static_cast<std::uint16_t>(1u << k);
        // byPay is ordered by ascending pay, so begin() is the least pay. Walking from rbegin() up
        // to but not including it gives one kicker mask per higher pay, highest first: pays of 25,
        // 40 and 80 give two kicker groups, the 80 kickers before the 40 ones.
        least.push_back(byPay.begin()->first);
        for (auto pay = byPay.rbegin(); std::next(pay) != byPay.rend(); ++pay)
            group.Kickers.push_back(pay->second);
    }
    // Best paid first: aces before 2-4 before 5-K.
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps rank order among groups whose least pays are equal.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return least[a] > least[b]; });
    std::vector<ChartQuads> sorted;
    for (std::size_t i : order)
        sorted.push_back(std::move(groups[i]));
    groups = std::move(sorted);
    return groups;
}

}  // namespace

// DecidingLine fills matched with the holds its line matches, and TakenHold picks one of them. On
// a line that does not take the lowest and matches two or more holds (matched & (matched - 1) is
// nonzero), the loop moves chosen to the least-valued match. ambiguous is set only when the values
// differ, so matches worth 40 and 40 keep TakenHold's pick.
unsigned CountedHold(const Chart &chart, const ChartGame &game, const std::array<HoldFacts, 32> &holds,
    const std::array<std::int64_t, 32> &values, int &line, std::uint32_t &matched, bool &ambiguous)
{
    matched = 0;
    ambiguous = false;
    line = DecidingLine(chart, holds, game, matched);
    if (line < 0)
        return 0;  // as "discard everything"
    const ChartLine &chartLine = chart.Lines[static_cast<std::size_t>(line)];
    unsigned chosen = TakenHold(chartLine, holds, matched);
    if (!chartLine.TakesLowest && (matched & (matched - 1))) {
        bool tie = true;
        for (std::uint32_t rest = matched; rest; rest &= rest - 1) {
            const unsigned bits = static_cast<unsigned>(std::countr_zero(rest));
            tie &= values[bits] == values[chosen];
            if (values[bits] < values[chosen])
                chosen = bits;
        }
        ambiguous = !tie;
    }
    return chosen;
}

// Values are in 1 / CommonDraws coin for Bet coins bet; dividing by Bet as well gives a value per
// coin, and dividing by AllDeals averages over all deals.
std::int64_t DealClasses::Denominator() const
{
    return CommonDraws * Bet * AllDeals;
}

DealClasses BuildDealClasses(const Game &game, int bet, std::stop_token stop)
{
    const std::vector<SuitClass> &suitClasses = SuitClasses();
    const std::size_t size = suitClasses.size();
    DealClasses classes;
    classes.Bet = bet;
    // Every array is sized before the halves start, so each half writes only its own indices.
    // Holds missing from analysis.Ranked keep the zeros from resize.
    classes.Hands.resize(size);
    classes.Weights.resize(size);
    classes.Values.resize(size);
    classes.Best.resize(size);
    const GameAnalyser analyser(game);
    auto fill = [&](std::size_t, std::size_t from, std::size_t to, const HalfStop &halt) {
        GameAnalysis analysis;
        for (std::size_t c = from; c < to; ++c) {
            if ((c - from) % StopLook == 0 && halt.Requested())
                return;
            classes.Hands[c] = suitClasses[c].Hand;
            classes.Weights[c] = suitClasses[c].Weight;
            analyser.Analyse(suitClasses[c].Hand, bet, analysis);
            for (const GameHold &hold : analysis.Ranked)
                classes.Values[c][hold.Bits] = ScaledValue(hold);
            classes.Best[c] = static_cast<std::uint8_t>(analysis.Ranked[0].Bits);
        }
    };
    classes.Stopped = !InHalves(size, stop, fill);
    return classes;
}

ChartGame ChartGameOf(const Game &game)
{
    ChartGame chartGame;
    chartGame.DeucesWild = game.DeucesWild;
    // Each pair line lowers the value to MinPairRank + 1, and the lowest of these wins. Quad
    // groups are worked out only when deuces are not wild.
    chartGame.LowestHighRank = 14;  // no pair pays: no card is high
    for (const PayLine &line : game.Lines)
        if (line.Condition.Kind == HandKind::Pair)
            chartGame.LowestHighRank = std::min(chartGame.LowestHighRank, line.Condition.MinPairRank + 1);
    if (!game.DeucesWild)
        chartGame.Quads = QuadGroupsOf(game);
    return chartGame;
}

ChartResult EvaluateChart(const Chart &chart, const ChartGame &game, const DealClasses &classes, int examples,
    std::stop_token stop)
{
    const std::size_t size = classes.Size();
    // A negative examples count is treated as 0. On a stop the result carries only Stopped.
    const std::size_t wanted = static_cast<std::size_t>(std::max(examples, 0));
    Partial parts[2];
    ChartResult result;
    if (!InHalves(size, stop, [&](std::size_t half, std::size_t from, std::size_t to, const HalfStop &halt) {
            EvaluateRange(chart, game, classes, from, to, wanted, halt, parts[half]);
        })) {
        result.Stopped = true;
        return result;
    }

    result.Lines.assign(chart.Lines.size(), {});
    std::int64_t won = 0, optimal = 0;
    std::vector<ChartDeal> costly;
    for (Partial &part : parts) {
        won += part.Won;
        optimal += part.Optimal;
        result.AmbiguousDeals += part.Ambiguous;
        result.UnmatchedDeals += part.Unmatched;
        for (std::size_t i = 0; i < chart.Lines.size(); ++i) {
            result.Lines[i].Deals += part.Lines[i].Deals;
            result.Lines[i].Wrong += part.Lines[i].Wrong;
            result.Lines[i].Loss += part.Lines[i].Loss;
        }
        // The first half's examples are taken before the second's, so examples come in class
        // order, up to wanted.
        for (const ChartDeal &deal : part.AmbiguousExamples)
            if (result.Ambiguous.size() < wanted)
                result.Ambiguous.push_back(deal);
        for (const ChartDeal &deal : part.UnmatchedExamples)
            if (result.Unmatched.size() < wanted)
                result.Unmatched.push_back(deal);
        costly.insert(costly.end(), part.Costly.begin(), part.Costly.end());
    }
    const std::int64_t denominator = classes.Denominator();
    result.ReturnUnits = won;
    // All three fractions share one denominator, so Cost is exactly Optimal minus Return.
    result.Return = Reduced(won, denominator);
    result.Optimal = Reduced(optimal, denominator);
    result.Cost = Reduced(optimal - won, denominator);
    // The costliest: most value given away over all the deals of the class; ties by class order.
    const std::size_t shown = std::min(wanted, costly.size());
    // Only the first shown entries are ordered, by loss times weight, largest first.
    std::partial_sort(costly.begin(), costly.begin() + static_cast<std::ptrdiff_t>(shown), costly.end(),
        [](const ChartDeal &a, const ChartDeal &b) { return a.Loss * a.Weight > b.Loss * b.Weight; });
    result.Costliest.assign(costly.begin(), costly.begin() + static_cast<std::ptrdiff_t>(shown));
    return result;
}
