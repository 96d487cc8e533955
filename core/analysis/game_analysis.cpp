// The analysis of a game: all 32 holds of a hand, and the exact figures of a whole table.
#include <cassert>
#include <cmath>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// A pair of 64-bit lanes: the pay of a tally is summed two lanes at a time.
typedef std::uint64_t Wide2 __attribute__((vector_size(16)));

// Where lane k's coins go: lanes 0, 2, 1, 3 of each four, as the pay sum takes them.
constexpr int PlaceOfLane(int lane)
{
    return (lane & ~3) | (lane & 1) << 1 | (lane & 2) >> 1;
}

// The coins of each lane at one bet: Coins (arranged as the pay sum takes them: lanes 0, 2, 1, 3,
// 4, 6, 5, 7, ..) times Times.
struct LaneCoins {
    const std::uint64_t *Coins;
    std::int64_t Times;
    std::int64_t Most;  // the most coins of one hand
};

// Coins paid over the final hands of a tally: its lanes (never negative once combined, below
// 2^21) times their coins (at most MaxLineCoins, below 2^19), each product a 32 by 32-bit
// multiplication into 64 bits, exact.
template <int Parts> std::int64_t PayOf(const Tally<Parts> &tally, const Wide2 *coins)
{
    static_assert(MaxLineCoins < std::int64_t{1} << 32);
    Wide2 sum{};
    for (int part = 0; part < Parts; ++part) {
        const Wide2 lanes = (Wide2)tally.Part[part];
#ifdef __SSE2__
        // The instruction multiplies the low halves of each 64-bit lane, as wanted: the
        // compiler cannot know that the high halves of the coins are zero.
        sum += (Wide2)_mm_mul_epu32((__m128i)lanes, (__m128i)coins[2 * part])
            + (Wide2)_mm_mul_epu32((__m128i)(lanes >> 32), (__m128i)coins[2 * part + 1]);
#else
        constexpr Wide2 low = {0xffffffffu, 0xffffffffu};
        sum += (lanes & low) * coins[2 * part] + (lanes >> 32) * coins[2 * part + 1];
#endif
    }
    return static_cast<std::int64_t>(sum[0] + sum[1]);
}

// The 32 holds of a hand, by position bits: counts by lane, pay and scaled value.
template <int Parts> struct GameHolds {
    std::array<Tally<Parts>, 32> Counts;  // by the subset of the cards in increasing order
    std::array<std::uint8_t, 32> Subset;
    std::array<std::int64_t, 32> TotalPay;
    std::array<std::int64_t, 32> Scaled;

    const Tally<Parts> &CountsOf(unsigned bits) const { return Counts[Subset[bits]]; }
};

template <int Parts>
void CountHolds(const GameTables &tables, const TallyTables<4 * Parts> &t, bool deucesWild, const THand &hand,
    const LaneCoins &coins, GameHolds<Parts> &out)
{
    Tally<Parts> *const subset = out.Counts.data();
    unsigned positions[32];
    LoadSubsets(t, hand, subset, positions);
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = hand.Card[i] - 1;
    const int made = LineOfCards(tables, cards, deucesWild);
    subset[31] = Tally<Parts>{};
    subset[31].Part[made / 4][made % 4] = 1;
    IncludeExclude(subset);
    Wide2 laneCoins[2 * Parts];
    std::memcpy(laneCoins, coins.Coins, sizeof laneCoins);
    for (unsigned s = 0; s < 32; ++s) {
        const std::int64_t pay = PayOf(subset[s], laneCoins) * coins.Times;
        const unsigned p = positions[s];
        out.Subset[p] = static_cast<std::uint8_t>(s);
        out.TotalPay[p] = pay;
        out.Scaled[p] = pay * ScaleFor[SubsetSize[s]];
    }
}

template <int Parts>
void Rank(const GameTables &tables, const TallyTables<4 * Parts> &tallies, bool deucesWild, const THand &hand,
    const LaneCoins &coins, GameAnalysis &analysis)
{
    GameHolds<Parts> holds;
    CountHolds(tables, tallies, deucesWild, hand, coins, holds);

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
        // Every lane, the ones past the table's too: the analysis may be a used one.
        Int4 lanes[4] = {};
        std::memcpy(lanes, &holds.CountsOf(bits), sizeof(Tally<Parts>));
        static_assert(sizeof lanes == sizeof hold.Counts);
        std::memcpy(hold.Counts.data(), lanes, sizeof lanes);
    }
    const std::uint64_t bestKey = order[0] >> 5;
    analysis.BestCount = 1;
    while (analysis.BestCount < 32 && order[analysis.BestCount] >> 5 == bestKey)
        ++analysis.BestCount;
}

