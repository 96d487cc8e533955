#include "hold_cache.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::uint8_t Unknown = 0xFF, AskRule = 0xFE;
constexpr int Deals = 2598960;

// C(n, k) for n < 52, k <= 5: the index of a deal is the sum of C(c_i, i + 1) over its cards
// c_0 < ... < c_4 (0..51), which numbers the deals 0..2,598,959.
constexpr auto Binomial = [] {
    std::array<std::array<std::uint32_t, 6>, 52> table{};
    for (int n = 0; n < 52; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            table[n][k] = n == 0 ? 0 : table[n - 1][k - 1] + table[n - 1][k];
    }
    return table;
}();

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

// Five cards (0..51) each with a bit of its own: sorted ascending, the bits following them.
struct Sorted {
    std::array<std::uint8_t, 5> Cards;
    std::array<std::uint8_t, 5> From;  // the position 0..4 each sorted card came from
};

inline Sorted SortCards(const std::array<std::uint8_t, 5> &cards)
{
    // Card and position in one 16-bit key.
    std::array<std::uint16_t, 5> k;
    for (int i = 0; i < 5; ++i)
        k[i] = static_cast<std::uint16_t>(cards[i] << 8 | i);
    for (const auto &[a, b] : Exchanges) {
        const std::uint16_t low = std::min(k[a], k[b]), high = std::max(k[a], k[b]);
        k[a] = low;
        k[b] = high;
    }
    Sorted sorted;
    for (int i = 0; i < 5; ++i) {
        sorted.Cards[i] = static_cast<std::uint8_t>(k[i] >> 8);
        sorted.From[i] = static_cast<std::uint8_t>(k[i] & 7);
    }
    return sorted;
}

inline std::uint32_t DealIndex(const std::array<std::uint8_t, 5> &sorted)
{
    return Binomial[sorted[0]][1] + Binomial[sorted[1]][2] + Binomial[sorted[2]][3] + Binomial[sorted[3]][4]
        + Binomial[sorted[4]][5];
}

}  // namespace

HoldCache::HoldCache(HoldRule rule) : rule_(std::move(rule)), holds_(Deals, Unknown) {}

unsigned HoldCache::Hold(const THand &hand)
{
    std::array<std::uint8_t, 5> cards;
    for (int i = 0; i < 5; ++i)
        cards[i] = static_cast<std::uint8_t>(hand.Card[i] - 1);
    const Sorted sorted = SortCards(cards);
    const std::uint8_t known = holds_[DealIndex(sorted.Cards)];
    if (known < 32) {
        unsigned bits = 0;
        for (int i = 0; i < 5; ++i)
            bits |= (known >> i & 1u) << sorted.From[i];
        return bits;
    }
    bool forClass = false;
    const unsigned bits = rule_(hand, forClass);
    if (known == AskRule)
        return bits;
    // Every change of suits of the deal, with the hold changed alike.
    for (const auto &order : SuitOrders) {
        std::array<std::uint8_t, 5> image;
        for (int i = 0; i < 5; ++i)
            image[i] = static_cast<std::uint8_t>(13 * order[cards[i] / 13] + cards[i] % 13);
        const Sorted imageSorted = SortCards(image);
        std::uint8_t stored = AskRule;
        if (forClass) {
            stored = 0;
            for (int i = 0; i < 5; ++i)
                stored = static_cast<std::uint8_t>(stored | (bits >> imageSorted.From[i] & 1u) << i);
        }
        holds_[DealIndex(imageSorted.Cards)] = stored;
    }
    return bits;
}
