// A slow, independent reading of the games' rules: what five cards make (the deuces tried as
// every rank in turn), which pay line they meet, and all 32 holds of a hand counted over every
// final hand. The fast engine must agree with it on every hand.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "games.h"

namespace game_reference {

// Ranks 0 two .. 12 ace, suits 0..3; cards 0..51 as 13 * suit + rank.
struct Made {
    HandKind Kind = HandKind::Nothing;
    int Quad = -1, Kicker = -1, Pair = -1;
};

// Five cards without wild cards, ranks and suits given (ranks may repeat five times, as the
// deuces' stand-ins can make them).
inline Made Plain(const int (&rank)[5], const int (&suit)[5])
{
    int count[13] = {};
    for (int r : rank)
        ++count[r];
    const bool flush = std::count(suit, suit + 5, suit[0]) == 5;
    int sorted[5];
    std::copy(rank, rank + 5, sorted);
    std::sort(sorted, sorted + 5);
    const bool distinct = std::adjacent_find(sorted, sorted + 5) == sorted + 5;
    const bool wheel = sorted[0] == 0 && sorted[1] == 1 && sorted[2] == 2 && sorted[3] == 3 && sorted[4] == 12;
    const bool straight = distinct && (sorted[4] - sorted[0] == 4 || wheel);
    Made made;
    int pairs = 0, three = -1, four = -1, five = -1, pair = -1;
    for (int r = 0; r < 13; ++r) {
        if (count[r] == 2)
            ++pairs, pair = r;
        if (count[r] == 3)
            three = r;
        if (count[r] == 4)
            four = r;
        if (count[r] == 5)
            five = r;
    }
    if (flush && straight && sorted[0] == 8)
        made.Kind = HandKind::RoyalFlush;
    else if (five >= 0)
        made.Kind = HandKind::FiveOfAKind, made.Quad = five;
    else if (flush && straight)
        made.Kind = HandKind::StraightFlush;
    else if (four >= 0) {
        made.Kind = HandKind::FourOfAKind, made.Quad = four;
        for (int r : rank)
            if (r != four)
                made.Kicker = r;
    } else if (three >= 0 && pairs == 1)
        made.Kind = HandKind::FullHouse;
    else if (flush)
        made.Kind = HandKind::Flush;
    else if (straight)
        made.Kind = HandKind::Straight;
    else if (three >= 0)
        made.Kind = HandKind::ThreeOfAKind;
    else if (pairs == 2)
        made.Kind = HandKind::TwoPairs;
    else if (pairs == 1)
        made.Kind = HandKind::Pair, made.Pair = pair;
    return made;
}

// With deuces wild: four deuces, else the best hand over every rank for every deuce (a deuce
// taking the suit of the other cards, which can only help), the higher four of a kind or pair first.
inline Made Best(const int (&cards)[5], bool deucesWild, bool &natural)
{
    int rank[5], suit[5], wild[5], wilds = 0;
    for (int i = 0; i < 5; ++i) {
        rank[i] = cards[i] % 13, suit[i] = cards[i] / 13;
        if (deucesWild && rank[i] == 0)
            wild[wilds++] = i;
    }
    natural = wilds == 0;
    if (wilds == 4)
        return {HandKind::FourDeuces};
    int naturalSuit = 0;
    for (int i = 0; i < 5; ++i)
        if (!(deucesWild && rank[i] == 0))
            naturalSuit = suit[i];
    for (int w = 0; w < wilds; ++w)
        suit[wild[w]] = naturalSuit;
    Made best;
    int choice[4] = {};
    for (;;) {
        for (int w = 0; w < wilds; ++w)
            rank[wild[w]] = choice[w];
        const Made made = Plain(rank, suit);
        if (made.Kind < best.Kind || (made.Kind == best.Kind && (made.Quad > best.Quad || made.Pair > best.Pair)))
            best = made;
        int w = 0;
        while (w < wilds && ++choice[w] == 13)
            choice[w++] = 0;
        if (w == wilds)
            break;
    }
    return best;
}

// 0 for no line, 1 + i for the first line i whose condition the hand meets.
inline int Line(const Game &game, const int (&cards)[5])
{
    bool natural = true;
    const Made made = Best(cards, game.DeucesWild, natural);
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const LineCondition &c = game.Lines[i].Condition;
        bool meets = c.Kind == made.Kind;
        if (c.Wild == WildUse::Natural)
            meets = meets && natural;
        if (c.Wild == WildUse::WithWild)
            meets = meets && !natural;
        if (made.Kind == HandKind::FourOfAKind)
            meets = meets && (c.QuadRanks & 1 << made.Quad) && (c.KickerRanks & 1 << made.Kicker);
        if (made.Kind == HandKind::Pair)
            meets = meets && made.Pair >= c.MinPairRank;
        if (meets)
            return 1 + static_cast<int>(i);
    }
    return 0;
}

