#include "risk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace {

// A chance of ruin below this at a bankroll is taken as none: over any session it moves a
// survival figure by less than hands * 1e-30.
constexpr double Negligible = 1e-30;
// Chances of the forward sweep below this at the edge of the bankrolls reached are dropped.
constexpr double NegligibleMass = 1e-20;
constexpr std::int64_t BasisPoints = 10000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

// The least grid value a player may start hand k + 1 with (after k hands, cashback of k hands
// paid): value + k * cashback >= one bet.
std::int64_t LeastPlayable(const RiskModel &model, std::int64_t k)
{
    // value * BasisPoints + Units * cashback * k >= Units * BasisPoints
    return CeilDiv(model.Units * (BasisPoints - model.CashbackBasisPoints * k), BasisPoints);
}

// out[j] += chance * in[j + shift] for j in [from, to): the sweeps' whole work. On x86-64 a copy
// for processors with AVX2 is chosen at load time where they have it (twice the doubles a step).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddShifted(double *__restrict out, const double *__restrict in, std::int64_t shift, double chance,
    std::int64_t from, std::int64_t to)
{
    double *o = out + from;
    const double *i = in + (from + shift);
    const std::int64_t count = to - from;
    for (std::int64_t j = 0; j < count; ++j)
        o[j] += chance * i[j];
}

// The terms of one hand for Gather: outcome i adds chance * in[j + shift] where j is in
// [Begin, End). At most one outcome a pay line and one for nothing.
struct Terms {
    std::array<std::int64_t, 32> Shift{}, Begin{}, End{};
    std::array<double, 32> Chance{};
    std::size_t Count = 0;
};

// out[j] = the sum of the terms at j, for j in [from, to): in blocks that stay in the first
// level cache while every outcome adds to them.
void Gather(double *out, const double *in, const Terms &terms, std::int64_t from, std::int64_t to)
{
    constexpr std::int64_t Block = 512;
    for (std::int64_t block = from; block < to; block += Block) {
        const std::int64_t end = std::min(block + Block, to);
        std::fill(out + block, out + end, 0.0);
        for (std::size_t i = 0; i < terms.Count; ++i) {
            const std::int64_t lo = std::max(block, terms.Begin[i]), hi = std::min(end, terms.End[i]);
            if (lo < hi)
                AddShifted(out, in, terms.Shift[i], terms.Chance[i], lo, hi);
        }
    }
}

}  // namespace

double HandOdds::Return() const
{
    return static_cast<double>(ReturnNumerator) / static_cast<double>(ReturnDenominator);
}

bool MakeRiskModel(const HandOdds &odds, int cashbackBasisPoints, RiskModel &model, std::string &error)
{
    if (odds.Bet < 1 || odds.Bet > 5) {
        error = "the bet must be 1 to 5 coins";
        return false;
    }
    if (cashbackBasisPoints < 0 || cashbackBasisPoints >= BasisPoints) {
        error = "the cashback must be at least 0 and less than 100 %";
        return false;
    }
    if (odds.Chances.empty() || odds.Chances.size() != odds.Coins.size() || odds.ReturnDenominator <= 0) {
        error = "no outcomes";
        return false;
    }
    double sum = 0;
    for (std::size_t i = 0; i < odds.Chances.size(); ++i) {
        if (!(odds.Chances[i] >= 0) || odds.Coins[i] < 0) {
            error = "an outcome has a negative chance or pay";
            return false;
        }
        sum += odds.Chances[i];
    }
    if (std::abs(sum - 1) > 1e-9) {
        error = "the chances of the outcomes do not add up to 1";
        return false;
    }
    // Grid steps a bet: the least that makes every result a whole number of steps.
    std::int64_t common = odds.Bet;
    for (std::int64_t coins : odds.Coins)
        common = std::gcd(common, coins);
    model = RiskModel{};
    model.Units = static_cast<int>(odds.Bet / common);
    model.CashbackBasisPoints = cashbackBasisPoints;
    std::map<std::int64_t, double> byStep;
    for (std::size_t i = 0; i < odds.Chances.size(); ++i)
        if (odds.Chances[i] > 0)
            byStep[(odds.Coins[i] - odds.Bet) / common] += odds.Chances[i];
    if (byStep.size() > std::tuple_size_v<decltype(Terms::Chance)>) {
        error = "more than 32 different results a hand";
        return false;
    }
    const double cashback = static_cast<double>(cashbackBasisPoints) / BasisPoints;
    double mean = 0, square = 0;
    for (const auto &[step, chance] : byStep) {
        model.Steps.push_back(step);
        model.Chances.push_back(chance / sum);
        const double result = static_cast<double>(step) / model.Units + cashback;
        mean += chance / sum * result;
        square += chance / sum * result * result;
    }
    model.Mean = mean;
    model.Variance = square - mean * mean;
    if (odds.Royal >= 0 && static_cast<std::size_t>(odds.Royal) < odds.Chances.size())
        model.RoyalChance = odds.Chances[static_cast<std::size_t>(odds.Royal)] / sum;
    // The exact sign of return + cashback - 1: numerator / denominator + bp / 10000 - 1.
    const __int128 exact = static_cast<__int128>(odds.ReturnNumerator) * BasisPoints
        + static_cast<__int128>(cashbackBasisPoints) * odds.ReturnDenominator
        - static_cast<__int128>(BasisPoints) * odds.ReturnDenominator;
    model.WinsInTheLongRun = exact > 0 ? 1 : exact < 0 ? -1 : 0;
    return true;
}

