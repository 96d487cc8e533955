// The analysis of a game: all 32 holds of a hand, and the exact figures of a whole table.
#include <cmath>

#include "games_detail.h"

using namespace analysis_detail;
using namespace games_detail;

double GameHold::ValuePerCoin(int bet) const
{
    return static_cast<double>(TotalPay) / static_cast<double>(Draws) / bet;
}

std::int64_t ScaledValue(const GameHold &hold)
{
    // At most MaxLineCoins * CommonDraws, about 2^42: values compare exactly as they are.
    static_assert(MaxLineCoins * CommonDraws < std::int64_t{1} << 42);
    return hold.Draws > 0 ? hold.TotalPay * (CommonDraws / hold.Draws) : 0;
}

const GameHold &GameAnalysis::ForBits(unsigned bits) const
{
    return HoldOfBits(Ranked, bits);
}

bool GameAnalysis::IsBest(unsigned bits) const
{
    return ScaledValue(ForBits(bits)) == ScaledValue(Ranked[0]);
}

double GameAnalysis::LossPerCoin(unsigned bits) const
{
    return LossOf(Ranked[0], ForBits(bits), Bet);
}

namespace {

// The coins of each lane at a bet: lane 0 (no line) and the lanes past the last line pay none.
struct LaneCoins {
    std::array<std::int64_t, WideLanes> Coins{};
    std::int64_t Most = 0;

    LaneCoins(const Game &game, int bet)
    {
        for (int i = 0; i < static_cast<int>(game.Lines.size()) && i < MaxPayLines; ++i) {
            Coins[1 + i] = game.Coins(i, bet);
            Most = std::max(Most, Coins[1 + i]);
        }
    }
};

// The 32 holds of a hand, by position bits: counts by lane, pay and scaled value.
template <int Parts> struct GameHolds {
    std::array<Tally<Parts>, 32> Counts;  // by the subset of the cards in increasing order
    std::array<std::uint8_t, 32> Subset;
    std::array<std::int64_t, 32> TotalPay;
    std::array<std::int64_t, 32> Scaled;

    const Tally<Parts> &CountsOf(unsigned bits) const { return Counts[Subset[bits]]; }
};

template <int Parts>
void CountHolds(const Conditions &conditions, const TallyTables<4 * Parts> &t, const THand &hand,
    const LaneCoins &coins, GameHolds<Parts> &out)
{
    Tally<Parts> *const subset = out.Counts.data();
    unsigned positions[32];
    LoadSubsets(t, hand, subset, positions);
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = hand.Card[i] - 1;
    const int made = ClassOfCards(conditions, cards);
    subset[31] = Tally<Parts>{};
    subset[31].Part[made / 4][made % 4] = 1;
    IncludeExclude(subset);
    for (unsigned s = 0; s < 32; ++s) {
        std::int64_t pay = 0;
        for (int k = 1; k < 4 * Parts; ++k)
            pay += subset[s][k] * coins.Coins[k];
        const unsigned p = positions[s];
        out.Subset[p] = static_cast<std::uint8_t>(s);
        out.TotalPay[p] = pay;
        out.Scaled[p] = pay * ScaleFor[SubsetSize[s]];
    }
}

template <int Parts>
void Rank(const Conditions &conditions, const TallyTables<4 * Parts> &tallies, const THand &hand,
    const LaneCoins &coins, GameAnalysis &analysis)
{
    GameHolds<Parts> holds;
    CountHolds(conditions, tallies, hand, coins, holds);

    // Best first and equal values in ascending bits: ascending order of the value's complement
    // with the bits below it; the sort's digest takes the top 26 bits of the largest key.
    const std::int64_t above = coins.Most * CommonDraws + 1;
    const int shift = std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(above) << 5)) - 26);
    std::array<std::uint64_t, 32> order;
    for (unsigned bits = 0; bits < 32; ++bits)
        order[bits] = static_cast<std::uint64_t>(above - holds.Scaled[bits]) << 5 | bits;
    SortThirtyTwo(order, shift);

    for (int i = 0; i < 32; ++i) {
        const unsigned bits = order[i] & 31u;
        GameHold &hold = analysis.Ranked[i];
        hold.Bits = bits;
        hold.Draws = DrawsFor[SubsetSize[bits]];
        hold.TotalPay = holds.TotalPay[bits];
        static_assert(sizeof(Tally<Parts>) <= sizeof hold.Counts);
        std::memcpy(hold.Counts.data(), &holds.CountsOf(bits), sizeof(Tally<Parts>));
    }
    const std::uint64_t bestKey = order[0] >> 5;
    analysis.BestCount = 1;
    while (analysis.BestCount < 32 && order[analysis.BestCount] >> 5 == bestKey)
        ++analysis.BestCount;
}

