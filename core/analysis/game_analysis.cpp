// The analysis of a game: all 32 holds of a hand, and the exact figures of a whole table.
#include <cassert>
#include <cmath>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "games_detail.h"
#include "strategy.h"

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

// With pay lanes, the one lane whose coins at five coins may be more than five times its pay at
// one coin: the first line's, a royal flush's.
constexpr int BonusLane = 1;

// The coins of each lane at one bet: Coins (arranged as the pay sum takes them: lanes 0, 2, 1, 3,
// 4, 6, 5, 7, ..) times Times.
struct LaneCoins {
    const std::uint64_t *Coins;
    std::int64_t Times;
    std::int64_t Most;  // the most coins of one hand
    // With pay lanes (Conditions::PayLanes): the coins of a hand are PayTimes times its pay at
    // one coin, plus Bonus on BonusLane (the royal flush's extra at five coins).
    const std::uint64_t *OneCoin;  // the coins of each lane at one coin, placed as Coins
    std::int64_t PayTimes;
    std::int64_t Bonus;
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

template <int Parts, bool PayLanes = false>
void CountHolds(const GameTables &tables, const TallyTables<4 * Parts> &t, bool deucesWild, const THand &hand,
    const LaneCoins &coins, GameHolds<Parts> &out)
{
    static_assert(!PayLanes || Parts == 3, "pay lanes are in the narrow tables");
    Tally<Parts> *const subset = out.Counts.data();
    unsigned positions[32];
    LoadSubsets(t, hand, subset, positions);
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = hand.Card[i] - 1;
    const int made = LineOfCards(tables, cards, deucesWild);
    subset[31] = Tally<Parts>{};
    subset[31].Part[made / 4][made % 4] = 1;
    if constexpr (PayLanes) {
        const auto madePay = static_cast<std::int32_t>(coins.OneCoin[PlaceOfLane(made)]);
        subset[31].Part[PayLow / 4][PayLow % 4] = madePay & 255;
        subset[31].Part[PayHigh / 4][PayHigh % 4] = madePay >> 8;
    }
    IncludeExclude(subset);
    Wide2 laneCoins[2 * Parts];
    std::memcpy(laneCoins, coins.Coins, sizeof laneCoins);
    for (unsigned s = 0; s < 32; ++s) {
        std::int64_t pay;
        if constexpr (PayLanes)
            pay = coins.PayTimes * (subset[s].Part[PayLow / 4][PayLow % 4] + 256 * subset[s].Part[PayHigh / 4][PayHigh % 4])
                + coins.Bonus * subset[s].Part[0][BonusLane];
        else
            pay = PayOf(subset[s], laneCoins) * coins.Times;
        const unsigned p = positions[s];
        out.Subset[p] = static_cast<std::uint8_t>(s);
        out.TotalPay[p] = pay;
        out.Scaled[p] = pay * ScaleFor[SubsetSize[s]];
    }
}

// One ranked hold's counts: a GameHold keeps the lanes as they are, every one of them (the
// analysis may be a used one); a HoldValue of the 9/6 table has them by HandCategory. The 9/6
// preset's lines run from the royal flush (lane 1) down to jacks or better (lane 9), the
// categories the other way, with Nothing on lane 0 for both: NineSixLane.
template <int Parts> void StoreCounts(const Tally<Parts> &tally, GameHold &hold)
{
    Int4 lanes[4] = {};
    std::memcpy(lanes, &tally, sizeof(Tally<Parts>));
    static_assert(sizeof lanes == sizeof hold.Counts);
    std::memcpy(hold.Counts.data(), lanes, sizeof lanes);
}
constexpr int NineSixLane(HandCategory category)
{
    return category == Nothing ? 0 : RoyalFlush + 1 - category;
}
void StoreCounts(const Tally<3> &tally, HoldValue &hold)
{
    // Each lane widened to 64 bits by a zero above it (the counts are never negative;
    // little-endian), then the pairs of categories put together from the pairs of lanes.
    static_assert(std::endian::native == std::endian::little && NineSixLane(RoyalFlush) == 1);
    typedef std::int64_t Long2 __attribute__((vector_size(16)));
    const Int4 zero{};
    const Long2 lanes01 = (Long2)__builtin_shufflevector(tally.Part[0], zero, 0, 4, 1, 5);
    const Long2 lanes23 = (Long2)__builtin_shufflevector(tally.Part[0], zero, 2, 6, 3, 7);
    const Long2 lanes45 = (Long2)__builtin_shufflevector(tally.Part[1], zero, 0, 4, 1, 5);
    const Long2 lanes67 = (Long2)__builtin_shufflevector(tally.Part[1], zero, 2, 6, 3, 7);
    const Long2 lanes89 = (Long2)__builtin_shufflevector(tally.Part[2], zero, 0, 4, 1, 5);
    auto store = [&hold](int k, Long2 pair) { std::memcpy(&hold.Counts[k], &pair, sizeof pair); };
    store(Nothing, __builtin_shufflevector(lanes01, lanes89, 0, 3));
    store(TwoPairs, __builtin_shufflevector(lanes89, lanes67, 0, 3));
    store(Straight, __builtin_shufflevector(lanes67, lanes45, 0, 3));
    store(FullHouse, __builtin_shufflevector(lanes45, lanes23, 0, 3));
    store(StraightFlush, __builtin_shufflevector(lanes23, lanes01, 0, 3));
}

// The holds of a hand counted, and their order: best first, equal values in ascending bits.
template <int Parts, bool PayLanes = false>
void RankHolds(const GameTables &tables, const TallyTables<4 * Parts> &tallies, bool deucesWild, const THand &hand,
    const LaneCoins &coins, GameHolds<Parts> &holds, std::array<std::uint64_t, 32> &order)
{
    CountHolds<Parts, PayLanes>(tables, tallies, deucesWild, hand, coins, holds);
    // Ascending order of the value's complement with the bits below it; the sort's digest takes
    // the top 26 bits of the largest key.
    const std::int64_t above = coins.Most * CommonDraws + 1;
    const int shift = std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(above) << 5)) - 26);
    for (unsigned bits = 0; bits < 32; ++bits)
        order[bits] = static_cast<std::uint64_t>(above - holds.Scaled[bits]) << 5 | bits;
    SortThirtyTwo(order, shift);
}