// For one bet, the coins paid over the hands that contain each set of up to four cards: the
// tallies summed with the coins of their lanes once for a whole table, so that each deal reads
// one number for each subset of its cards where a hand's analysis reads a tally.
struct PaySums {
    // A four-card set is in at most 48 hands, a three-card set in 1,176: 32 bits hold their pays.
    static_assert(1176 * MaxLineCoins <= INT32_MAX);
    std::vector<std::int32_t> Four = std::vector<std::int32_t>(Sets4), Three = std::vector<std::int32_t>(Sets3);
    std::vector<std::int64_t> Two = std::vector<std::int64_t>(Sets2);
    std::array<std::int64_t, 52> One{};
    std::int64_t None = 0;

    std::int64_t Of(int size, std::int32_t index) const
    {
        switch (size) {
        case 0: return None;
        case 1: return One[index];
        case 2: return Two[index];
        case 3: return Three[index];
        default: return Four[index];
        }
    }
};

template <int Parts> PaySums SumPays(const TallyTables<4 * Parts> &t, const LaneCoins &coins)
{
    constexpr int Lanes = 4 * Parts;
    std::int32_t laneCoins[Lanes];
    for (int k = 0; k < Lanes; ++k)
        laneCoins[k] = static_cast<std::int32_t>(static_cast<std::int64_t>(coins.Coins[PlaceOfLane(k)]) * coins.Times);
    PaySums sums;
    auto sum = [&](auto *tally, auto *pays, int sets) {
        for (int i = 0; i < sets; ++i, tally += Lanes) {
            std::remove_reference_t<decltype(pays[0])> pay = 0;
            for (int k = 0; k < Lanes; ++k)
                pay += tally[k] * static_cast<decltype(pay)>(laneCoins[k]);
            pays[i] = pay;
        }
    };
    sum(t.Four.data(), sums.Four.data(), Sets4);
    sum(t.Three.data(), sums.Three.data(), Sets3);
    sum(t.Two.data(), sums.Two.data(), Sets2);
    sum(t.One.data(), sums.One.data(), 52);
    sum(t.None.data(), &sums.None, 1);
    return sums;
}

// Deals ending on each lane over the whole table, scaled to CommonDraws. The pays of the 32
// holds come from the pay sums by the inclusion-exclusion of the tallies, on single numbers;
// only the hold taken has its counts put together from the tallies, over the sets that contain
// its cards.
template <int Parts>
std::array<std::int64_t, WideLanes> Finals(const GameTables &tables, const TallyTables<4 * Parts> &tallies,
    bool deucesWild, const LaneCoins &coins, Strategy strategy)
{
    const PaySums sums = SumPays<Parts>(tallies, coins);
    std::array<std::int64_t, WideLanes> finals{};
    for (const auto &[hand, weight] : SuitClasses()) {
        std::int32_t index[32];
        unsigned positions[32];
        IndexSubsets(hand, index, positions);
        int cards[5];
        for (int i = 0; i < 5; ++i)
            cards[i] = hand.Card[i] - 1;
        const int made = LineOfCards(tables, cards, deucesWild);
        std::int64_t pay[32];
        for (unsigned s = 0; s < 31; ++s)
            pay[s] = sums.Of(SubsetSize[s], index[s]);
        pay[31] = static_cast<std::int64_t>(coins.Coins[PlaceOfLane(made)]) * coins.Times;
#pragma GCC unroll 5
        for (unsigned bit = 1; bit < 32; bit <<= 1)
#pragma GCC unroll 16
            for (unsigned high = 0; high < 32; high += 2 * bit)
#pragma GCC unroll 16
                for (unsigned s = high; s < high + bit; ++s)
                    pay[s] -= pay[s + bit];

        // The best hold, the first in ascending position bits among equals.
        unsigned chosen = 0;  // a subset
        if (strategy != Strategy::None) {
            std::int64_t scaled[32];
            unsigned subsetOf[32];
            for (unsigned s = 0; s < 32; ++s) {
                scaled[positions[s]] = pay[s] * ScaleFor[SubsetSize[s]];
                subsetOf[positions[s]] = s;
            }
            unsigned best = 0;
            for (unsigned bits = 1; bits < 32; ++bits)
                if (scaled[bits] > scaled[best])
                    best = bits;
            chosen = subsetOf[best];
        }

        // Its counts: the hands that contain its cards, less those that also contain a discarded
        // one, plus those with two, and so on.
        Tally<Parts> counts{};
        const unsigned discarded = 31 & ~chosen;
        for (unsigned more = discarded;; more = (more - 1) & discarded) {
            const unsigned s = chosen | more;
            Tally<Parts> tally;
            if (s == 31) {
                tally = Tally<Parts>{};
                tally.Part[made / 4][made % 4] = 1;
            } else {
                tally = LoadSet<Parts>(tallies, SubsetSize[s], index[s]);
            }
            for (int part = 0; part < Parts; ++part)
                counts.Part[part] = SubsetSize[more] % 2 ? counts.Part[part] - tally.Part[part] : counts.Part[part] + tally.Part[part];
            if (more == 0)
                break;
        }
        const std::int64_t scale = weight * ScaleFor[SubsetSize[chosen]];
        for (int k = 0; k < 4 * Parts; ++k)
            finals[k] += counts[k] * scale;
    }
    return finals;
}

}  // namespace

