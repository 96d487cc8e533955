// The machinery under the exact analysis, shared by its units and by every game family: tallies
// over card subsets, their inclusion-exclusion into the 32 holds, the ranking of the holds, and
// the deals that differ by more than a change of suits. Not part of the public interface.
//
// Tallies: for every set of up to four cards, the number of five-card hands of each class (the
// lanes) that contain it. The draws of a hold are the hands that contain the held cards H and
// none of the discarded cards D, so by inclusion-exclusion
//     draws(H) = sum over the subsets E of D of (-1)^|E| * hands containing H and E,
// which turns the tallies of the 32 subsets of the dealt hand into the counts of all 32 holds.
//
// Cards are 0..51 (CardCode - 1) here; a set of k cards c1 < .. < ck has the index
// C(c1, 1) + C(c2, 2) + .. + C(ck, k) among all k-card sets (combinatorial number system).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "analysis.h"

namespace analysis_detail {

constexpr int Sets4 = 270725, Sets3 = 22100, Sets2 = 1326;
constexpr std::int64_t AllDeals = 2598960;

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
// CommonDraws / DrawsFor[k]: what scales the total pay of a hold of k cards to its value.
constexpr std::int64_t ScaleFor[6] = {CommonDraws / DrawsFor[0], CommonDraws / DrawsFor[1],
    CommonDraws / DrawsFor[2], CommonDraws / DrawsFor[3], CommonDraws / DrawsFor[4], CommonDraws / DrawsFor[5]};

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

// The tallies of one classification of hands into Lanes classes. The four-card tallies are
// bytes (at most 48 hands hold four given cards), the three- and two-card tallies 16 bits (at
// most 1,176 and 19,600 hands). The narrow tables carry sixteen elements of slack at the end:
// their entries are read sixteen at a time whatever Lanes is.
template <int Lanes> struct TallyTables {
    std::vector<std::uint8_t> Four = std::vector<std::uint8_t>(Sets4 * Lanes + 16);
    std::vector<std::uint16_t> Three = std::vector<std::uint16_t>(Sets3 * Lanes + 16);
    std::vector<std::uint16_t> Two = std::vector<std::uint16_t>(Sets2 * Lanes + 16);
    std::array<std::int32_t, 52 * Lanes> One{};
    std::array<std::int32_t, Lanes> None{};

    std::size_t Bytes() const
    {
        return sizeof(*this) + Four.size() * sizeof(Four[0]) + Three.size() * sizeof(Three[0])
            + Two.size() * sizeof(Two[0]);
    }
};

// Fills the three-, two-, one- and no-card tallies from the four-card ones, every lane (lanes
// that count nothing are zero and stay so). A hand holding k given cards holds 5 - k sets of
// k + 1 of its cards that contain them: summing the larger sets over every added card counts
// each hand 5 - k times.
template <int Lanes> void SumDown(TallyTables<Lanes> &t)
{
    // The sums before the division need headroom in 16 bits: twice 1,176 for three cards and
    // three times 19,600 = 58,800 for two.
    static_assert(2 * 1176 <= 65535 && 3 * 19600 <= 65535, "the 16-bit sums overflow");
    const std::uint8_t *four = t.Four.data();
    for (int d = 3; d < 52; ++d)
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, four += Lanes) {
                    const int subsets[4] = {b + Choose[c][2] + Choose[d][3], a + Choose[c][2] + Choose[d][3],
                        a + Choose[b][2] + Choose[d][3], a + Choose[b][2] + Choose[c][3]};
                    for (int subset : subsets)
                        for (int k = 0; k < Lanes; ++k)
                            t.Three[subset * Lanes + k] += four[k];
                }
    for (auto &count : t.Three)
        count /= 2;
    for (int c = 2; c < 52; ++c)
        for (int b = 1; b < c; ++b)
            for (int a = 0; a < b; ++a) {
                const std::uint16_t *from = &t.Three[(a + Choose[b][2] + Choose[c][3]) * Lanes];
                const int subsets[3] = {b + Choose[c][2], a + Choose[c][2], a + Choose[b][2]};
                for (int subset : subsets)
                    for (int k = 0; k < Lanes; ++k)
                        t.Two[subset * Lanes + k] += from[k];
            }
    for (auto &count : t.Two)
        count /= 3;
    for (int b = 1; b < 52; ++b)
        for (int a = 0; a < b; ++a)
            for (int k = 0; k < Lanes; ++k) {
                const std::int32_t count = t.Two[(a + Choose[b][2]) * Lanes + k];
                t.One[a * Lanes + k] += count;
                t.One[b * Lanes + k] += count;
            }
    for (auto &count : t.One)
        count /= 4;
    for (int a = 0; a < 52; ++a)
        for (int k = 0; k < Lanes; ++k)
            t.None[k] += t.One[a * Lanes + k];
    for (auto &count : t.None)
        count /= 5;
}