// The ranked holds written into an analysis. Inline: for a new analysis made just before, the
// compiler then sees every entry written and leaves out its clearing.
template <int Parts, class Analysis>
inline void WriteRanked(const GameHolds<Parts> &holds, const std::array<std::uint64_t, 32> &order, Analysis &analysis)
{
    for (int i = 0; i < 32; ++i) {
        const unsigned bits = order[i] & 31u;
        auto &hold = analysis.Ranked[i];
        hold.Bits = bits;
        hold.Draws = DrawsFor[SubsetSize[bits]];
        hold.TotalPay = holds.TotalPay[bits];
        StoreCounts(holds.CountsOf(bits), hold);
    }
    const std::uint64_t bestKey = order[0] >> 5;
    analysis.BestCount = 1;
    while (analysis.BestCount < 32 && order[analysis.BestCount] >> 5 == bestKey)
        ++analysis.BestCount;
}

template <int Parts>
void Rank(const GameTables &tables, const TallyTables<4 * Parts> &tallies, bool deucesWild, const THand &hand,
    const LaneCoins &coins, GameAnalysis &analysis)
{
    GameHolds<Parts> holds;
    std::array<std::uint64_t, 32> order;
    RankHolds(tables, tallies, deucesWild, hand, coins, holds, order);
    WriteRanked(holds, order, analysis);
}

