// The final hands of every game: what five cards make, with deuces wild or without, and the pay
// line they meet.
#include <algorithm>

#include "games_detail.h"

using namespace games_detail;

namespace {

constexpr int Ace = 12;

// Whether the natural ranks (a set, no rank twice) fit in one five-rank straight, the ace
// playing high or low. With deuces wild, a deuce is never among them.
bool FitsStraight(unsigned rankSet)
{
    const unsigned aceLow = (rankSet & ~(1u << Ace)) << 1 | (rankSet >> Ace & 1u);  // ace as rank -1
    for (int low = 0; low <= 8; ++low)
        if ((rankSet & ~(31u << low)) == 0)
            return true;
    return (aceLow & ~31u) == 0;
}

}  // namespace

HandFacts games_detail::FactsOf(const int (&ranks)[5], bool suited, bool deucesWild)
{
    int count[13] = {};
    int wild = 0;
    for (int r : ranks) {
        if (deucesWild && r == 0)
            ++wild;
        else
            ++count[r];
    }
    HandFacts facts;
    facts.Natural = wild == 0;
    if (wild == 4) {
        facts.Kind = HandKind::FourDeuces;
        return facts;
    }
    // The most cards of one rank (the highest such rank), and the natural rank set.
    int most = 0, mostRank = -1, pairs = 0;
    unsigned rankSet = 0;
    for (int r = 0; r < 13; ++r) {
        if (count[r] >= most && count[r] > 0)
            most = count[r], mostRank = r;
        pairs += count[r] == 2;
        if (count[r])
            rankSet |= 1u << r;
    }
    const bool distinct = most == 1;
    const bool straight = distinct && FitsStraight(rankSet);
    const int same = most + wild;  // cards of one rank with the deuces
    auto kickerOf = [&] {
        for (int r = 0; r < 13; ++r)
            if (count[r] && r != mostRank)
                return r;
        return mostRank;  // not reached: four of a kind has a fifth natural card or a deuce
    };
    if (straight && suited && (rankSet & 0x0ffu) == 0) {  // ten to ace, the deuces filling in
        facts.Kind = HandKind::RoyalFlush;
    } else if (same == 5) {
        facts.Kind = HandKind::FiveOfAKind;
        facts.QuadRank = mostRank;
    } else if (straight && suited) {
        facts.Kind = HandKind::StraightFlush;
    } else if (same == 4) {
        facts.Kind = HandKind::FourOfAKind;
        facts.QuadRank = mostRank;
        facts.Kicker = kickerOf();
    } else if ((most == 3 && pairs == 1) || (wild == 1 && pairs == 2)) {
        facts.Kind = HandKind::FullHouse;
    } else if (suited) {
        facts.Kind = HandKind::Flush;
    } else if (straight) {
        facts.Kind = HandKind::Straight;
    } else if (same == 3) {
        facts.Kind = HandKind::ThreeOfAKind;
    } else if (pairs == 2) {
        facts.Kind = HandKind::TwoPairs;
    } else if (same == 2) {
        facts.Kind = HandKind::Pair;
        facts.PairRank = mostRank;
    }
    return facts;
}

bool games_detail::Meets(const LineCondition &condition, const HandFacts &facts)
{
    if (condition.Kind != facts.Kind)
        return false;
    if ((condition.Wild == WildUse::Natural && !facts.Natural) || (condition.Wild == WildUse::WithWild && facts.Natural))
        return false;
    switch (condition.Kind) {
    case HandKind::FourOfAKind:
        return (condition.QuadRanks >> facts.QuadRank & 1u) && (condition.KickerRanks >> facts.Kicker & 1u);
    case HandKind::Pair: return facts.PairRank >= condition.MinPairRank;
    default: return true;
    }
}

Conditions::Conditions(const Game &game, bool payLanes)
    : DeucesWild(game.DeucesWild), Lines(static_cast<int>(std::min<std::size_t>(game.Lines.size(), MaxPayLines))),
      PayLanes(payLanes)
{
    for (int i = 0; i < Lines; ++i) {
        Line[i] = game.Lines[i].Condition;
        LanePays[i] = payLanes ? game.Lines[i].Pay : 0;
    }
}

int Conditions::ClassOf(const HandFacts &facts) const
{
    for (int i = 0; i < Lines; ++i)
        if (Meets(Line[i], facts))
            return 1 + i;
    return 0;
}

namespace {

HandFacts FactsOfCards(bool deucesWild, const int (&cards)[5])
{
    int ranks[5];
    int suit = -1;
    bool suited = true;
    for (int i = 0; i < 5; ++i) {
        ranks[i] = cards[i] % 13;
        if (deucesWild && ranks[i] == 0)
            continue;
        if (suit >= 0 && cards[i] / 13 != suit)
            suited = false;
        suit = cards[i] / 13;
    }
    return FactsOf(ranks, suited, deucesWild);
}

void CardsOf(const THand &hand, int (&cards)[5])
{
    for (int i = 0; i < 5; ++i)
        cards[i] = hand.Card[i] - 1;
}

}  // namespace

int games_detail::ShapeOf(const int (&cards)[5], bool deucesWild)
{
    using analysis_detail::Choose;
    static constexpr auto Rank = [] {
        std::array<std::uint8_t, 52> table{};
        for (int c = 0; c < 52; ++c)
            table[c] = static_cast<std::uint8_t>(c % 13);
        return table;
    }();
    int r[5];
    unsigned suits = 0;  // a bit for the suit of each card that is not wild
    for (int i = 0; i < 5; ++i) {
        r[i] = Rank[cards[i]];
        if (!deucesWild || r[i] != 0)
            suits |= 1u << (cards[i] / 13);
    }
    // Sorted by a network of nine exchanges, no branches.
    auto order = [&r](int i, int j) {
        const int low = std::min(r[i], r[j]), high = std::max(r[i], r[j]);
        r[i] = low, r[j] = high;
    };
    order(0, 1), order(3, 4), order(2, 4), order(2, 3), order(1, 4), order(0, 3), order(0, 2), order(1, 3), order(1, 2);
    // The multiset r0 <= .. <= r4 is the set r0 < r1 + 1 < .. < r4 + 4 of 0..16, numbered by the
    // combinatorial number system.
    const int multiset = Choose[r[0]][1] + Choose[r[1] + 1][2] + Choose[r[2] + 2][3] + Choose[r[3] + 3][4]
        + Choose[r[4] + 4][5];
    return 2 * multiset + ((suits & (suits - 1)) == 0);
}

int games_detail::ClassOfCards(const Conditions &conditions, const int (&cards)[5])
{
    return conditions.ClassOf(FactsOfCards(conditions.DeucesWild, cards));
}

HandKind KindOf(const Game &game, const THand &hand)
{
    int cards[5];
    CardsOf(hand, cards);
    return FactsOfCards(game.DeucesWild, cards).Kind;
}

int LineOf(const Game &game, const THand &hand)
{
    int cards[5];
    CardsOf(hand, cards);
    return ClassOfCards(Conditions(game), cards);
}

std::int64_t Game::Coins(int line, int bet) const
{
    const PayLine &pays = Lines[line];
    if (bet < 5)
        return std::int64_t{pays.Pay} * bet;
    if (ProgressiveRoyal > 0 && pays.Id == "royal_flush")
        return ProgressiveRoyal;
    return std::int64_t{pays.PayFive} * 5;
}

int Game::LineIndex(std::string_view id) const
{
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].Id == id)
            return static_cast<int>(i);
    return -1;
}