GameAnalyser::GameAnalyser(const Game &game)
    : tables_(&TablesFor(Conditions(game))), deucesWild_(game.DeucesWild),
      lines_(static_cast<int>(std::min<std::size_t>(game.Lines.size(), MaxPayLines)))
{
    for (int line = 0; line < lines_; ++line)
        for (int five = 0; five < 2; ++five) {
            const std::int64_t coins = game.Coins(line, five ? 5 : 1);
            coins_[five][PlaceOfLane(1 + line)] = static_cast<std::uint64_t>(coins);
            most_[five] = std::max(most_[five], coins);
        }
}

namespace {

LaneCoins CoinsAt(const std::array<std::uint64_t, WideLanes> (&coins)[2], const std::int64_t (&most)[2], int bet)
{
    assert(bet >= 1 && bet <= 5);
    return bet < 5 ? LaneCoins{coins[0].data(), bet, most[0] * bet} : LaneCoins{coins[1].data(), 1, most[1]};
}

}  // namespace

GameAnalysis GameAnalyser::Analyse(const THand &hand, int bet) const
{
    GameAnalysis analysis;
    Analyse(hand, bet, analysis);
    return analysis;
}

void GameAnalyser::Analyse(const THand &hand, int bet, GameAnalysis &analysis) const
{
    const LaneCoins coins = CoinsAt(coins_, most_, bet);
    analysis.Bet = bet;
    if (tables_->Narrow)
        Rank<3>(*tables_, *tables_->Narrow, deucesWild_, hand, coins, analysis);
    else
        Rank<4>(*tables_, *tables_->Wide, deucesWild_, hand, coins, analysis);
}

int GameAnalyser::LineOf(const THand &hand) const
{
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = hand.Card[i] - 1;
    return LineOfCards(*tables_, cards, deucesWild_);
}

GameAnalysis AnalyseHand(const Game &game, const THand &hand, int bet)
{
    return GameAnalyser(game).Analyse(hand, bet);
}

GameFigures WholeTableFigures(const Game &game, int bet, Strategy strategy)
{
    return GameAnalyser(game).WholeTable(bet, strategy);
}

GameFigures GameAnalyser::WholeTable(int bet, Strategy strategy) const
{
    const LaneCoins coins = CoinsAt(coins_, most_, bet);
    const std::array<std::int64_t, WideLanes> finals = tables_->Narrow
        ? Finals<3>(*tables_, *tables_->Narrow, deucesWild_, coins, strategy)
        : Finals<4>(*tables_, *tables_->Wide, deucesWild_, coins, strategy);

    // Every deal over CommonDraws draws: finals add up to CommonDraws * AllDeals, about 2^44;
    // with at most MaxLineCoins a hand the coins won stay below 2^63.
    constexpr std::int64_t all = CommonDraws * AllDeals;
    static_assert(MaxLineCoins <= INT64_MAX / all);
    std::int64_t won = 0, hits = 0;
    __int128 squares = 0;
    GameFigures figures;
    figures.Bet = bet;
    for (int k = 1; k <= lines_; ++k) {
        const std::int64_t laneCoins = static_cast<std::int64_t>(coins.Coins[PlaceOfLane(k)]) * coins.Times;
        won += finals[k] * laneCoins;
        squares += static_cast<__int128>(finals[k]) * laneCoins * laneCoins;
        if (laneCoins > 0)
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