bool SurvivalByBankroll(
    const RiskModel &model, int hands, std::vector<double> &survival, std::stop_token stop)
{
    survival.clear();
    if (hands < 1 || model.Steps.empty())
        return !stop.stop_requested();
    const std::int64_t units = model.Units;
    const std::int64_t n = hands;
    // Index j stands for grid value j + base; the lowest value read is one bet below the least
    // playable value before the last hand (the cashback lowers it as hands go by).
    const std::int64_t base = LeastPlayable(model, n - 1) - units;
    // From (hands left) bets on nobody goes broke: the top value that can still be ruined.
    const std::int64_t size = n * units - base + 1;
    // Ruin with k hands played: 1 below lo, computed on [lo, top), 0 from top.
    struct Sweep {
        std::vector<double> Ruin;
        std::int64_t Lo = 0, Top = 0;
    } sweeps[2];
    for (Sweep &sweep : sweeps)
        sweep.Ruin.assign(static_cast<std::size_t>(size), 0.0);
    // After the last hand the session is played out: no ruin anywhere (all zeros, lo = 0).
    int from = 0;
    const std::int64_t lowest = model.Steps.front();
    for (std::int64_t k = n - 1; k >= 0; --k) {
        if ((k & 63) == 0 && stop.stop_requested())
            return false;
        Sweep &old = sweeps[from];
        Sweep &cur = sweeps[1 - from];
        const std::int64_t lo = LeastPlayable(model, k) - base;
        // Above the old top every outcome lands where no ruin is left; nobody holding (hands
        // left) bets can go broke.
        std::int64_t top = std::min(old.Top - lowest, (n - k) * units - base);
        top = std::max(top, lo);
        double *ruin = cur.Ruin.data();
        // The broke region grows upwards as k falls; what was computed there before is now 1.
        std::fill(ruin + std::min(cur.Lo, lo), ruin + lo, 1.0);
        Terms terms;
        terms.Count = model.Steps.size();
        for (std::size_t i = 0; i < terms.Count; ++i) {
            terms.Shift[i] = model.Steps[i];
            terms.Chance[i] = model.Chances[i];
            terms.Begin[i] = lo;
            terms.End[i] = old.Top - model.Steps[i];  // old.Ruin[j + step] is 0 from old.Top on
        }
        Gather(ruin, old.Ruin.data(), terms, lo, top);
        while (top > lo && ruin[top - 1] < Negligible)
            --top;
        if (cur.Top > top)
            std::fill(ruin + top, ruin + cur.Top, 0.0);
        cur.Lo = lo;
        cur.Top = top;
        from = 1 - from;
    }
    const Sweep &start = sweeps[from];
    survival.assign(static_cast<std::size_t>(hands) + 1, 1.0);
    survival[0] = 0;
    for (std::int64_t b = 1; b < n; ++b) {
        const std::int64_t j = b * units - base;
        survival[static_cast<std::size_t>(b)] = j < start.Lo ? 0.0
            : j >= start.Top                                 ? 1.0
                                                             : 1.0 - start.Ruin[static_cast<std::size_t>(j)];
    }
    return true;
}

