#include "analysis.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

#include "strategy.h"

std::array<std::int32_t, 10> PayPerCoin(int bet)
{
    std::array<std::int32_t, 10> pay{};
    for (HandCategory category = Nothing; category <= RoyalFlush; ++category)
        pay[category] = TablePayout(category, bet) / bet;
    return pay;
}

double HoldValue::ValuePerCoin(int bet) const
{
    return static_cast<double>(TotalPay) / static_cast<double>(Draws) / bet;
}

int CompareValue(const HoldValue &a, const HoldValue &b)
{
    // TotalPay / Draws against the other's, cross-multiplied in 128 bits so nothing overflows.
    const __int128 left = static_cast<__int128>(a.TotalPay) * b.Draws;
    const __int128 right = static_cast<__int128>(b.TotalPay) * a.Draws;
    return left < right ? -1 : left > right ? 1 : 0;
}

std::int64_t ScaledValue(const HoldValue &value)
{
    return value.Draws > 0 ? value.TotalPay * (CommonDraws / value.Draws) : 0;
}

const HoldValue &HandAnalysis::ForBits(unsigned bits) const
{
    for (const HoldValue &value : Ranked)
        if (value.Bits == (bits & 31u))
            return value;
    return Ranked[0];
}

bool HandAnalysis::IsBest(unsigned bits) const
{
    return CompareValue(ForBits(bits), Ranked[0]) == 0;
}

double HandAnalysis::LossPerCoin(unsigned bits) const
{
    const HoldValue &best = Ranked[0];
    const HoldValue &value = ForBits(bits);
    const std::int64_t numerator = best.TotalPay * value.Draws - value.TotalPay * best.Draws;
    return static_cast<double>(numerator) / static_cast<double>(best.Draws * value.Draws) / Bet;
}

double Fraction::Value() const
{
    return static_cast<double>(Numerator) / static_cast<double>(Denominator);
}

// --- Tallies --------------------------------------------------------------------------------
// For every set of up to four cards, the number of five-card hands of each category that
// contain it. A hold's draws are the hands that contain the held cards and none of the
// discarded ones; inclusion-exclusion over the discarded cards turns the tallies of the 32
// subsets of the dealt hand into the counts of all 32 holds at once.
//
// Cards are 0..51 (CardCode - 1) here; a set of k cards c1 < .. < ck has the index
// C(c1, 1) + C(c2, 2) + .. + C(ck, k) among all k-card sets (combinatorial number system).

