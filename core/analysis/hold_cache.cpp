#include "hold_cache.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::uint8_t Unknown = 0xFF, AskRule = 0xFE;

// C(n, k) for n < 17, k <= 5.
constexpr auto Binomial = [] {
    std::array<std::array<std::uint32_t, 6>, 17> table{};
    for (int n = 0; n < 17; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            table[n][k] = n == 0 ? 0 : table[n - 1][k - 1] + table[n - 1][k];
    }
    return table;
}();

// The ranks of a deal, ascending r_0 <= ... <= r_4 (0..12), are numbered by the sum of
// C(r_i + i, i + 1): 0 .. C(17, 5) - 1.
constexpr int RankPatterns = 6188;

// The suits of a deal, its cards in ascending order of rank (then suit), named by order of first
// appearance: 0, then 0 or 1, ...; 51 such patterns of five. By the pattern in base 4 (the first
// digit, always 0, left out): its number 0..50, or -1.
constexpr int SuitPatterns = 51;
constexpr auto SuitPatternIndex = [] {
    std::array<std::int8_t, 256> index{};
    for (auto &i : index)
        i = -1;
    int next = 0;
    for (int code = 0; code < 256; ++code) {
        int most = 0;  // the highest name so far; each digit at most one above it
        bool valid = true;
        for (int digit = 3; digit >= 0; --digit) {
            const int name = code >> (2 * digit) & 3;
            if (name > most + 1)
                valid = false;
            most = std::max(most, name);
        }
        if (valid)
            index[code] = static_cast<std::int8_t>(next++);
    }
    return index;
}();
static_assert([] {
    int count = 0;
    for (std::int8_t i : SuitPatternIndex)
        count += i >= 0;
    return count == SuitPatterns;
}());

// The 24 orders of the four suits.
constexpr auto SuitOrders = [] {
    std::array<std::array<std::uint8_t, 4>, 24> orders{};
    std::array<std::uint8_t, 4> order{0, 1, 2, 3};
    for (auto &o : orders) {
        o = order;
        std::next_permutation(order.begin(), order.end());
    }
    return orders;
}();

// A sorting network for five: nine exchanges.
constexpr std::pair<int, int> Exchanges[] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}};

// Where a deal's hold is kept: its rank pattern and suit pattern. Two deals with the same key
// differ by a change of suits that takes the card at each sorted place of one to the card at the
// same place of the other, so a hold by sorted places is the same for both.
struct Key {
    std::uint32_t Index;
    std::array<std::uint8_t, 5> From;  // the position 0..4 in the hand of each sorted card
};

// cards: 0..51, suit * 13 + rank.
inline Key KeyOf(const std::array<std::uint8_t, 5> &cards)
{
    // Rank, suit and position in one key each; sorted by rank, then suit.
    std::array<std::uint16_t, 5> k;
    for (int i = 0; i < 5; ++i)
        k[i] = static_cast<std::uint16_t>((cards[i] % 13 * 4 + cards[i] / 13) << 3 | i);
    for (const auto &[a, b] : Exchanges) {
        const std::uint16_t low = std::min(k[a], k[b]), high = std::max(k[a], k[b]);
        k[a] = low;
        k[b] = high;
    }
    Key key;
    std::uint32_t ranks = 0;
    unsigned pattern = 0, next = 0;
    std::array<std::uint8_t, 4> name{4, 4, 4, 4};
    for (int i = 0; i < 5; ++i) {
        const unsigned rank = k[i] >> 5, suit = k[i] >> 3 & 3;
        key.From[i] = static_cast<std::uint8_t>(k[i] & 7);
        ranks += Binomial[rank + i][i + 1];
        if (name[suit] == 4)
            name[suit] = static_cast<std::uint8_t>(next++);
        pattern = pattern << 2 | name[suit];
    }
    key.Index = ranks * SuitPatterns + static_cast<std::uint32_t>(SuitPatternIndex[pattern & 255]);
    return key;
}

}  // namespace

HoldCache::HoldCache(HoldRule rule) : rule_(std::move(rule)), holds_(RankPatterns * SuitPatterns, Unknown) {}

unsigned HoldCache::Hold(const THand &hand)
{
    std::array<std::uint8_t, 5> cards;
    for (int i = 0; i < 5; ++i)
        cards[i] = static_cast<std::uint8_t>(hand.Card[i] - 1);
    const Key key = KeyOf(cards);
    const std::uint8_t known = holds_[key.Index];
    if (known < 32) {
        unsigned bits = 0;
        for (int i = 0; i < 5; ++i)
            bits |= (known >> i & 1u) << key.From[i];
        return bits;
    }
    bool forClass = false;
    const unsigned bits = rule_(hand, forClass);
    if (known == AskRule)
        return bits;
    // Every change of suits of the deal, with the hold changed alike: a class can have several
    // keys when it has cards of the same rank.
    for (const auto &order : SuitOrders) {
        std::array<std::uint8_t, 5> image;
        for (int i = 0; i < 5; ++i)
            image[i] = static_cast<std::uint8_t>(13 * order[cards[i] / 13] + cards[i] % 13);
        const Key imageKey = KeyOf(image);
        std::uint8_t stored = AskRule;
        if (forClass) {
            stored = 0;
            for (int i = 0; i < 5; ++i)
                stored = static_cast<std::uint8_t>(stored | (bits >> imageKey.From[i] & 1u) << i);
        }
        holds_[imageKey.Index] = stored;
    }
    return bits;
}