int LeastBankroll(const std::vector<double> &survival, double wanted)
{
    for (std::size_t b = 1; b < survival.size(); ++b)
        if (survival[b] >= wanted)
            return static_cast<int>(b);
    return static_cast<int>(std::max<std::size_t>(survival.size(), 2) - 1);
}

double RoyalWithin(const RiskModel &model, int hands)
{
    if (model.RoyalChance <= 0)
        return 0;
    return -std::expm1(static_cast<double>(hands) * std::log1p(-model.RoyalChance));
}

namespace {

// Chances over grid values in a window [Lo, Hi) of a buffer, index j for value j + Base.
struct Spread {
    std::vector<double> Mass, Next;
    std::int64_t Base = 0, Lo = 0, Hi = 0;

    // One hand for every value in the window: Next[j + step] += chance * Mass[j].
    void Play(const RiskModel &model)
    {
        const std::int64_t lowest = model.Steps.front(), highest = model.Steps.back();
        const std::int64_t lo = Lo + lowest, hi = Hi + highest;
        if (static_cast<std::size_t>(hi) > Mass.size()) {
            const std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(hi), Mass.size() * 2);
            Mass.resize(size, 0.0);
        }
        Next.resize(Mass.size(), 0.0);
        Terms terms;
        terms.Count = model.Steps.size();
        for (std::size_t i = 0; i < terms.Count; ++i) {
            // Next[j] takes Mass[j - step] from the window [Lo, Hi).
            terms.Shift[i] = -model.Steps[i];
            terms.Chance[i] = model.Chances[i];
            terms.Begin[i] = Lo + model.Steps[i];
            terms.End[i] = Hi + model.Steps[i];
        }
        Gather(Next.data(), Mass.data(), terms, lo, hi);
        std::fill(Mass.begin() + Lo, Mass.begin() + Hi, 0.0);
        std::swap(Mass, Next);
        Lo = lo;
        Hi = hi;
        while (Lo < Hi && Mass[static_cast<std::size_t>(Lo)] < NegligibleMass)
            Mass[static_cast<std::size_t>(Lo++)] = 0;
        while (Hi > Lo && Mass[static_cast<std::size_t>(Hi - 1)] < NegligibleMass)
            Mass[static_cast<std::size_t>(--Hi)] = 0;
    }
};

// Result figures from chances over exact results, ascending: each entry its chance, its result
// in bets, and that rounded down to whole bets.
struct Tally {
    double Mass = 0, Sum = 0, Squares = 0, Ahead = 0;

    void Add(double chance, double result)
    {
        Mass += chance;
        Sum += chance * result;
        Squares += chance * result * result;
        if (result > 0)
            Ahead += chance;
    }
};

void Finish(const Tally &tally, ResultFigures &figures)
{
    figures.Mean = tally.Sum / tally.Mass;
    figures.StandardDeviation =
        std::sqrt(std::max(0.0, tally.Squares / tally.Mass - figures.Mean * figures.Mean));
    figures.ChanceAhead = tally.Ahead / tally.Mass;
}

// Percentiles from chances by whole-bet result, ascending from `lowest`.
void Percentiles(
    const std::vector<double> &chances, std::int64_t lowest, double total, ResultFigures &figures)
{
    double below = 0;
    std::size_t p = 0;
    for (std::size_t i = 0; i < chances.size() && p < ResultPercents.size(); ++i) {
        below += chances[i];
        while (p < ResultPercents.size() && below >= total * ResultPercents[p] / 100.0 * (1 - 1e-12))
            figures.Percentiles[p++] = lowest + static_cast<std::int64_t>(i);
    }
    for (; p < ResultPercents.size(); ++p)
        figures.Percentiles[p] = lowest + static_cast<std::int64_t>(chances.size()) - 1;
}

}  // namespace

