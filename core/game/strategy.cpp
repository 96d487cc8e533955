#include "strategy.h"

#include <bit>

// Position sets are bits here (bit p-1 for position p); the result becomes a CardMask at the end.

namespace {

constexpr int Ten = 9, Jack = 10, King = 12, Ace = 13;

bool AllSameSuitBits(unsigned bits)
{
    int previous = 0;
    for (int p = 1; p <= 5; ++p) {
        if (!(bits & (1u << (p - 1))))
            continue;
        const int suit = CardTable[Hand[p]].Suit;
        if (previous != 0 && suit != previous)
            return false;
        previous = suit;
    }
    return true;
}

inline unsigned FirstBit(unsigned bits)
{
    return bits & (0u - bits);
}

}  // namespace

bool AllSameSuit(const CardMask &mask)
{
    return AllSameSuitBits(BitsFromMask(mask));
}

void AddFirstMarked(const CardMask &source, CardMask &target)
{
    for (int p = 1; p <= 5; ++p) {
        if (source[p] == 1) {
            target[p] = 1;
            return;
        }
    }
}

// The features are pure functions of the hand, so each is worked out only when the ranking
// reaches it: the answer is the same as computing all of them first, at a fraction of the work.
Advice AdviseHold()
{
    return AdviseShape(ShapeOfHand(Hand));
}

Advice AdviseHold(const THand &hand)
{
    return AdviseShape(ShapeOfHand(hand));
}

Advice AdviseShape(const HandShape &h)
{
    constexpr unsigned All = 31;
    auto advise = [](AdviceCategory category, unsigned bits) { return Advice{category, MaskFromBits(bits)}; };

    // The one suit with three cards or more, if any: the only place for royal, straight-flush
    // and four-flush draws.
    int big = 0;
    for (int s = 1; s <= 4; ++s)
        if (h.SuitCount[s] >= 3)
            big = s;
    const int bigCount = big ? h.SuitCount[big] : 0;
    const unsigned bigCards = big ? h.SuitBits[big] : 0u;

    unsigned tenUp = 0;  // positions of tens to aces
    for (int p = 1; p <= 5; ++p)
        tenUp |= h.Rank[p] >= Ten ? 1u << (p - 1) : 0u;
    const unsigned royalDraw = bigCards & tenUp;
    const int royalCount = CountOf(royalDraw);

    // A straight-flush draw: the suit's cards within five ranks, the ace counting low only.
    auto straightFlushDraw = [&] {
        if (bigCount != 3 && bigCount != 4)
            return false;
        int lo = 99, hi = -1;
        for (int p = 1; p <= 5; ++p) {
            if (h.Suit[p] != big)
                continue;
            const int value = h.Rank[p] == Ace ? 0 : h.Rank[p];
            lo = value < lo ? value : lo;
            hi = value > hi ? value : hi;
        }
        return lo < 9 && hi - lo + 1 <= 5;
    };

    const bool pair = h.HighPair || h.LowPair;
    const unsigned pairs = h.HighPair | h.LowPair;

    if (h.Flush && h.TenToAce)
        return advise(9, All);
    if (h.Flush && h.Straight)
        return advise(8, All);
    if (h.Four)
        return advise(7, h.Four);
    if (royalCount == 4)
        return advise(10, royalDraw);
    if (h.Three && pair)
        return advise(6, All);
    if (h.Flush)
        return advise(5, All);
    if (h.Straight)
        return advise(4, All);
    if (h.Three)
        return advise(3, h.Three);
    const bool straightFlushDrawn = straightFlushDraw();
    if (straightFlushDrawn && bigCount == 4)
        return advise(11, bigCards);
    if (CountOf(pairs) == 4)
        return advise(2, pairs);
    if (h.HighPair)
        return advise(1, h.HighPair);
    if (royalCount == 3)
        return advise(12, royalDraw);
    if (bigCount == 4)
        return advise(13, bigCards);
    if (h.LowPair)
        return advise(14, h.LowPair);

    // Four to an outside straight: four ranks in a row from two up to king; the left-most card
    // of each rank.
    const unsigned held = h.Present & 0x1ffeu;
    if (const unsigned runs = held & (held >> 1) & (held >> 2) & (held >> 3)) {
        const int low = std::countr_zero(runs);
        unsigned outside = 0;
        for (int r = low; r < low + 4; ++r) {
            unsigned ofRank = 0;
            for (int p = 1; p <= 5; ++p)
                ofRank |= h.Rank[p] == r ? 1u << (p - 1) : 0u;
            outside |= FirstBit(ofRank);
        }
        return advise(15, outside);
    }

    // High cards: the lowest single one, and pairs of it with each further single one (no
    // high card is paired here, or a pair would have decided above).
    int position[14] = {};
    for (int p = 1; p <= 5; ++p)
        position[h.Rank[p]] = p;
    int lowest = 0;
    unsigned twoSuited = 0, twoUnsuited = 0;
    for (int r = Jack; r <= Ace; ++r) {
        const int p = position[r];
        if (!p)
            continue;
        if (!lowest) {
            lowest = p;
            continue;
        }
        const unsigned two = 1u << (lowest - 1) | 1u << (p - 1);
        if (h.Suit[lowest] == h.Suit[p])
            twoSuited = twoSuited ? twoSuited : two;
        else
            twoUnsuited = twoUnsuited ? twoUnsuited : two;
    }
    if (twoSuited)
        return advise(16, twoSuited);
    if (straightFlushDrawn)
        return advise(17, bigCards);
    if (twoUnsuited)
        return advise(18, twoUnsuited);

    // A suited ten with a jack, queen or king: the ten and the left-most of those.
    for (int s = 1; s <= 4; ++s) {
        if (h.SuitCount[s] < 2)
            continue;
        unsigned ten = 0, face = 0;
        for (int p = 1; p <= 5; ++p) {
            if (h.Suit[p] != s)
                continue;
            ten |= h.Rank[p] == Ten ? 1u << (p - 1) : 0u;
            face |= h.Rank[p] >= Jack && h.Rank[p] <= King ? 1u << (p - 1) : 0u;
        }
        if (ten && face)
            return advise(19, ten | FirstBit(face));
    }
    if (lowest)
        return advise(20, 1u << (lowest - 1));
    return {};
}

std::string_view AdviceCaseName(AdviceCategory category)
{
    static constexpr std::string_view names[21] = {"nothing to hold", "high pair", "two pairs",
        "three of a kind", "straight", "flush", "full house", "four of a kind", "straight flush",
        "royal flush", "4 to a royal flush", "4 to a straight flush", "3 to a royal flush", "4 to a flush",
        "low pair", "4 to an outside straight", "2 suited high cards", "3 to a straight flush",
        "2 unsuited high cards", "suited ten with a face card", "one high card"};
    return category >= 0 && category <= 20 ? names[category] : std::string_view{};
}
