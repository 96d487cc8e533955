// Strategy charts: a ranked list of hand patterns as players write them ("4 to a royal flush",
// "low pair", "KQJ unsuited"); the first line that some subset of the dealt hand matches says
// what to hold. docs/charts.md describes the language.
//
// Ranks here are 1..13 (two .. ace) as in cards.h; holds are position sets (bit p - 1 for
// position p).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cards.h"

// Ranks of one four of a kind that the table pays alike ("four 2-4"), as bits r - 1, and the
// fifth cards that raise the pay ("four aces with a 2-4"), a set for each higher pay.
struct ChartQuads {
    std::uint16_t Ranks = 0;
    std::vector<std::uint16_t> Kickers;
};

// What a chart needs to know of the game it is played on.
struct ChartGame {
    int LowestHighRank = 10;  // the lowest rank whose pair pays: J in Jacks or Better
    bool DeucesWild = false;
    // The rank groups of four of a kind where the table pays by rank, best paid first; empty
    // when every four of a kind pays alike.
    std::vector<ChartQuads> Quads;
};

enum class PatternKind : std::uint8_t {
    Discard,  // "discard everything": the empty hold
    RoyalFlush,
    StraightFlush,
    FourOfAKind,
    FullHouse,
    Flush,
    Straight,
    ThreeOfAKind,
    TwoPairs,
    HighPair,
    LowPair,
    ToRoyalFlush,     // "N to a royal flush": suited tens to aces
    ToStraightFlush,  // "N to a straight flush": suited, in one straight, not a royal draw
    ToFlush,          // "N to a flush"
    ToStraight,       // "N to a straight": different ranks in one straight
    HighCards,        // "N high cards": different ranks, each high enough to pay as a pair
    Named,            // "KQJ", "QJ", "AA", "JT/QT/KT": exactly those ranks
    // Deuces wild only.
    Deuces,          // "3 deuces": the deuces alone
    FourDeuces,      // "four deuces"
    WildRoyalFlush,  // "wild royal flush": a royal flush with one deuce or more
    FiveOfAKind,     // "five of a kind"
    Pair,            // "a pair": two natural cards of one rank
    // Where the table pays four of a kind by rank (ChartGame::Quads):
    QuadsOf,  // "four aces", "four 2-4 with an A-4": four of a rank of the group, and a kicker
    TripsOf,  // "three aces": three of a rank of the group
    PairOf,   // "pair of aces": two of a rank of the group
};

enum class Suitedness : std::uint8_t { Any, Suited, Unsuited };
enum class Spread : std::uint8_t { Any, Outside, Inside };

// A closed range of counts; Low < 0 when not given.
struct CountRange {
    std::int8_t Low = -1, High = -1;

    bool Given() const { return Low >= 0; }
    bool Contains(int value) const { return Low < 0 || (value >= Low && value <= High); }
};

struct Pattern {
    PatternKind Kind = PatternKind::Discard;
    std::int8_t Cards = 0;  // N of a draw or of high cards
    Suitedness Suits = Suitedness::Any;
    Spread Ends = Spread::Any;  // of a 4-card straight draw: open at both ends or not
    CountRange HighCards, Gaps;
    // Named: each alternative's ranks, 3 bits a rank (bits 3(r-1)..3(r-1)+2 count rank r).
    std::vector<std::uint64_t> Ranks;
    // Deuces wild: how many deuces the hand has ("2 deuces with ...", "no deuces with ...",
    // "natural"); every pattern of a wild game holds them all.
    CountRange Deuces;
    // QuadsOf, TripsOf, PairOf: the ranks of the group (bit r - 1), and of four of a kind with
    // a kicker, the kicker's ranks (0: no kicker held).
    std::uint16_t GroupRanks = 0, KickerRanks = 0;
};

enum class QualifierKind : std::uint8_t {
    FlushPenalty,     // a discarded card of the held suit
    StraightPenalty,  // a discarded card of a rank in a straight the held cards can still make
    RankPenalty,      // a discarded card of a given rank
    UnsuitedRank,     // a discarded card of a given rank and another suit than the held cards
    LowestHighCard,   // the hold has the lowest high card of the hand
    Lowest,           // of several holds that match, the one with the lowest ranks
};

struct Qualifier {
    QualifierKind Kind = QualifierKind::FlushPenalty;
    bool With = true;  // "with a flush penalty" or "no flush penalty"
    std::int8_t Rank = 0;
    // A flush penalty or an unsuited card by the suit of one held card, the named card of this
    // rank ("with a flush penalty on the A", "no unsuited 10 to the A"); 0: the held cards' suit.
    std::int8_t On = 0;
};

// One way for a line to match: a pattern and the conditions on it.
struct Alternative {
    Pattern What;
    std::vector<Qualifier> Conditions;
};

struct ChartLine {
    int SourceLine = 0;  // 1-based line of the chart text; 0 for a line made by a program
    std::string Text;    // as written, without comment and surrounding blanks
    std::vector<Alternative> Alternatives;  // "or"
    bool TakesLowest = false;               // ", the lowest" on any alternative
    std::uint8_t HoldSizes = 0;             // bit k: the line can match a hold of k cards
};