// A tally in registers: Parts vectors of four lanes (the compiler's vector extension, so that
// the inclusion-exclusion is a few vector subtractions whatever the target).
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef std::uint8_t Byte16 __attribute__((vector_size(16)));
typedef std::uint16_t Short8 __attribute__((vector_size(16)));

template <int Parts> struct Tally {
    static_assert(Parts == 3 || Parts == 4);
    Int4 Part[Parts];

    std::int32_t operator[](int lane) const { return Part[lane / 4][lane % 4]; }
};

// Widening by interleaving with zeros (the counts are never negative in the tables), which
// plain SSE2 does in two unpacks where a conversion would go through the scalar registers.
inline Short8 WidenLow(Byte16 bytes)
{
    const Byte16 zero{};
    return (Short8)__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline Short8 WidenHigh(Byte16 bytes)
{
    const Byte16 zero{};
    return (Short8)__builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
inline Int4 WidenLow(Short8 shorts)
{
    const Short8 zero{};
    return (Int4)__builtin_shufflevector(shorts, zero, 0, 8, 1, 9, 2, 10, 3, 11);
}
inline Int4 WidenHigh(Short8 shorts)
{
    const Short8 zero{};
    return (Int4)__builtin_shufflevector(shorts, zero, 4, 12, 5, 13, 6, 14, 7, 15);
}

// Sixteen counts as two halves of shorts, widened into a tally.
template <int Parts> Tally<Parts> Widened(Short8 low, Short8 high)
{
    Tally<Parts> tally;
    tally.Part[0] = WidenLow(low);
    tally.Part[1] = WidenHigh(low);
    tally.Part[2] = WidenLow(high);
    if constexpr (Parts == 4)
        tally.Part[3] = WidenHigh(high);
    return tally;
}

template <int Parts> Tally<Parts> Load(const std::uint8_t *from)
{
    Byte16 bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return Widened<Parts>(WidenLow(bytes), WidenHigh(bytes));
}

template <int Parts> Tally<Parts> Load(const std::uint16_t *from)
{
    Short8 low, high;
    std::memcpy(&low, from, sizeof low);
    std::memcpy(&high, from + 8, sizeof high);
    return Widened<Parts>(low, high);
}

template <int Parts> Tally<Parts> Load(const std::int32_t *from)
{
    Tally<Parts> tally;
    std::memcpy(tally.Part, from, sizeof tally.Part);
    return tally;
}

// The subsets 1..30 of the hand's cards, bit i of s for the i-th smallest card: index[s], the
// index of the set among the sets of its size, and positions[s], the same cards as position
// bits (positions[0] = 0, positions[31] = 31).
inline void IndexSubsets(const THand &hand, std::int32_t *index, unsigned *positions)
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
    index[0] = 0;
    positions[0] = 0;
    // Unrolled, each subset's top card, size and rest are constants.
#pragma GCC unroll 32
    for (unsigned s = 1; s < 31; ++s) {
        const int top = SubsetTop[s], size = SubsetSize[s];
        const unsigned rest = s & ~(1u << top);
        index[s] = index[rest] + Choose[card[top]][size];
        positions[s] = positions[rest] | position[top];
    }
    positions[31] = 31;
}

// The tally of the set of index `index` among the sets of `size` cards, 0..4.
template <int Parts> Tally<Parts> LoadSet(const TallyTables<4 * Parts> &t, int size, std::int32_t index)
{
    const std::int32_t at = index * 4 * Parts;
    switch (size) {
    case 0: return Load<Parts>(t.None.data());
    case 1: return Load<Parts>(&t.One[at]);
    case 2: return Load<Parts>(&t.Two[at]);
    case 3: return Load<Parts>(&t.Three[at]);
    default: return Load<Parts>(&t.Four[at]);
    }
}

// Loads the tallies of the subsets 0..30 of the hand's cards: subset[s] for the cards named by
// s, bit i for the i-th smallest card; positions[s] are the same cards as position bits. The
// caller sets subset[31], the dealt hand itself, whose category the tallies do not hold.
template <int Parts> void LoadSubsets(
    const TallyTables<4 * Parts> &t, const THand &hand, Tally<Parts> *subset, unsigned *positions)
{
    constexpr int Lanes = 4 * Parts;
    std::int32_t index[32];
    IndexSubsets(hand, index, positions);
    const void *from[32];
    // Unrolled, each subset's size is a constant: no branches.
#pragma GCC unroll 32
    for (unsigned s = 1; s < 31; ++s) {
        const int size = SubsetSize[s];
        const std::int32_t at = index[s] * Lanes;
        from[s] = size == 1 ? static_cast<const void *>(&t.One[at])
            : size == 2     ? static_cast<const void *>(&t.Two[at])
            : size == 3     ? static_cast<const void *>(&t.Three[at])
                            : static_cast<const void *>(&t.Four[at]);
        // All the look-ups go out before the first is used, so that their cache misses overlap.
        __builtin_prefetch(from[s]);
    }
    subset[0] = Load<Parts>(t.None.data());
#pragma GCC unroll 32
    for (unsigned s = 1; s < 31; ++s) {
        switch (SubsetSize[s]) {
        case 1: subset[s] = Load<Parts>(static_cast<const std::int32_t *>(from[s])); break;
        case 2:
        case 3: subset[s] = Load<Parts>(static_cast<const std::uint16_t *>(from[s])); break;
        default: subset[s] = Load<Parts>(static_cast<const std::uint8_t *>(from[s])); break;
        }
    }
}

// The inclusion-exclusion of the header in place: afterwards subset[s] counts the hands that
// hold exactly the cards named by s among the five, that is the draws of the hold keeping them.
// One discarded card at a time: three cards in one pass and two in another, a part of the
// tally at a time, so that the vectors stay in registers.
template <int Parts> void IncludeExclude(Tally<Parts> *subset)
{
    for (int part = 0; part < Parts; ++part) {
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
}

// Sorts 32 keys whose low five bits are all different (each key ends in its hold's bits), in
// ascending order. Each key's place is first counted against a 32-bit digest of the keys (the
// bits from `shift` up, and the five low bits), eight or four keys at a time; an insertion
// pass then puts right the rare neighbours whose digests were too close to tell.
// The digests are different because the low bits are, so the places are a permutation; with
// equal low bits two keys would share a place and another place would stay unwritten.
// The digest holds the value bits when every key is below 2^(shift + 26).
void SortThirtyTwo(std::array<std::uint64_t, 32> &keys, int shift = 14);
// The same with 128-bit vectors alone, as on a processor without 256-bit ones: for the tests.
void SortThirtyTwoNarrow(std::array<std::uint64_t, 32> &keys, int shift = 14);

Fraction Reduced(std::int64_t numerator, std::int64_t denominator);

// The entry of one hold among 32 ranked ones (the best when there is none: not reached), and the
// best value minus a hold's value in coins per coin bet; for HoldValue and GameHold alike.
template <class Hold> const Hold &HoldOfBits(const std::array<Hold, 32> &ranked, unsigned bits)
{
    for (const Hold &hold : ranked)
        if (hold.Bits == (bits & 31u))
            return hold;
    return ranked[0];
}
template <class Hold> double LossOf(const Hold &best, const Hold &hold, int bet)
{
    const std::int64_t loss = ScaledValue(best) - ScaledValue(hold);
    return static_cast<double>(loss) / static_cast<double>(CommonDraws) / bet;
}

}  // namespace analysis_detail