namespace {

constexpr int Categories = 10;
constexpr int Sets4 = 270725, Sets3 = 22100, Sets2 = 1326;

constexpr auto Choose = [] {
    std::array<std::array<std::int32_t, 6>, 53> table{};
    for (int n = 0; n <= 52; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            table[n][k] = n == 0 ? 0 : table[n - 1][k - 1] + table[n - 1][k];
    }
    return table;
}();

// Draws for a hold of k cards, C(47, 5 - k); CommonDraws is their least common multiple.
constexpr std::int64_t DrawsFor[6] = {1533939, 178365, 16215, 1081, 47, 1};
static_assert(CommonDraws % DrawsFor[0] == 0 && CommonDraws % DrawsFor[1] == 0
    && CommonDraws % DrawsFor[2] == 0 && CommonDraws % DrawsFor[3] == 0 && CommonDraws % DrawsFor[4] == 0);

// Every tally has Lanes numbers: the counts by HandCategory, then the pay per coin of all those
// hands with the royal flush at 250 (the pay at one coin), split into its last eight bits and
// the rest so that it fits the narrow tables. Combining tallies only adds and subtracts them, so
// the split survives: the pay is lane 10 + 256 * lane 11 of any result.
constexpr int Lanes = 12, PayLow = 10, PayHigh = 11;

struct Tallies {
    // At most 48 hands hold four given cards (pay 12,000), 1,176 hold three, 19,600 hold two.
    // Four bytes of slack after the narrow tables: their entries are read sixteen bytes at a time.
    std::vector<std::uint8_t> Four = std::vector<std::uint8_t>(Sets4 * Lanes + 4);
    std::vector<std::uint16_t> Three = std::vector<std::uint16_t>(Sets3 * Lanes + 4);
    std::vector<std::uint16_t> Two = std::vector<std::uint16_t>(Sets2 * Lanes + 4);
    std::array<std::int32_t, 52 * Lanes> One{};
    std::array<std::int32_t, Lanes> None{};
    // The coins of a hand at a bet beyond bet times its pay at one coin: the royal flush's.
    std::array<std::int32_t, 6> RoyalBonus{};
};

std::once_flag built;
std::atomic<const Tallies *> shared{nullptr};

constexpr int SuitOf(int card)
{
    return card / 13;
}

constexpr int RankOf(int card)
{
    return card % 13;
}

HandCategory CategoryOf(const int (&cards)[5])
{
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = static_cast<std::uint8_t>(cards[p - 1] + 1);
    return EvaluateHand(hand).Category;
}

// The four ranks of a four-card set in ascending order as one number, base 13.
constexpr int RankSetIndex(int r1, int r2, int r3, int r4)
{
    return r1 + 13 * (r2 + 13 * (r3 + 13 * r4));
}

void SortFour(int &a, int &b, int &c, int &d)
{
    auto order = [](int &x, int &y) {
        const int low = std::min(x, y), high = std::max(x, y);
        x = low, y = high;
    };
    order(a, b), order(c, d), order(a, c), order(b, d), order(b, c);
}

// Four cards and one more: unless the four share a suit and the fifth card has it too, the hand
// is no flush and its category follows from the five ranks alone. So the counts of a four-card
// set are those of its four ranks over the other suits, corrected for its own suit when the four
// are suited.
void CountFourCardSets(std::uint8_t *four)
{
    constexpr int RankSets = 13 * 13 * 13 * 13;
    std::vector<std::array<std::uint8_t, Categories>> offSuit(RankSets);  // over all 48 fifth cards
    std::vector<std::array<std::uint8_t, 13>> categoryWith(RankSets);     // by the fifth card's rank
    for (int r4 = 0; r4 < 13; ++r4)
        for (int r3 = 0; r3 <= r4; ++r3)
            for (int r2 = 0; r2 <= r3; ++r2)
                for (int r1 = 0; r1 <= r2; ++r1) {
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    const int ranks[4] = {r1, r2, r3, r4};
                    for (int r = 0; r < 13; ++r) {
                        // Each rank's cards take the suits in turn; five different ranks would
                        // all be of the first suit, so the last one moves to the next.
                        int cards[5], seen[13] = {};
                        for (int i = 0; i < 4; ++i)
                            cards[i] = 13 * seen[ranks[i]]++ + ranks[i];
                        if (seen[r] == 4)
                            continue;  // no card of this rank is left
                        const int copies = 4 - seen[r];
                        cards[4] = 13 * seen[r]++ + r;
                        if (cards[0] < 13 && cards[1] < 13 && cards[2] < 13 && cards[3] < 13 && cards[4] < 13)
                            cards[4] += 13;
                        const HandCategory category = CategoryOf(cards);
                        categoryWith[index][r] = static_cast<std::uint8_t>(category);
                        offSuit[index][category] =
                            static_cast<std::uint8_t>(offSuit[index][category] + copies);
                    }
                }

    std::uint8_t *tally = four;
    for (int d = 3; d < 52; ++d)
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, tally += Lanes) {
                    int r1 = RankOf(a), r2 = RankOf(b), r3 = RankOf(c), r4 = RankOf(d);
                    SortFour(r1, r2, r3, r4);
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    std::copy_n(offSuit[index].begin(), Categories, tally);
                    const int suit = SuitOf(a);
                    if (SuitOf(b) != suit || SuitOf(c) != suit || SuitOf(d) != suit)
                        continue;
                    for (int r = 0; r < 13; ++r) {
                        const int fifth = 13 * suit + r;
                        if (fifth == a || fifth == b || fifth == c || fifth == d)
                            continue;
                        --tally[categoryWith[index][r]];
                        ++tally[CategoryOf({a, b, c, d, fifth})];
                    }
                }
}

// Sets pay lanes of `sets` tallies from their counts.
template <class Lane> void FillPay(Lane *tally, int sets)
{
    for (int i = 0; i < sets; ++i, tally += Lanes) {
        std::int32_t pay = 0;
        for (HandCategory k = JacksOrBetter; k <= RoyalFlush; ++k)
            pay += tally[k] * TablePayout(k, 1);
        tally[PayLow] = static_cast<Lane>(pay & 255);
        tally[PayHigh] = static_cast<Lane>(pay >> 8);
    }
}