bool SessionOutcome(
    const RiskModel &model, int hands, int bankroll, SessionFigures &figures, std::stop_token stop)
{
    figures = SessionFigures{};
    figures.Hands = hands;
    figures.Bankroll = bankroll;
    figures.RoyalChance = RoyalWithin(model, hands);
    if (hands < 1 || bankroll < 1 || model.Steps.empty())
        return !stop.stop_requested();
    const std::int64_t units = model.Units;
    const std::int64_t start = static_cast<std::int64_t>(bankroll) * units;
    const double cashback = static_cast<double>(model.CashbackBasisPoints) / BasisPoints;
    // Never broke so far (stopped), and as if the money never ran out (played).
    Spread alive, played;
    for (Spread *spread : {&alive, &played}) {
        spread->Base = start + model.Steps.front() * hands - units;
        const std::int64_t j = start - spread->Base;
        // Room for the reach of many of the largest pays, so that the hands' loop does not have to
        // grow the buffers (a royal flush at five coins: a dozen or more at 10,000 hands).
        const std::int64_t reach = std::min(16 * model.Steps.back(), 4 * (hands + 1) * units);
        spread->Mass.assign(static_cast<std::size_t>(j + 1 + 4096 + std::max<std::int64_t>(reach, 0)), 0.0);
        spread->Next.assign(spread->Mass.size(), 0.0);
        spread->Mass[static_cast<std::size_t>(j)] = 1;
        spread->Lo = j;
        spread->Hi = j + 1;
    }
    Tally broke;
    for (std::int64_t k = 0; k < hands; ++k) {
        if ((k & 15) == 0 && stop.stop_requested())
            return false;
        // Broke before hand k + 1: stops with what is left, cashback of k hands paid.
        const std::int64_t least = LeastPlayable(model, k) - alive.Base;
        for (std::int64_t j = alive.Lo; j < std::min(alive.Hi, least); ++j) {
            double &mass = alive.Mass[static_cast<std::size_t>(j)];
            broke.Add(mass,
                static_cast<double>(j + alive.Base - start) / units + cashback * static_cast<double>(k));
            mass = 0;
        }
        alive.Lo = std::max(alive.Lo, std::min(alive.Hi, least));
        if (alive.Lo < alive.Hi)
            alive.Play(model);
        played.Play(model);
    }
    // Results in bets, exact, and rounded down to whole bets, of the values of a spread.
    const double paidBack = cashback * hands;
    auto resultOf = [&](const Spread &spread, std::int64_t j) {
        return static_cast<double>(j + spread.Base - start) / units + paidBack;
    };
    // Rounded down exactly: (value - start) / units + bp * hands / 10000.
    auto wholeOf = [&](const Spread &spread, std::int64_t j) {
        const __int128 scaled = static_cast<__int128>(j + spread.Base - start) * BasisPoints
            + static_cast<__int128>(model.CashbackBasisPoints) * hands * units;
        const __int128 d = static_cast<__int128>(BasisPoints) * units;
        __int128 q = scaled / d;
        if (scaled % d != 0 && scaled < 0)
            --q;
        return static_cast<std::int64_t>(q);
    };
    Tally stopped = broke, whole;
    for (std::int64_t j = alive.Lo; j < alive.Hi; ++j)
        stopped.Add(alive.Mass[static_cast<std::size_t>(j)], resultOf(alive, j));
    for (std::int64_t j = played.Lo; j < played.Hi; ++j)
        whole.Add(played.Mass[static_cast<std::size_t>(j)], resultOf(played, j));
    figures.Survival = stopped.Mass - broke.Mass;
    Finish(stopped, figures.Stopped);
    Finish(whole, figures.Played);

    // Whole-bet chances: the broke end with less than a bet, all at -bankroll.
    auto byWhole = [&](const Spread &spread, std::int64_t lowest, std::vector<double> &chances) {
        if (spread.Lo >= spread.Hi)
            return;
        const std::int64_t highest = wholeOf(spread, spread.Hi - 1);
        chances.resize(static_cast<std::size_t>(std::max<std::int64_t>(
                           highest - lowest + 1, static_cast<std::int64_t>(chances.size()))),
            0.0);
        for (std::int64_t j = spread.Lo; j < spread.Hi; ++j)
            chances[static_cast<std::size_t>(wholeOf(spread, j) - lowest)] +=
                spread.Mass[static_cast<std::size_t>(j)];
    };
    figures.Lowest = -bankroll;
    figures.Distribution.assign(1, broke.Mass);
    byWhole(alive, figures.Lowest, figures.Distribution);
    Percentiles(figures.Distribution, figures.Lowest, stopped.Mass, figures.Stopped);
    std::vector<double> all;
    const std::int64_t lowestPlayed = played.Lo < played.Hi ? wholeOf(played, played.Lo) : 0;
    byWhole(played, lowestPlayed, all);
    Percentiles(all, lowestPlayed, whole.Mass, figures.Played);
    return true;
}

