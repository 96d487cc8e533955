// What the game units share: the facts of a final hand that the pay lines' conditions read, and
// the tables of one set of line conditions. Not part of the public interface.
#pragma once

#include <memory>

#include "analysis_tally.h"
#include "games.h"

namespace games_detail {

struct HandFacts {
    HandKind Kind = HandKind::Nothing;
    bool Natural = true;  // no deuce among the cards (always, without wild cards)
    int QuadRank = -1;    // four of a kind: the rank of the four, and of the fifth card
    int Kicker = -1;
    int PairRank = -1;    // pair: its rank
};

// Five ranks (0 two .. 12 ace, any order) and whether the cards that are not wild share one
// suit. With deuces wild, the deuces (rank 0) are wild.
HandFacts FactsOf(const int (&ranks)[5], bool suited, bool deucesWild);

bool Meets(const LineCondition &condition, const HandFacts &facts);

// The line conditions of a game and its deck: what its tables depend on.
struct Conditions {
    bool DeucesWild = false;
    int Lines = 0;
    std::array<LineCondition, MaxPayLines> Line{};

    // A game's own tables, not shared: its pays at one coin by line, and in the narrow tables'
    // last two lanes the pay of the hands counted, PayLow + 256 * PayHigh, so that a hand's
    // analysis reads its pays where it would multiply. For a game of nine lines at most whose
    // pays fit the lanes (see GameAnalyser).
    bool PayLanes = false;
    std::array<std::int32_t, MaxPayLines> LanePays{};

    explicit Conditions(const Game &game, bool payLanes = false);
    bool operator==(const Conditions &) const = default;
    // 0 for no line, 1 + i for line i.
    int ClassOf(const HandFacts &facts) const;
};

// The shape of five cards: their sorted ranks as one of the C(17, 5) = 6,188 multisets of five
// of the thirteen ranks, times two, plus one when the cards that are not wild share a suit.
// The line of a hand follows from its shape alone.
constexpr int Shapes = 2 * 6188;
int ShapeOf(const int (&cards)[5], bool deucesWild);

// Lane 0 counts hands on no line, lane 1 + i those on line i: twelve lanes (three vectors of
// four) for games of up to eleven lines, sixteen for more.
constexpr int NarrowLanes = 12, WideLanes = MaxPayLines + 1;
constexpr int PayLow = 10, PayHigh = 11;
struct GameTables {
    std::unique_ptr<analysis_detail::TallyTables<NarrowLanes>> Narrow;
    std::unique_ptr<analysis_detail::TallyTables<WideLanes>> Wide;
    // The line (0 none, 1 + i) of every shape that five cards can have.
    std::array<std::uint8_t, Shapes> LineOfShape{};

    std::size_t Bytes() const { return sizeof(*this) + (Narrow ? Narrow->Bytes() : Wide->Bytes()); }
};

// The final hands of a way of playing over every deal: the deals ending on each lane, scaled to
// CommonDraws. With the basic strategy also, by AdviceCategory, the deals on which each case
// decides and what it gives away there against a best hold (scaled values, weighted by deals).
struct WholeCounts {
    std::array<std::int64_t, WideLanes> Finals{};
    std::array<std::int64_t, 21> CaseDeals{}, CaseLoss{};
};

// The shared tables of a set of conditions, built on first use; thread-safe.
const GameTables &TablesFor(const Conditions &conditions);
GameTables BuildGameTables(const Conditions &conditions);

// The line (0 none, 1 + i) of five cards 0..51, worked out from the rules of the hands.
int ClassOfCards(const Conditions &conditions, const int (&cards)[5]);
// The same from the shape, as the tables list it.
inline int LineOfCards(const GameTables &tables, const int (&cards)[5], bool deucesWild)
{
    return tables.LineOfShape[ShapeOf(cards, deucesWild)];
}

}  // namespace games_detail