std::unique_ptr<Tallies> BuildTallies()
{
    auto t = std::make_unique<Tallies>();
    CountFourCardSets(t->Four.data());
    // A hand holding k given cards holds 5 - k sets of k + 1 of its cards that contain them:
    // summing the larger sets over every added card counts each hand 5 - k times.
    const std::uint8_t *four = t->Four.data();
    for (int d = 3; d < 52; ++d)
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, four += Lanes) {
                    const int subsets[4] = {b + Choose[c][2] + Choose[d][3], a + Choose[c][2] + Choose[d][3],
                        a + Choose[b][2] + Choose[d][3], a + Choose[b][2] + Choose[c][3]};
                    for (int subset : subsets)
                        for (int k = 0; k < Categories; ++k)
                            t->Three[subset * Lanes + k] += four[k];
                }
    for (auto &count : t->Three)
        count /= 2;
    for (int c = 2; c < 52; ++c)
        for (int b = 1; b < c; ++b)
            for (int a = 0; a < b; ++a) {
                const std::uint16_t *from = &t->Three[(a + Choose[b][2] + Choose[c][3]) * Lanes];
                const int subsets[3] = {b + Choose[c][2], a + Choose[c][2], a + Choose[b][2]};
                for (int subset : subsets)
                    for (int k = 0; k < Categories; ++k)
                        t->Two[subset * Lanes + k] += from[k];
            }
    for (auto &count : t->Two)
        count /= 3;
    for (int b = 1; b < 52; ++b)
        for (int a = 0; a < b; ++a)
            for (int k = 0; k < Categories; ++k) {
                const std::int32_t count = t->Two[(a + Choose[b][2]) * Lanes + k];
                t->One[a * Lanes + k] += count;
                t->One[b * Lanes + k] += count;
            }
    for (auto &count : t->One)
        count /= 4;
    for (int a = 0; a < 52; ++a)
        for (int k = 0; k < Categories; ++k)
            t->None[k] += t->One[a * Lanes + k];
    for (auto &count : t->None)
        count /= 5;
    FillPay(t->Four.data(), Sets4);
    FillPay(t->Three.data(), Sets3);
    FillPay(t->Two.data(), Sets2);
    FillPay(t->One.data(), 52);
    FillPay(t->None.data(), 1);
    for (int bet = 1; bet <= 5; ++bet)
        t->RoyalBonus[bet] = TablePayout(RoyalFlush, bet) - bet * TablePayout(RoyalFlush, 1);
    return t;
}

const Tallies &TheTallies()
{
    const Tallies *tallies = shared.load(std::memory_order_acquire);
    if (tallies)
        return *tallies;
    PrepareAnalysis();
    return *shared.load(std::memory_order_acquire);
}

// For the subsets of five cards named by bits 0..4: the number of cards, the highest card.
constexpr auto SubsetSize = [] {
    std::array<std::uint8_t, 32> table{};
    for (unsigned s = 0; s < 32; ++s)
        table[s] = static_cast<std::uint8_t>(std::popcount(s));
    return table;
}();
constexpr auto SubsetTop = [] {
    std::array<std::uint8_t, 32> table{};
    for (unsigned s = 1; s < 32; ++s)
        table[s] = static_cast<std::uint8_t>(31 - std::countl_zero(s));
    return table;
}();

// A tally in registers: three vectors of four lanes (the compiler's vector extension, so that
// the inclusion-exclusion below is three vector subtractions whatever the target).
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef std::uint8_t Byte16 __attribute__((vector_size(16)));
typedef std::uint16_t Short8 __attribute__((vector_size(16)));
struct Tally {
    Int4 Part[3];

    std::int32_t operator[](int lane) const { return Part[lane / 4][lane % 4]; }
    std::int32_t Pay() const { return Part[2][2] + 256 * Part[2][3]; }

    // The counts by category as 64-bit numbers: each count, never negative once combined, paired
    // with a zero above it (little-endian).
    void WidenInto(std::array<std::int64_t, Categories> &counts) const
    {
        static_assert(std::endian::native == std::endian::little);
        const Int4 zero{};
        auto store = [&counts](int k, Int4 pair) { std::memcpy(&counts[k], &pair, sizeof pair); };
        store(0, __builtin_shufflevector(Part[0], zero, 0, 4, 1, 5));
        store(2, __builtin_shufflevector(Part[0], zero, 2, 6, 3, 7));
        store(4, __builtin_shufflevector(Part[1], zero, 0, 4, 1, 5));
        store(6, __builtin_shufflevector(Part[1], zero, 2, 6, 3, 7));
        store(8, __builtin_shufflevector(Part[2], zero, 0, 4, 1, 5));
    }
};

