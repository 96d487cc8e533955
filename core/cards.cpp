#include "cards.h"

#include <chrono>
#include <charconv>
#include <string_view>

#include "display.h"
#include "game.h"

TCard CardTable[53];
std::unique_ptr<Picture> HoldImage;
std::int32_t Deck[53];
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

void LoadCardImages()
{
    GameDisplay &display = TheDisplay();
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            TCard &card = CardTable[13 * (suit - 1) + rank];
            card.Suit = suit;
            card.Rank = rank;
            card.Face = display.LoadPicture(CardResourceName(suit, rank));
        }
    }
    HoldImage = display.LoadPicture("hold");
    display.SetHoldImage(*HoldImage);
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

inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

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

void ResetDeck()
{
    DeckRemaining = 52;
    for (auto &flag : Deck)
        flag = 0;
}

CardCode TakeCard(int r)
{
    int seen = 0;
    for (CardCode code = 1; code <= 52; ++code) {
        if (Deck[code] == 0 && ++seen == r + 1) {
            Deck[code] = 1;
            --DeckRemaining;
            return code;
        }
    }
    return 0;  // r out of range: nothing taken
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
    {"Nothing", 0},        {"Jacks or Better", 1}, {"Two Pairs", 2},      {"Three of a kind", 3},
    {"Straight", 4},       {"Flush", 6},           {"Full House", 9},     {"Four of a Kind", 25},
    {"Straight Flush", 50}, {"Royal Flush", 250},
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
    for (char c : text)
        if (out < end)
            *out++ = c;
    return out;
}

}  // namespace

std::int32_t PayoutFor(HandCategory category, std::int32_t bet)
{
    return PayTable[category].Payout * PayFactor(category, bet);
}

void InitPayTable()
{
    for (int k = 0; k < 10; ++k) {
        PayTable[k].Name = payRows[k].name;
        PayTable[k].Payout = payRows[k].payout;
    }
    GameDisplay &display = TheDisplay();
    char text[16];
    for (int row = 0; row < 9; ++row) {
        const HandCategory category = 9 - row;
        display.SetPayTableCell(0, row, PayTable[category].Name);
        for (int coins = 1; coins <= 5; ++coins) {
            char *end = Append(text, text + sizeof text, PayoutFor(category, coins));
            display.SetPayTableCell(coins, row, std::string_view(text, end - text));
        }
    }
}

void ShowMadeHand(HandCategory category)
{
    TheDisplay().SetMessageLine(PayTable[category].Name);
}

void ShowWinText(HandCategory category)
{
    const std::int32_t bet = GameState.Bet;
    const std::int32_t payout = PayTable[category].Payout;
    const std::int32_t factor = PayFactor(category, bet);
    char text[96];
    char *const end = text + sizeof text;
    char *out = Append(text, end, PayTable[category].Name);
    out = Append(out, end, " : You win ");
    out = Append(out, end, payout);
    out = Append(out, end, " X ");
    out = Append(out, end, factor);
    out = Append(out, end, " = ");
    out = Append(out, end, std::int64_t{payout} * factor);
    TheDisplay().SetMessageLine(std::string_view(text, out - text));
}

// --- Evaluator ------------------------------------------------------------------------------
// Position sets are kept as bits (bit p-1 for position p) and turned into a CardMask at the end.

CardMask MaskFromBits(unsigned bits)
{
    CardMask mask;
    for (int p = 1; p <= 5; ++p)
        mask[p] = (bits >> (p - 1)) & 1u;
    return mask;
}

Evaluation EvaluateHand()
{
    int suitCount[5] = {};
    int rankCount[14] = {};
    unsigned rankBits[14] = {};
    for (int p = 1; p <= 5; ++p) {
        const TCard &card = CardTable[Hand[p]];
        ++suitCount[card.Suit];
        ++rankCount[card.Rank];
        rankBits[card.Rank] |= 1u << (p - 1);
        if (card.Rank == 13)
            ++rankCount[0];  // the ace also plays low
    }

    const bool flush = suitCount[1] == 5 || suitCount[2] == 5 || suitCount[3] == 5 || suitCount[4] == 5;

    bool highPair = false, lowPair = false, twoPairs = false, three = false, four = false;
    unsigned highPairBits = 0, lowPairBits = 0, twoPairsBits = 0, threeBits = 0, fourBits = 0;
    for (int r = 1; r <= 13; ++r) {
        switch (rankCount[r]) {
        case 2:
            if (highPair || lowPair) {
                twoPairs = true;
                twoPairsBits = rankBits[r] | lowPairBits | highPairBits;
            }
            if (r >= 10) {
                highPair = true;
                highPairBits = rankBits[r];
            } else {
                lowPair = true;
                lowPairBits = rankBits[r];
            }
            break;
        case 3:
            three = true;
            threeBits = rankBits[r];
            break;
        case 4:
            four = true;
            fourBits = rankBits[r];
            break;
        default:
            break;
        }
    }

    const bool tenToAce = rankCount[9] == 1 && rankCount[10] == 1 && rankCount[11] == 1 &&
                          rankCount[12] == 1 && rankCount[13] == 1;

    bool straight = false;
    for (int i = 0, run = 0; i <= 13; ++i) {
        run = rankCount[i] == 1 ? run + 1 : 0;
        if (run >= 5)
            straight = true;
    }

    HandCategory category = Nothing;
    if (highPair)
        category = JacksOrBetter;
    if (twoPairs)
        category = TwoPairs;
    if (three)
        category = ThreeOfAKind;
    if (straight)
        category = Straight;
    if (flush)
        category = Flush;
    if (three && (highPair || lowPair))
        category = FullHouse;
    if (four)
        category = FourOfAKind;
    if (flush && straight)
        category = StraightFlush;
    if (flush && tenToAce)
        category = RoyalFlush;

    unsigned bits = 0;
    switch (category) {
    case JacksOrBetter: bits = highPairBits; break;
    case TwoPairs: bits = twoPairsBits; break;
    case ThreeOfAKind: bits = threeBits; break;
    case FourOfAKind: bits = fourBits; break;
    case Nothing: bits = 0; break;
    default: bits = 0x1f; break;
    }
    return {category, MaskFromBits(bits)};
}