double LongRunRuin::RiskAt(double bankroll) const
{
    return Certain ? 1.0 : std::pow(Rate, bankroll);
}

std::int64_t LongRunRuin::BankrollFor(double risk) const
{
    if (Certain || Rate <= 0)
        return Certain ? -1 : 1;
    std::int64_t bankroll = static_cast<std::int64_t>(std::ceil(std::log(risk) / std::log(Rate) - 1e-9));
    bankroll = std::max<std::int64_t>(bankroll, 1);
    while (bankroll > 1 && RiskAt(static_cast<double>(bankroll - 1)) <= risk)
        --bankroll;
    while (RiskAt(static_cast<double>(bankroll)) > risk)
        ++bankroll;
    return bankroll;
}

LongRunRuin LongRunRuinOf(const RiskModel &model)
{
    LongRunRuin ruin;
    if (model.WinsInTheLongRun <= 0 || model.Steps.empty())
        return ruin;
    ruin.Certain = false;
    const double cashback = static_cast<double>(model.CashbackBasisPoints) / BasisPoints;
    // g(s) = sum p_i exp(-s x_i) - 1, r = exp(-s): g(0) = 0, falls first (the mean is positive),
    // is convex, and grows without end when some result is a loss.
    bool loses = false;
    for (std::size_t i = 0; i < model.Steps.size(); ++i)
        loses |= static_cast<double>(model.Steps[i]) / model.Units + cashback < 0;
    if (!loses) {
        ruin.Rate = 0;  // no hand loses money: no ruin
        return ruin;
    }
    auto g = [&](double s) {
        long double sum = 0;
        for (std::size_t i = 0; i < model.Steps.size(); ++i)
            sum += model.Chances[i]
                * std::exp(-static_cast<long double>(s)
                    * (static_cast<long double>(model.Steps[i]) / model.Units + cashback));
        return static_cast<double>(sum - 1);
    };
    double high = 1e-6;
    while (g(high) < 0 && high < 1e6)
        high *= 2;
    double low = high / 2;
    while (low > 1e-300 && g(low) >= 0)
        low /= 2;
    for (int i = 0; i < 200 && high - low > 1e-18 * high; ++i) {
        const double middle = (low + high) / 2;
        (g(middle) < 0 ? low : high) = middle;
    }
    ruin.Rate = std::exp(-(low + high) / 2);
    return ruin;
}

HandOdds WithLoss(const HandOdds &odds, double perHand)
{
    HandOdds result = odds;
    if (!(perHand > 0) || odds.Chances.empty())
        return result;
    // The line that gives the bet back, else the lowest that pays.
    std::size_t line = 0;
    for (std::size_t i = 1; i < odds.Coins.size(); ++i)
        if (odds.Coins[i] > 0 && odds.Chances[i] > 0
            && (line == 0 || (odds.Coins[i] == odds.Bet) > (odds.Coins[line] == odds.Bet)
                || ((odds.Coins[i] == odds.Bet) == (odds.Coins[line] == odds.Bet)
                    && odds.Coins[i] < odds.Coins[line])))
            line = i;
    if (line == 0)
        return result;
    const double pay = static_cast<double>(odds.Coins[line]) / odds.Bet;  // per coin: 1 gives the bet back
    const double moved = std::min(perHand / pay, odds.Chances[line]);
    result.Chances[line] -= moved;
    result.Chances[0] += moved;
    // The exact return no longer holds; keep it as a ratio of the rounded value.
    const double value = odds.Return() - moved * pay;
    result.ReturnDenominator = 1'000'000'000'000;
    result.ReturnNumerator = static_cast<std::int64_t>(std::llround(value * 1e12));
    return result;
}