Tally Load(const std::uint8_t *from)
{
    Byte16 bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return {__builtin_convertvector(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3), Int4),
        __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 4, 5, 6, 7), Int4),
        __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 8, 9, 10, 11), Int4)};
}

Tally Load(const std::uint16_t *from)
{
    Short8 low, high;
    std::memcpy(&low, from, sizeof low);
    std::memcpy(&high, from + 8, sizeof high);
    return {__builtin_convertvector(__builtin_shufflevector(low, low, 0, 1, 2, 3), Int4),
        __builtin_convertvector(__builtin_shufflevector(low, low, 4, 5, 6, 7), Int4),
        __builtin_convertvector(__builtin_shufflevector(high, high, 0, 1, 2, 3), Int4)};
}

Tally Load(const std::int32_t *from)
{
    Tally tally;
    std::memcpy(tally.Part, from, sizeof tally.Part);
    return tally;
}

// All 32 holds: their counts by the subset of the cards in increasing order that they keep, and
// by position bits that subset, the pay and the value scaled to CommonDraws (TotalPay *
// CommonDraws / Draws, a whole number).
struct Holds {
    std::array<Tally, 32> Counts;
    std::array<std::uint8_t, 32> Subset;
    std::array<std::int64_t, 32> TotalPay;
    std::array<std::int64_t, 32> Scaled;

    const Tally &CountsOf(unsigned bits) const { return Counts[Subset[bits]]; }
};

void CountHolds(const Tallies &t, const THand &hand, int bet, Holds &out)
{
    // The cards in increasing order, with the position bit of each.
    int card[5];
    unsigned position[5];
    for (int i = 0; i < 5; ++i) {
        const int c = hand.Card[i] - 1;
        int j = i;
        for (; j > 0 && card[j - 1] > c; --j) {
            card[j] = card[j - 1];
            position[j] = position[j - 1];
        }
        card[j] = c;
        position[j] = 1u << i;
    }

    // subset[s]: the tally of the cards named by s (bit i for the i-th smallest card); after
    // the transform below, the counts of the hold that keeps exactly those cards.
    Tally *const subset = out.Counts.data();
    unsigned positions[32];
    std::int32_t index[32];
    index[0] = 0;
    positions[0] = 0;
    const void *from[32];
    for (unsigned s = 1; s < 31; ++s) {
        const int top = SubsetTop[s], size = SubsetSize[s];
        const unsigned rest = s & ~(1u << top);
        index[s] = index[rest] + Choose[card[top]][size];
        positions[s] = positions[rest] | position[top];
        const std::int32_t at = index[s] * Lanes;
        from[s] = size == 1 ? static_cast<const void *>(&t.One[at])
            : size == 2     ? static_cast<const void *>(&t.Two[at])
            : size == 3     ? static_cast<const void *>(&t.Three[at])
                            : static_cast<const void *>(&t.Four[at]);
        // All the look-ups go out before the first is used, so that their cache misses overlap.
        __builtin_prefetch(from[s]);
    }
    subset[0] = Load(t.None.data());
    for (unsigned s = 1; s < 31; ++s) {
        switch (SubsetSize[s]) {
        case 1: subset[s] = Load(static_cast<const std::int32_t *>(from[s])); break;
        case 2:
        case 3: subset[s] = Load(static_cast<const std::uint16_t *>(from[s])); break;
        default: subset[s] = Load(static_cast<const std::uint8_t *>(from[s])); break;
        }
    }
    // The dealt hand itself.
    const HandCategory made = EvaluateHand(hand).Category;
    const std::int32_t madePay = TablePayout(made, 1);
    positions[31] = 31;
    subset[31] = Tally{};
    subset[31].Part[made / 4][made % 4] = 1;
    subset[31].Part[2][2] = madePay & 255;
    subset[31].Part[2][3] = madePay >> 8;

    // Inclusion-exclusion over the discarded cards, one card at a time: three cards in one pass
    // and two in another, a third of the tally at a time, so that the vectors stay in registers.
    for (int part = 0; part < 3; ++part) {
        for (unsigned base = 0; base < 32; base += 8) {
            Int4 v[8];
            for (unsigned i = 0; i < 8; ++i)
                v[i] = subset[base + i].Part[part];
            for (unsigned bit = 1; bit < 8; bit <<= 1)
                for (unsigned i = 0; i < 8; ++i)
                    if (!(i & bit))
                        v[i] -= v[i | bit];
            for (unsigned i = 0; i < 8; ++i)
                subset[base + i].Part[part] = v[i];
        }
        for (unsigned low = 0; low < 8; ++low) {
            Int4 v[4];
            for (unsigned i = 0; i < 4; ++i)
                v[i] = subset[low + 8 * i].Part[part];
            v[0] -= v[1], v[2] -= v[3], v[0] -= v[2], v[1] -= v[3];
            for (unsigned i = 0; i < 4; ++i)
                subset[low + 8 * i].Part[part] = v[i];
        }
    }

    const std::int64_t royalBonus = t.RoyalBonus[bet];
    for (unsigned s = 0; s < 32; ++s) {
        const unsigned p = positions[s];
        out.Subset[p] = static_cast<std::uint8_t>(s);
        const std::int64_t pay = std::int64_t{bet} * subset[s].Pay() + royalBonus * subset[s][RoyalFlush];
        out.TotalPay[p] = pay;
        out.Scaled[p] = pay * (CommonDraws / DrawsFor[SubsetSize[s]]);
    }
}

