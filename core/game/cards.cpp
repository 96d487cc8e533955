#include "cards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string_view>

#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
#include <immintrin.h>
#endif

TCard CardTable[53];
std::unique_ptr<Picture> HoldImage;
std::uint64_t Deck = 0;
std::int32_t DeckRemaining = 0;
THand Hand;
win PayTable[10];

bool CardMask::operator==(const CardMask &other) const
{
    for (int i = 0; i < 5; ++i)
        if (Pos[i] != other.Pos[i])
            return false;
    return true;
}

std::string CardResourceName(int suit, int rank)
{
    std::string name = std::to_string(suit) + "_";
    if (rank < 10)
        name += '0';
    return name + std::to_string(rank);
}

// --- Random numbers -------------------------------------------------------------------------
// xoshiro256** seeded through splitmix64: fast, small, and good enough for card games.

namespace {

std::uint64_t rngState[4] = {1, 2, 3, 4};

std::uint64_t SplitMix64(std::uint64_t &x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline std::uint64_t Rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

inline std::uint64_t Next64()
{
    std::uint64_t *s = rngState;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

}  // namespace

void SeedRandom(std::uint64_t seed)
{
    for (auto &word : rngState)
        word = SplitMix64(seed);
}

void SeedRandomFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    SeedRandom(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(tick) << 21));
}