// Deals ending on each lane over the whole table, scaled to CommonDraws.
template <int Parts>
std::array<std::int64_t, WideLanes> Finals(
    const Conditions &conditions, const TallyTables<4 * Parts> &tallies, const LaneCoins &coins, Strategy strategy)
{
    std::array<std::int64_t, WideLanes> finals{};
    GameHolds<Parts> holds;
    for (const auto &[hand, weight] : SuitClasses()) {
        CountHolds(conditions, tallies, hand, coins, holds);
        unsigned chosen = 0;
        if (strategy != Strategy::None)
            for (unsigned bits = 1; bits < 32; ++bits)
                if (holds.Scaled[bits] > holds.Scaled[chosen])
                    chosen = bits;
        const std::int64_t scale = weight * ScaleFor[SubsetSize[chosen]];
        const Tally<Parts> &counts = holds.CountsOf(chosen);
        for (int k = 0; k < 4 * Parts; ++k)
            finals[k] += counts[k] * scale;
    }
    return finals;
}

}  // namespace

GameAnalysis AnalyseHand(const Game &game, const THand &hand, int bet)
{
    const Conditions conditions(game);
    const GameTables &tables = TablesFor(conditions);
    const LaneCoins coins(game, bet);
    GameAnalysis analysis;
    analysis.Bet = bet;
    if (tables.Narrow)
        Rank<3>(conditions, *tables.Narrow, hand, coins, analysis);
    else
        Rank<4>(conditions, *tables.Wide, hand, coins, analysis);
    return analysis;
}

GameFigures WholeTableFigures(const Game &game, int bet, Strategy strategy)
{
    const Conditions conditions(game);
    const GameTables &tables = TablesFor(conditions);
    const LaneCoins coins(game, bet);
    const std::array<std::int64_t, WideLanes> finals = tables.Narrow
        ? Finals<3>(conditions, *tables.Narrow, coins, strategy)
        : Finals<4>(conditions, *tables.Wide, coins, strategy);

    // Every deal over CommonDraws draws: finals add up to CommonDraws * AllDeals, about 2^44;
    // with at most MaxLineCoins a hand the coins won stay below 2^63.
    constexpr std::int64_t all = CommonDraws * AllDeals;
    static_assert(MaxLineCoins <= INT64_MAX / all);
    std::int64_t won = 0, hits = 0;
    __int128 squares = 0;
    GameFigures figures;
    figures.Bet = bet;
    for (int k = 1; k <= conditions.Lines; ++k) {
        won += finals[k] * coins.Coins[k];
        squares += static_cast<__int128>(finals[k]) * coins.Coins[k] * coins.Coins[k];
        if (coins.Coins[k] > 0)
            hits += finals[k];
        figures.LineFrequencies.push_back(Reduced(finals[k], all));
    }
    figures.Return = Reduced(won, all * bet);
    figures.HitFrequency = Reduced(hits, all);
    // Of one hand's result in bets, X = coins / bet: E[X^2] - E[X]^2.
    const long double mean = static_cast<long double>(won) / all / bet;
    const long double meanSquare = static_cast<long double>(squares) / all / bet / bet;
    figures.Variance = static_cast<double>(meanSquare - mean * mean);
    figures.StandardDeviation = std::sqrt(figures.Variance);
    return figures;
}