// Sorts 32 different keys below 2^40. Each key's place is first counted against a 32-bit digest
// of the keys (the top bits and the five bits below), which the compiler does four at a time;
// an insertion pass then puts right the rare neighbours whose digests were too close to tell.
void SortThirtyTwo(std::array<std::uint64_t, 32> &keys)
{
    std::int32_t digest[32];
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<std::int32_t>((keys[i] >> 14) << 5 | (keys[i] & 31u));
    std::array<std::uint64_t, 32> sorted;
    for (int i = 0; i < 32; ++i) {
        int place = 0;
        for (int j = 0; j < 32; ++j)
            place += digest[j] < digest[i];
        sorted[place] = keys[i];
    }
    for (int i = 1; i < 32; ++i) {
        const std::uint64_t key = sorted[i];
        int j = i;
        for (; j > 0 && sorted[j - 1] > key; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = key;
    }
    keys = sorted;
}

}  // namespace

void PrepareAnalysis()
{
    std::call_once(built, [] { shared.store(BuildTallies().release(), std::memory_order_release); });
}

bool AnalysisPrepared()
{
    return shared.load(std::memory_order_acquire) != nullptr;
}

std::size_t BuildAnalysisTablesForMeasurement()
{
    const std::unique_ptr<Tallies> tallies = BuildTallies();
    return sizeof(Tallies) + tallies->Four.size() * sizeof(tallies->Four[0])
        + tallies->Three.size() * sizeof(tallies->Three[0]) + tallies->Two.size() * sizeof(tallies->Two[0]);
}

HandAnalysis AnalyseHand(const THand &hand, int bet)
{
    const Tallies &tallies = TheTallies();
    Holds holds;
    CountHolds(tallies, hand, bet, holds);

    // Best first and equal values in ascending bits: ascending order of the value's complement
    // with the bits below it.
    constexpr std::int64_t Above = std::int64_t{4000} * CommonDraws + 1;
    static_assert(Above < std::int64_t{1} << 35, "the sort's digest holds 26 bits of the value");
    std::array<std::uint64_t, 32> order;
    for (unsigned bits = 0; bits < 32; ++bits)
        order[bits] = static_cast<std::uint64_t>(Above - holds.Scaled[bits]) << 5 | bits;
    SortThirtyTwo(order);

    HandAnalysis analysis;
    analysis.Bet = bet;
    for (int i = 0; i < 32; ++i) {
        const unsigned bits = order[i] & 31u;
        HoldValue &value = analysis.Ranked[i];
        const Tally &counts = holds.CountsOf(bits);
        value.Bits = bits;
        value.Draws = DrawsFor[SubsetSize[bits]];
        value.TotalPay = holds.TotalPay[bits];
        counts.WidenInto(value.Counts);
    }
    const std::uint64_t bestKey = order[0] >> 5;
    analysis.BestCount = 1;
    while (analysis.BestCount < 32 && order[analysis.BestCount] >> 5 == bestKey)
        ++analysis.BestCount;
    return analysis;
}