std::uint32_t RandomBelow(std::uint32_t n)
{
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    std::uint64_t product = (Next64() >> 32) * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        const std::uint32_t threshold = -n % n;
        while (low < threshold) {
            product = (Next64() >> 32) * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// --- Deck -----------------------------------------------------------------------------------

namespace {

// For each byte value and k = 0..7: the index of its (k + 1)-th set bit, 8 when it has fewer.
constexpr auto SetBitInByte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int k = 0;
        for (int i = 0; i < 8; ++i)
            if (b >> i & 1)
                table[b][k++] = static_cast<std::uint8_t>(i);
        for (; k < 8; ++k)
            table[b][k] = 8;
    }
    return table;
}();

// The index of the (r + 1)-th set bit of x, 0 <= r < 64; 64 when x has r bits set or fewer.
// pdep does it in one instruction where the build may use it (microcoded and slow on the first
// two Zen generations, so not there).
int SelectBit(std::uint64_t x, int r)
{
#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
    return std::countr_zero(_pdep_u64(std::uint64_t{1} << r, x));
#else
    // Branch-free: count the set bits of each byte side by side, find the byte that holds the
    // wanted bit from the running counts, and finish in that byte with a table.
    constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    std::uint64_t inByte = x - (x >> 1 & 0x5555555555555555u);
    inByte = (inByte & 0x3333333333333333u) + (inByte >> 2 & 0x3333333333333333u);
    inByte = (inByte + (inByte >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    const std::uint64_t upTo = inByte * Ones;  // byte i: set bits in bytes 0..i (at most 64)
    if (static_cast<int>(upTo >> 56) <= r)
        return 64;
    // Byte i has its high bit set when bytes 0..i hold r set bits or fewer: they lie before.
    const std::uint64_t before = ((static_cast<std::uint64_t>(r) * Ones | Highs) - upTo) & Highs;
    const int byte = static_cast<int>(((before >> 7) * Ones) >> 56);
    const int skipped = static_cast<int>((upTo << 8) >> (8 * byte) & 0xffu);
    return 8 * byte + SetBitInByte[(x >> (8 * byte)) & 0xffu][r - skipped];
#endif
}

}  // namespace

CardCode TakeCard(int r)
{
    constexpr std::uint64_t AllCards = ((std::uint64_t{1} << 53) - 1) & ~std::uint64_t{1};
    if (r < 0 || r >= DeckRemaining)
        return 0;  // nothing taken
    const int code = SelectBit(~Deck & AllCards, r);
    if (code > 52)
        return 0;  // the flags hold fewer cards than DeckRemaining counts: nothing taken
    Deck |= std::uint64_t{1} << code;
    --DeckRemaining;
    return code;
}

CardCode DrawCard()
{
    if (DeckRemaining < 1)
        return 0;
    return TakeCard(static_cast<int>(RandomBelow(static_cast<std::uint32_t>(DeckRemaining))));
}

// --- Pay table ------------------------------------------------------------------------------

namespace {

struct Row {
    const char *name;
    std::int32_t payout;
};

constexpr Row payRows[10] = {
    {"Nothing", 0},
    {"Jacks or Better", 1},
    {"Two Pairs", 2},
    {"Three of a kind", 3},
    {"Straight", 4},
    {"Flush", 6},
    {"Full House", 9},
    {"Four of a Kind", 25},
    {"Straight Flush", 50},
    {"Royal Flush", 250},
};

// A royal flush with five coins pays 4000, i.e. 250 times 16 instead of 250 times 5.
constexpr std::int32_t RoyalFiveCoinFactor = 16;

std::int32_t PayFactor(HandCategory category, std::int32_t bet)
{
    return category == RoyalFlush && bet == 5 ? RoyalFiveCoinFactor : bet;
}

// Appends a decimal number to a fixed buffer; returns the new end.
char *Append(char *out, char *end, std::int64_t value)
{
    return std::to_chars(out, end, value).ptr;
}

char *Append(char *out, char *end, std::string_view text)
{
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(end - out));
    std::memcpy(out, text.data(), size);
    return out + size;
}

}  // namespace

std::int32_t PayoutFor(HandCategory category, std::int32_t bet)
{
    return PayTable[category].Payout * PayFactor(category, bet);
}

std::int32_t TablePayout(HandCategory category, std::int32_t bet)
{
    return payRows[category].payout * PayFactor(category, bet);
}

std::string_view CategoryName(HandCategory category)
{
    return payRows[category].name;
}

MessageLineText WinText(const win &row, HandCategory category, std::int32_t bet)
{
    const std::int32_t payout = row.Payout;
    const std::int32_t factor = PayFactor(category, bet);
    MessageLineText sentence;
    char *const end = sentence.Chars + sizeof sentence.Chars;
    char *out = Append(sentence.Chars, end, row.Name);
    out = Append(out, end, " : You win ");
    out = Append(out, end, payout);
    out = Append(out, end, " X ");
    out = Append(out, end, factor);
    out = Append(out, end, " = ");
    out = Append(out, end, std::int64_t{payout} * factor);
    sentence.Size = static_cast<std::size_t>(out - sentence.Chars);
    return sentence;
}

// --- Evaluator ------------------------------------------------------------------------------
// Position sets are bits (bit p-1 for position p); rank sets are bits too (bit r for rank r,
// bit 0 for the ace played low). Counting per position instead of per rank keeps the work to
// five cards and a few bit operations.

namespace {

constexpr CardMask MaskOf(unsigned bits)
{
    CardMask mask;
    for (int p = 1; p <= 5; ++p)
        mask.Pos[p - 1] = static_cast<std::uint8_t>((bits >> (p - 1)) & 1u);
    return mask;
}

// Suit and rank of each CardCode, as LoadCardImages puts them into CardTable (0 for no card).
constexpr auto SuitOfCode = [] {
    std::array<std::uint8_t, 53> table{};
    for (int code = 1; code <= 52; ++code)
        table[code] = static_cast<std::uint8_t>((code - 1) / 13 + 1);
    return table;
}();
constexpr auto RankOfCode = [] {
    std::array<std::uint8_t, 53> table{};
    for (int code = 1; code <= 52; ++code)
        table[code] = static_cast<std::uint8_t>((code - 1) % 13 + 1);
    return table;
}();

constexpr auto MaskTable = [] {
    std::array<CardMask, 32> table{};
    for (unsigned bits = 0; bits < 32; ++bits)
        table[bits] = MaskOf(bits);
    return table;
}();

}  // namespace

CardMask MaskFromBits(unsigned bits)
{
    return MaskTable[bits & 31u];
}

unsigned BitsFromMask(const CardMask &mask)
{
    unsigned bits = 0;
    for (int p = 1; p <= 5; ++p)
        if (mask[p] == 1)
            bits |= 1u << (p - 1);
    return bits;
}

HandShape ShapeOfHand()
{
    return ShapeOfHand(Hand);
}

HandShape ShapeOfHand(const THand &cards)
{
    // Worked out in registers, without branches on the cards (a branch per card mispredicts
    // on a good share of random hands), and copied into the result at the end: stores into the
    // result's bytes could alias the hand and would make the compiler reload it.
    const THand hand = cards;
    unsigned suit[6], rank[6];
    std::uint64_t counts = 0;  // four bits a rank
    std::uint64_t bySuit = 0;  // the positions of suit s in byte s
    for (int p = 1; p <= 5; ++p) {
        const int code = hand[p];
        suit[p] = SuitOfCode[code];
        rank[p] = RankOfCode[code];
        counts += std::uint64_t{1} << (4 * rank[p]);
        bySuit |= std::uint64_t{1} << (8 * suit[p] + (p - 1));
    }
    unsigned present = 0, singles = 0, highPair = 0, lowPair = 0, three = 0, four = 0;
    for (int p = 1; p <= 5; ++p) {
        const unsigned count = (counts >> (4 * rank[p])) & 15u;
        const unsigned at = p - 1;
        present |= 1u << rank[p];
        singles |= unsigned{count == 1} << rank[p];
        highPair |= unsigned{count == 2 && rank[p] >= 10} << at;
        lowPair |= unsigned{count == 2 && rank[p] < 10} << at;
        three |= unsigned{count == 3} << at;
        four |= unsigned{count >= 4} << at;
    }
    singles |= singles >> 13;  // a single ace also plays low

    HandShape shape;
    for (int p = 1; p <= 5; ++p) {
        shape.Suit[p] = static_cast<std::uint8_t>(suit[p]);
        shape.Rank[p] = static_cast<std::uint8_t>(rank[p]);
    }
    for (int s = 1; s <= 4; ++s) {
        const unsigned positions = (bySuit >> (8 * s)) & 31u;
        shape.SuitBits[s] = static_cast<std::uint8_t>(positions);
        shape.SuitCount[s] = static_cast<std::uint8_t>(CountOf(positions));
    }
    shape.Present = static_cast<std::uint16_t>(present);
    shape.Singles = static_cast<std::uint16_t>(singles);
    shape.HighPair = static_cast<std::uint8_t>(highPair);
    shape.LowPair = static_cast<std::uint8_t>(lowPair);
    shape.Three = static_cast<std::uint8_t>(three);
    shape.Four = static_cast<std::uint8_t>(four);
    shape.Flush = ((bySuit >> (8 * suit[1])) & 31u) == 31u;
    shape.Straight = (singles & (singles >> 1) & (singles >> 2) & (singles >> 3) & (singles >> 4)) != 0;
    shape.TenToAce = (singles & 0x3e00u) == 0x3e00u;  // ten, jack, queen, king, ace once each
    return shape;
}

Evaluation EvaluateHand()
{
    return EvaluateShape(ShapeOfHand(Hand));
}

Evaluation EvaluateHand(const THand &hand)
{
    return EvaluateShape(ShapeOfHand(hand));
}

Evaluation EvaluateShape(const HandShape &h)
{
    const bool pair = h.HighPair || h.LowPair;
    const bool twoPairs = CountOf(h.HighPair | h.LowPair) == 4;

    HandCategory category = Nothing;
    unsigned bits = 0;
    if (h.Flush && h.TenToAce)
        category = RoyalFlush, bits = 31;
    else if (h.Flush && h.Straight)
        category = StraightFlush, bits = 31;
    else if (h.Four)
        category = FourOfAKind, bits = h.Four;
    else if (h.Three && pair)
        category = FullHouse, bits = 31;
    else if (h.Flush)
        category = Flush, bits = 31;
    else if (h.Straight)
        category = Straight, bits = 31;
    else if (h.Three)
        category = ThreeOfAKind, bits = h.Three;
    else if (twoPairs)
        category = TwoPairs, bits = h.HighPair | h.LowPair;
    else if (h.HighPair)
        category = JacksOrBetter, bits = h.HighPair;
    return {category, MaskTable[bits]};
}