// The lines of all 2,598,960 five-card hands in the order of the loops below. A hand's line
// follows from its sorted ranks and from whether its cards share a suit, so each such shape is
// worked out once.
inline std::vector<std::uint8_t> AllLines(const Game &game)
{
    std::vector<std::int8_t> byShape(2 * 371293, -1);
    std::vector<std::uint8_t> out;
    out.reserve(2598960);
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 49; ++b)
            for (int c = b + 1; c < 50; ++c)
                for (int d = c + 1; d < 51; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const int cards[5] = {a, b, c, d, e};
                        int ranks[5];
                        for (int i = 0; i < 5; ++i)
                            ranks[i] = cards[i] % 13;
                        std::sort(ranks, ranks + 5);
                        int key = 0;
                        for (int r : ranks)
                            key = key * 13 + r;
                        bool suited = true;  // the cards other than wild deuces share a suit
                        int suit = -1;
                        for (int card : cards) {
                            if (game.DeucesWild && card % 13 == 0)
                                continue;
                            suited = suited && (suit < 0 || card / 13 == suit);
                            suit = card / 13;
                        }
                        std::int8_t &line = byShape[2 * key + suited];
                        if (line < 0)
                            line = static_cast<std::int8_t>(Line(game, cards));
                        out.push_back(static_cast<std::uint8_t>(line));
                    }
    return out;
}

struct Hold {
    std::int64_t Draws = 0, TotalPay = 0;
    std::array<std::int64_t, MaxPayLines + 1> Counts{};
};

// Every final hand is reached by exactly one hold: the dealt cards it contains. Coins from the
// game's data: pay times bet, the 5-coin pay times five.
inline std::array<Hold, 32> Holds(const Game &game, const std::vector<std::uint8_t> &lines, const THand &dealt, int bet)
{
    unsigned positionOf[52] = {};
    for (int p = 1; p <= 5; ++p)
        positionOf[dealt[p] - 1] = 1u << (p - 1);
    std::array<Hold, 32> holds{};
    const std::uint8_t *line = lines.data();
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 49; ++b)
            for (int c = b + 1; c < 50; ++c)
                for (int d = c + 1; d < 51; ++d) {
                    const unsigned four = positionOf[a] | positionOf[b] | positionOf[c] | positionOf[d];
                    for (int e = d + 1; e < 52; ++e)
                        ++holds[four | positionOf[e]].Counts[*line++];
                }
    for (Hold &hold : holds)
        for (int k = 0; k <= MaxPayLines; ++k) {
            hold.Draws += hold.Counts[k];
            if (k > 0 && k <= static_cast<int>(game.Lines.size())) {
                const PayLine &pays = game.Lines[k - 1];
                const std::int64_t coins = bet < 5 ? std::int64_t{pays.Pay} * bet : std::int64_t{pays.PayFive} * 5;
                hold.TotalPay += hold.Counts[k] * coins;
            }
        }
    return holds;
}

}  // namespace game_reference