// For one bet, the coins paid over the hands that contain each set of up to four cards: the
// tallies summed with the coins of their lanes once for a whole table, so that each deal reads
// one number for each subset of its cards where a hand's analysis reads a tally.
struct PaySums {
    // A four-card set is in at most 48 hands, a three-card set in 1,176: 32 bits hold their pays.
    static_assert(1176 * MaxLineCoins <= INT32_MAX);
    std::vector<std::int32_t> Four, Three;  // sized by SumPays
    std::vector<std::int64_t> Two;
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
    sums.Four.resize(Sets4);
    sums.Three.resize(Sets3);
    sums.Two.resize(Sets2);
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

// The hold a way of playing takes on a deal (not None), by position bits, from the scaled values
// of the 32 holds by position bits: the best, the first in ascending bits among equals, or the
// adviser's, whose case and loss are counted.
unsigned ChosenHold(Strategy strategy, const THand &hand, std::int64_t weight, const std::int64_t *scaled,
    WholeCounts &out)
{
    unsigned best = 0;
    for (unsigned bits = 1; bits < 32; ++bits)
        if (scaled[bits] > scaled[best])
            best = bits;
    if (strategy != Strategy::Basic)
        return best;
    const Advice advice = AdviseHold(hand);
    const unsigned taken = BitsFromMask(advice.Mask);
    out.CaseDeals[advice.Category] += weight;
    out.CaseLoss[advice.Category] += weight * (scaled[best] - scaled[taken]);
    return taken;
}

// The final hands of a way of playing over the whole table with pay lanes: each deal's holds
// counted as a hand's analysis counts them, reading the pays with the tallies.
void FinalsByHands(const GameTables &tables, const TallyTables<NarrowLanes> &tallies, bool deucesWild,
    const LaneCoins &coins, Strategy strategy, WholeCounts &out)
{
    GameHolds<3> holds;
    for (const auto &[hand, weight] : SuitClasses()) {
        CountHolds<3, true>(tables, tallies, deucesWild, hand, coins, holds);
        const unsigned chosen = strategy == Strategy::None ? 0 : ChosenHold(strategy, hand, weight, holds.Scaled.data(), out);
        const std::int64_t scale = weight * ScaleFor[SubsetSize[chosen]];
        const Tally<3> &counts = holds.CountsOf(chosen);
        for (int k = 0; k < NarrowLanes; ++k)
            out.Finals[k] += counts[k] * scale;
    }
}

// The final hands of a way of playing over the whole table (WholeCounts). The pays of the 32
// holds come from the pay sums by the inclusion-exclusion of the tallies, on single numbers;
// only the hold taken has its counts put together from the tallies, over the sets that contain
// its cards.
template <int Parts>
void Finals(const GameTables &tables, const TallyTables<4 * Parts> &tallies, bool deucesWild, const LaneCoins &coins,
    Strategy strategy, WholeCounts &out)
{
    // Drawing five new cards needs no pays.
    const PaySums sums = strategy == Strategy::None ? PaySums{} : SumPays<Parts>(tallies, coins);
    std::array<std::int64_t, WideLanes> &finals = out.Finals;
    for (const auto &[hand, weight] : SuitClasses()) {
        std::int32_t index[32];
        unsigned positions[32];
        IndexSubsets(hand, index, positions);
        int cards[5];
        for (int i = 0; i < 5; ++i)
            cards[i] = hand.Card[i] - 1;
        const int made = LineOfCards(tables, cards, deucesWild);

        // The best hold, the first in ascending position bits among equals, or the adviser's.
        unsigned chosen = 0;  // a subset
        if (strategy != Strategy::None) {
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
            std::int64_t scaled[32];
            unsigned subsetOf[32];
            for (unsigned s = 0; s < 32; ++s) {
                scaled[positions[s]] = pay[s] * ScaleFor[SubsetSize[s]];
                subsetOf[positions[s]] = s;
            }
            chosen = subsetOf[ChosenHold(strategy, hand, weight, scaled, out)];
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
}

}  // namespace

namespace {

// Whether a game's analysis can read its pays from pay lanes of its own tables
// (Conditions::PayLanes): nine lines at most, so that the narrow tables' last two lanes are
// free; pays of 800 coins at most, so that the pays fit them (19,600 hands hold two given cards:
// 19,600 times 800 coins is below 2^24, the two 16-bit lanes; all 2,598,960 hands times 800
// below 2^31); and at five coins no line paying more than five times its pay at one coin but
// the first (BonusLane).
[[maybe_unused]] bool FitsPayLanes(const Game &game)  // for the assertion
{
    if (game.Lines.size() + 1 > PayLow)
        return false;
    for (std::size_t line = 0; line < game.Lines.size(); ++line) {
        if (game.Lines[line].Pay < 0 || game.Lines[line].Pay > 800)
            return false;
        if (1 + static_cast<int>(line) != BonusLane && game.Coins(static_cast<int>(line), 5) != 5 * game.Lines[line].Pay)
            return false;
    }
    return true;
}

}  // namespace

GameAnalyser::GameAnalyser(const Game &game) : GameAnalyser(game, false) {}

GameAnalyser::GameAnalyser(const Game &game, bool payLanes)
    : tables_(&TablesFor(Conditions(game, payLanes))), payLanes_(payLanes), deucesWild_(game.DeucesWild),
      lines_(static_cast<int>(std::min<std::size_t>(game.Lines.size(), MaxPayLines)))
{
    assert(!payLanes || FitsPayLanes(game));
    for (int line = 0; line < lines_; ++line) {
        for (int five = 0; five < 2; ++five) {
            const std::int64_t coins = game.Coins(line, five ? 5 : 1);
            coins_[five][PlaceOfLane(1 + line)] = static_cast<std::uint64_t>(coins);
            most_[five] = std::max(most_[five], coins);
        }
        if (1 + line == BonusLane)
            bonus_ = game.Coins(line, 5) - 5 * game.Lines[line].Pay;
    }
}

namespace {

LaneCoins CoinsAt(const std::array<std::uint64_t, WideLanes> (&coins)[2], const std::int64_t (&most)[2], int bet,
    std::int64_t bonus = 0)
{
    assert(bet >= 1 && bet <= 5);
    return bet < 5 ? LaneCoins{coins[0].data(), bet, most[0] * bet, coins[0].data(), bet, 0}
                   : LaneCoins{coins[1].data(), 1, most[1], coins[0].data(), 5, bonus};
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

void GameAnalyser::CountWholeTable(int bet, Strategy strategy, WholeCounts &counts) const
{
    const LaneCoins coins = CoinsAt(coins_, most_, bet, bonus_);
    if (payLanes_)
        FinalsByHands(*tables_, *tables_->Narrow, deucesWild_, coins, strategy, counts);
    else if (tables_->Narrow)
        Finals<3>(*tables_, *tables_->Narrow, deucesWild_, coins, strategy, counts);
    else
        Finals<4>(*tables_, *tables_->Wide, deucesWild_, coins, strategy, counts);
}

GameFigures GameAnalyser::WholeTable(int bet, Strategy strategy) const
{
    const LaneCoins coins = CoinsAt(coins_, most_, bet);
    WholeCounts counts;
    CountWholeTable(bet, strategy, counts);
    const std::array<std::int64_t, WideLanes> &finals = counts.Finals;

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

// --- The 9/6 table of analysis.h: this analysis on the 9/6 preset -----------------------------

namespace {

const Game &NineSixGame()
{
    return *FindGame("jacks-or-better-9-6");
}

}  // namespace

// With tables of its own that carry its pays: the multiplying of the pays would be a tenth more
// of a hand's analysis.
const GameAnalyser &GameAnalyser::NineSix()
{
    static const GameAnalyser analyser(NineSixGame(), true);
    return analyser;
}

HandAnalysis AnalyseHand(const THand &hand, int bet)
{
    const GameAnalyser &nineSix = GameAnalyser::NineSix();
    GameHolds<3> holds;  // nine lines: the narrow tables
    std::array<std::uint64_t, 32> order;
    RankHolds<3, true>(*nineSix.tables_, *nineSix.tables_->Narrow, false, hand,
        CoinsAt(nineSix.coins_, nineSix.most_, bet, nineSix.bonus_), holds, order);
    HandAnalysis analysis;
    analysis.Bet = bet;
    WriteRanked(holds, order, analysis);
    return analysis;
}

StrategyReturn WholeTableReturn(Strategy strategy, int bet)
{
    const GameAnalyser &nineSix = GameAnalyser::NineSix();
    WholeCounts counts;
    nineSix.CountWholeTable(bet, strategy, counts);
    const LaneCoins coins = CoinsAt(nineSix.coins_, nineSix.most_, bet);
    std::int64_t won = 0;  // scaled to CommonDraws
    for (int lane = 1; lane <= nineSix.lines_; ++lane)
        won += counts.Finals[lane] * static_cast<std::int64_t>(coins.Coins[PlaceOfLane(lane)]) * coins.Times;

    StrategyReturn result;
    result.Kind = strategy;
    result.Bet = bet;
    constexpr std::int64_t all = CommonDraws * AllDeals;
    result.Return = Reduced(won, all * bet);
    for (HandCategory k = Nothing; k <= RoyalFlush; ++k)
        result.Frequencies[k] = Reduced(counts.Finals[NineSixLane(k)], all);
    if (strategy == Strategy::Basic) {
        result.CaseDeals = counts.CaseDeals;
        for (int c = 0; c < 21; ++c)
            result.CaseLoss[c] = Reduced(counts.CaseLoss[c], all * bet);
    }
    return result;
}

void PrepareAnalysis()
{
    GameAnalyser::NineSix();
}

std::size_t BuildAnalysisTablesForMeasurement()
{
    return BuildGameTables(Conditions(NineSixGame(), true)).Bytes();
}