namespace {

constexpr std::int64_t AllDeals = 2598960;

Fraction Reduced(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return divisor ? Fraction{numerator / divisor, denominator / divisor} : Fraction{0, 1};
}

// Calls visit(hand, weight) for one deal of each class of deals that differ only by a change of
// suits, weight being the number of deals in the class. A class is a multiset of four rank sets
// (one a suit) with five ranks in all; listing the sets largest first, and sets of one size in
// descending order, names each class once.
template <class Visit> void ForEachSuitClass(Visit &&visit)
{
    std::array<std::vector<unsigned>, 6> bySize;  // rank sets of 0..5 ranks, descending
    for (unsigned ranks = 8192; ranks-- > 0;)
        if (std::popcount(ranks) <= 5)
            bySize[std::popcount(ranks)].push_back(ranks);
    unsigned sets[4];
    auto deal = [&] {
        THand hand;
        int p = 1, equalRun = 1, permutations = 24;
        for (int s = 0; s < 4; ++s) {
            if (s > 0 && sets[s] == sets[s - 1])
                permutations /= ++equalRun;
            else
                equalRun = 1;
            for (unsigned ranks = sets[s]; ranks; ranks &= ranks - 1)
                hand[p++] = static_cast<std::uint8_t>(13 * s + std::countr_zero(ranks) + 1);
        }
        visit(hand, permutations);
    };
    // The sets of `size` ranks that may follow `previous` of `previousSize` ranks.
    auto after = [&](int size, int previousSize, unsigned previous) {
        const std::vector<unsigned> &list = bySize[size];
        return size < previousSize ? list.begin()
                                   : std::lower_bound(list.begin(), list.end(), previous, std::greater<>());
    };
    auto fill = [&](auto &self, int s, int left, int previousSize) -> void {
        if (s == 4) {
            if (left == 0)
                deal();
            return;
        }
        const int smallest = (left + (4 - s) - 1) / (4 - s);  // the largest remaining set holds its share
        for (int size = std::min(left, previousSize); size >= smallest; --size)
            for (auto set = after(size, previousSize, s ? sets[s - 1] : 8192u); set != bySize[size].end();
                 ++set) {
                sets[s] = *set;
                self(self, s + 1, left - size, size);
            }
    };
    fill(fill, 0, 5, 5);
}

}  // namespace

void ForEachDealClass(const std::function<void(const THand &, int)> &visit)
{
    ForEachSuitClass(visit);
}

StrategyReturn WholeTableReturn(Strategy strategy, int bet)
{
    const Tallies &tallies = TheTallies();
    std::int64_t won = 0;  // scaled to CommonDraws
    std::array<std::int64_t, Categories> finals{};
    std::array<std::int64_t, 21> caseDeals{}, caseLoss{};
    Holds holds;
    ForEachSuitClass([&](const THand &hand, int weight) {
        CountHolds(tallies, hand, bet, holds);
        unsigned best = 0;
        for (unsigned bits = 1; bits < 32; ++bits)
            if (holds.Scaled[bits] > holds.Scaled[best])
                best = bits;
        unsigned chosen = 0;
        if (strategy == Strategy::Optimal) {
            chosen = best;
        } else if (strategy == Strategy::Basic) {
            const Advice advice = AdviseHold(hand);
            chosen = BitsFromMask(advice.Mask);
            caseDeals[advice.Category] += weight;
            caseLoss[advice.Category] += weight * (holds.Scaled[best] - holds.Scaled[chosen]);
        }
        won += weight * holds.Scaled[chosen];
        const std::int64_t scale = CommonDraws / DrawsFor[SubsetSize[chosen]];
        for (int k = 0; k < Categories; ++k)
            finals[k] += weight * holds.CountsOf(chosen)[k] * scale;
    });

    StrategyReturn result;
    result.Kind = strategy;
    result.Bet = bet;
    const std::int64_t perCoin = CommonDraws * bet * AllDeals;
    result.Return = Reduced(won, perCoin);
    for (int k = 0; k < Categories; ++k)
        result.Frequencies[k] = Reduced(finals[k], CommonDraws * AllDeals);
    if (strategy == Strategy::Basic) {
        result.CaseDeals = caseDeals;
        for (int c = 0; c < 21; ++c)
            result.CaseLoss[c] = Reduced(caseLoss[c], perCoin);
    }
    return result;
}
