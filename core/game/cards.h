// Cards, the deck, the hand evaluator and the 9/6 Jacks or Better pay table.
//
// Card encoding: Suit 1..4 (diamonds, hearts, spades, clubs), Rank 1..13 (two .. ace),
// CardCode = 13 * (Suit - 1) + Rank, 1..52; 0 is no card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A picture loaded from the program's resources: a card face or the HOLD overlay. The display
// loads them (display.h); the card table owns the faces.
class Picture {
public:
    virtual ~Picture() = default;
};

using CardCode = int;
using HandCategory = std::int32_t;  // 0 Nothing .. 9 Royal Flush

enum : HandCategory {
    Nothing = 0,
    JacksOrBetter = 1,
    TwoPairs = 2,
    ThreeOfAKind = 3,
    Straight = 4,
    Flush = 5,
    FullHouse = 6,
    FourOfAKind = 7,
    StraightFlush = 8,
    RoyalFlush = 9,
};

// Five bytes for positions 1..5, left to right; indexed by position.
struct CardMask {
    std::uint8_t Pos[5] = {0, 0, 0, 0, 0};

    std::uint8_t &operator[](int position) { return Pos[position - 1]; }
    std::uint8_t operator[](int position) const { return Pos[position - 1]; }
    bool operator==(const CardMask &other) const;
    bool operator!=(const CardMask &other) const { return !(*this == other); }
};

// The CardCodes shown at positions 1..5.
struct THand {
    std::uint8_t Card[5] = {0, 0, 0, 0, 0};

    std::uint8_t &operator[](int position) { return Card[position - 1]; }
    std::uint8_t operator[](int position) const { return Card[position - 1]; }
};

struct TCard {
    std::int32_t Suit = 0;
    std::int32_t Rank = 0;
    std::unique_ptr<Picture> Face;
};

// One pay table row.
struct win {
    std::string Name;
    std::int32_t Payout = 0;  // coins per coin bet
    std::int64_t Count = 0;   // finished hands that ended in this category
};

struct Evaluation {
    HandCategory Category = Nothing;
    CardMask Mask;  // the cards that make the hand
};

extern TCard CardTable[53];  // by CardCode 1..52
extern std::unique_ptr<Picture> HoldImage;
// The deck as a set of flags: bit c (CardCode 1..52) is 1 once card c has been dealt since the
// last reset, 0 while it is in the deck. DeckRemaining always counts the zero flags.
extern std::uint64_t Deck;
extern std::int32_t DeckRemaining;
inline bool CardInDeck(CardCode code)
{
    return !(Deck >> code & 1u);
}
extern THand Hand;
extern win PayTable[10];  // by HandCategory

// "1_01" .. "4_13": the suit digit, "_" and the rank as two digits.
std::string CardResourceName(int suit, int rank);

inline void ResetDeck()
{
    DeckRemaining = 52;
    Deck = 0;
}
// Takes a card chosen uniformly among those left in the deck. Requires DeckRemaining >= 1.
CardCode DrawCard();
// Takes the (r + 1)-th card still in the deck in CardCode order, 0 <= r < DeckRemaining.
CardCode TakeCard(int r);

// The random generator: seeded from the clock by every InitialiseGame; a fixed seed makes
// deals repeat (tests, benchmarks).
void SeedRandomFromClock();
void SeedRandom(std::uint64_t seed);
// Uniform in 0..n-1 without modulo bias, n >= 1.
std::uint32_t RandomBelow(std::uint32_t n);

// Coins paid for a final hand: Payout * bet, except a royal flush with five coins pays 4000.
std::int32_t PayoutFor(HandCategory category, std::int32_t bet);
// The same from the fixed 9/6 table, and the category's name as the pay table spells it: both
// need no InitPayTable (game.h).
std::int32_t TablePayout(HandCategory category, std::int32_t bet);
std::string_view CategoryName(HandCategory category);

// A CardMask from position bits: bit p - 1 marks position p; and back (a byte of 1 marks).
CardMask MaskFromBits(unsigned bits);
unsigned BitsFromMask(const CardMask &mask);

// What the evaluator and the adviser both start from: the suits and ranks by position, and
// position sets (bit p - 1 for position p) and rank sets (bit r for rank r) of the hand.
// Number of bits set in a five-bit position set.
inline int CountOf(unsigned bits)
{
    constexpr unsigned char counts[32] = {
        0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};
    return counts[bits & 31u];
}

struct HandShape {
    std::uint8_t Suit[6] = {};  // by position 1..5
    std::uint8_t Rank[6] = {};
    std::uint8_t SuitBits[5] = {};  // positions of each suit 1..4
    std::uint8_t SuitCount[5] = {};
    std::uint16_t Present = 0;  // ranks held
    std::uint16_t Singles = 0;  // ranks held once; bit 0 also for a single ace (plays low)
    std::uint8_t HighPair = 0, LowPair = 0, Three = 0, Four = 0;  // positions; both pairs of two pairs
    bool Flush = false;
    bool Straight = false;
    bool TenToAce = false;
};
HandShape ShapeOfHand();
// Any five cards, suit and rank taken from the CardCode: needs no card table.
HandShape ShapeOfHand(const THand &hand);

Evaluation EvaluateHand();
Evaluation EvaluateHand(const THand &hand);  // any five cards; the form above evaluates Hand
// EvaluateHand's answer from the shape of Hand, when the shape is at hand already.
Evaluation EvaluateShape(const HandShape &shape);

// A line of text kept in place: made without allocating.
struct MessageLineText {
    char Chars[96];
    std::size_t Size = 0;

    std::string_view View() const { return {Chars, Size}; }
};
// The payout sentence of a final hand from its pay table row: the row's Name, " : You win ",
// Payout, " X ", the bet (16 for a royal flush with five coins), " = " and the coins paid; for
// example "Full House : You win 9 X 5 = 45".
MessageLineText WinText(const win &row, HandCategory category, std::int32_t bet);