struct Chart {
    std::vector<ChartLine> Lines;  // best first; the last is "discard everything"
};

struct ChartError {
    int Line = 0, Column = 0;  // 1-based
    std::string Message;

    std::string Text() const;  // "line 3, column 7: ..."
};

// Strict: on any fault returns false with the first fault's place and what was expected.
bool ParseChart(std::string_view text, const ChartGame &game, Chart &chart, ChartError &error);
// One line of a chart, for charts made by a program; the same rules.
bool ParseChartLine(std::string_view text, const ChartGame &game, ChartLine &line, ChartError &error);

// The chart as text, one line each.
std::string ChartText(const Chart &chart);

// The facts about one hold of a dealt hand that chart lines test.
struct HoldFacts {
    std::uint8_t Bits = 0;        // the positions held
    std::uint8_t Count = 0;       // cards held
    std::uint8_t HeldSuits = 0;   // suits held, bit s - 1
    std::uint8_t MaxSame = 0;     // most cards of one rank held
    std::uint8_t Pairs = 0;       // ranks held two or more times
    std::uint8_t HighCards = 0;   // different high ranks held
    std::uint8_t Windows = 0;     // straights (A-5 .. T-A) that contain every held rank
    std::uint8_t Made = 0;        // the dealt hand's category, when all five are held
    bool Distinct = true;         // no two held cards of one rank
    bool Suited = false;          // one or more cards held, all of one suit
    std::uint8_t SuitCount = 0;   // different suits held
    std::uint8_t RankCount = 0;   // different ranks held
    std::uint16_t HeldRanks = 0;  // bit r - 1
    std::uint16_t WindowRanks = 0;   // the ranks of those straights
    std::uint16_t DiscardRanks = 0;  // ranks of the discarded cards
    std::uint16_t DiscardOffSuit = 0;  // ranks of discarded cards of a suit not held
    std::array<std::uint16_t, 4> HeldBySuit{};     // ranks of the held cards of each suit
    std::array<std::uint16_t, 4> DiscardBySuit{};  // ranks of the discarded cards of each suit
    bool DiscardsHeldSuit = false;     // a discarded card has a held suit
    bool HasLowestHigh = false;        // holds the hand's lowest high card
    std::uint64_t RankCounts = 0;      // 3 bits a rank, as Pattern::Ranks
    // Deuces wild: the deuces held and dealt (the facts above are then of the natural cards
    // held; Count counts the deuces too), and what the dealt hand makes, as HandKind.
    std::uint8_t Deuces = 0;
    std::uint8_t DealtDeuces = 0;
    std::uint8_t WildMade = 0;
};

// The facts of all 32 holds of a hand, indexed by position bits.
void DescribeHolds(const THand &hand, const ChartGame &game, std::array<HoldFacts, 32> &holds);

bool Matches(const Alternative &alternative, const HoldFacts &hold, const ChartGame &game);
bool Matches(const ChartLine &line, const HoldFacts &hold, const ChartGame &game);

// The first line of the chart that some hold matches (-1 if none), with the holds it matches.
int DecidingLine(const Chart &chart, const std::array<HoldFacts, 32> &holds, const ChartGame &game,
    std::uint32_t &matched);
// Of the holds a line matches, the one it takes: the lowest when the line says so (the held ranks
// in ascending order compared one by one), else the first in ascending bits.
unsigned TakenHold(const ChartLine &line, const std::array<HoldFacts, 32> &holds, std::uint32_t matched);

// The chart's hold for a hand: the first line some hold matches; of several holds on that
// line, the lowest when the line says so, else the first in ascending bits. line gets the
// index of the deciding line, candidates the holds that line matches (optional).
unsigned ChartHold(const Chart &chart, const THand &hand, const ChartGame &game, int *line = nullptr,
    std::uint32_t *candidates = nullptr);

// The first alternative of a line ("A or B or C") that the hold matches; -1 for none.
int MatchedAlternative(const ChartLine &line, const HoldFacts &hold, const ChartGame &game);
// One alternative's words as the line writes them ("B"); the line's whole text when its text
// does not split into its alternatives (a line put together by hand).
std::string AlternativeText(const ChartLine &line, std::size_t alternative);

// A hold described in chart words, for people: "low pair", "4 to a flush", "KQJ unsuited".
std::string HoldName(const HoldFacts &hold, const ChartGame &game);

// A rank group as charts write it: "aces", "9s", "2-4", "5-K", "A-4" (ace low), or "A/5-7".
std::string RankGroupText(std::uint16_t ranks);
// A kicker as "with" takes it: "a 2-4", "an A-4", "a 10".
std::string KickerText(std::uint16_t ranks);

// "KQJ" from rank counts (T for ten), highest first.
std::string RanksText(std::uint64_t rankCounts);

// The chart for 9/6 Jacks or Better that the hint uses: AdviseHold's cases in chart words.
extern const std::string_view BasicChartText;
