// The chart language, matching: the facts of the holds of a dealt hand, whether a line or an
// alternative matches a hold, and the line of a chart that decides a hand and the hold it takes.
#include "chart.h"

#include <algorithm>
#include <bit>

#include "chart_detail.h"
#include "games.h"

namespace {

// The ten straights, A-5 .. T-A, as rank sets.
constexpr auto WindowMasks = [] {
    // For w from 1 on, mask w is five consecutive rank bits starting at bit w - 1, where rank r is
    // bit r - 1. So w = 1 covers bits 0 to 4.
    std::array<std::uint16_t, 10> masks{};
    masks[0] = 0x100f;  // A 2 3 4 5
    for (int w = 1; w < 10; ++w)
        masks[w] = static_cast<std::uint16_t>(0x1f << (w - 1));
    return masks;
}();

struct WindowFacts {
    std::uint8_t Count = 0;
    std::uint16_t Ranks = 0;
};

// For every set of ranks: how many straights contain it, and their ranks together. With deuces
// wild only the straights without a 2 count (3-7 to T-A): their 2 could only be a deuce, and a
// deuce makes any straight.
const std::array<WindowFacts, 8192> &Windows(bool deucesWild = false)
{
    // A straight counts for a rank set when the set lies wholly inside it. For the set of bits 2,
    // 3 and 4, the masks for w = 1, 2 and 3 all contain it, giving Count 3 and Ranks bits 0 to 6.
    // With wild deuces the w = 1 mask has bit 0, so it is left out and Count is 2.
    static const auto make = [](bool wild) {
        std::array<WindowFacts, 8192> t{};
        // Entry 0 stays zero. DescribeHolds looks a set up only when the hold has some natural
        // rank.
        for (unsigned ranks = 1; ranks < 8192; ++ranks)
            for (std::uint16_t window : WindowMasks)
                if ((ranks & ~window) == 0 && !(wild && (window & 1u))) {
                    ++t[ranks].Count;
                    t[ranks].Ranks |= window;
                }
        return t;
    };
    // Both tables are function-local statics, so each is built once, on first use.
    static const auto table = make(false), wildTable = make(true);
    return deucesWild ? wildTable : table;
}

// What five cards make with the deuces wild, as HandKind.
std::uint8_t WildKind(const THand &hand)
{
    // A Game with only DeucesWild set and every other field at its default, used just to classify
    // the five dealt cards with deuces wild.
    static const Game wildDeck = [] {
        Game game;
        game.DeucesWild = true;
        return game;
    }();
    return static_cast<std::uint8_t>(KindOf(wildDeck, hand));
}

}  // namespace

// Fills the facts of all 32 holds, where bit i of a hold's index means card position i is held.
// Each hold is built from the hold with its lowest bit removed, which has a smaller index and is
// already filled. A second pass then adds the facts that depend on the discarded cards or the
// whole hand.
void DescribeHolds(const THand &hand, const ChartGame &game, std::array<HoldFacts, 32> &holds)
{
    int rank[5], suit[5];
    std::uint8_t positionsOfSuits[16] = {};  // positions whose suit is in the suit set
    for (int i = 0; i < 5; ++i) {
        // Cards run from 1 to 52, giving rank 1 to 13 and suit 0 to 3. Card 14, for example, is
        // rank 1 of suit 1.
        rank[i] = (hand.Card[i] - 1) % 13 + 1;
        suit[i] = (hand.Card[i] - 1) / 13;
        // For each of the 16 sets of suits, this records the positions whose card has a suit in
        // the set.
        for (unsigned set = 0; set < 16; ++set)
            if (set >> suit[i] & 1u)
                positionsOfSuits[set] |= static_cast<std::uint8_t>(1u << i);
    }
    // Rank bits from LowestHighRank - 1 up to bit 12. For example, LowestHighRank 10 gives bits 9
    // to 12, which is 0x1e00.
    const std::uint16_t highMask = static_cast<std::uint16_t>(0x1fff & ~((1u << (game.LowestHighRank - 1)) - 1));
    // The smallest high rank dealt, or 0 when no high card is dealt.
    int lowestHigh = 0;
    for (int i = 0; i < 5; ++i)
        if (rank[i] >= game.LowestHighRank && (lowestHigh == 0 || rank[i] < lowestHigh))
            lowestHigh = rank[i];

    // Deuces wild: the deuces count as cards held, but have no rank or suit of their own.
    unsigned wildPositions = 0;
    if (game.DeucesWild)
        for (int i = 0; i < 5; ++i)
            if (rank[i] == 1)
                wildPositions |= 1u << i;

    holds[0] = {};
    for (unsigned bits = 1; bits < 32; ++bits) {
        const int i = std::countr_zero(bits);
        const HoldFacts &rest = holds[bits & (bits - 1)];
        HoldFacts &h = holds[bits];
        // A wild deuce adds to Count and Deuces but leaves every rank and suit fact as it was in
        // the smaller hold.
        if (wildPositions >> i & 1u) {
            h = rest;
            h.Bits = static_cast<std::uint8_t>(bits);
            ++h.Count;
            ++h.Deuces;
            continue;
        }
        // The hold is reset and the carried sums are rebuilt. MaxSame, Pairs, Windows and the
        // discard facts are left at zero for the second pass.
        h = {};
        h.Bits = static_cast<std::uint8_t>(bits);
        h.Deuces = rest.Deuces;
        h.Count = static_cast<std::uint8_t>(rest.Count + 1);
        h.HeldSuits = static_cast<std::uint8_t>(rest.HeldSuits | 1u << suit[i]);
        h.HeldBySuit = rest.HeldBySuit;
        h.HeldBySuit[static_cast<std::size_t>(suit[i])] |= static_cast<std::uint16_t>(1u << (rank[i] - 1));
        h.HeldRanks = static_cast<std::uint16_t>(rest.HeldRanks | 1u << (rank[i] - 1));
        // SuitCount and RankCount rise only when the card brings a suit or rank not held yet.
        h.SuitCount = static_cast<std::uint8_t>(rest.SuitCount + (h.HeldSuits != rest.HeldSuits));
        h.RankCount = static_cast<std::uint8_t>(rest.RankCount + (h.HeldRanks != rest.HeldRanks));
        // One more in the rank's 3-bit field. A deck has at most four of a rank, so a field never
        // passes 4 and never spills into the next.
        h.RankCounts = rest.RankCounts + (std::uint64_t{1} << (3 * (rank[i] - 1)));
        // Only a newly held high rank counts. A pair of kings has HighCards 1, which is what
        // HighPair tests for.
        h.HighCards = static_cast<std::uint8_t>(
            rest.HighCards + (h.HeldRanks != rest.HeldRanks && (highMask >> (rank[i] - 1) & 1u)));
    }
    const auto &windows = Windows(game.DeucesWild);
    const HandCategory made = EvaluateHand(hand).Category;
    const std::uint8_t dealtDeuces = holds[31].Deuces;
    const std::uint8_t wildMade = game.DeucesWild ? WildKind(hand) : 0;
    // This second pass includes hold 0, whose discarded set is the whole hand.
    for (unsigned bits = 0; bits < 32; ++bits) {
        HoldFacts &h = holds[bits];
        // The discarded cards are the complementary hold, so their facts are read from that hold's
        // entry.
        const unsigned discarded = 31u & ~bits;
        h.DealtDeuces = dealtDeuces;
        h.WildMade = bits == 31 ? wildMade : 0;
        h.DiscardRanks = holds[discarded].HeldRanks;
        // Deuces have no rank in the wild game's facts, so a discarded deuce is shown as rank bit
        // 0.
        if (wildPositions & discarded)
            h.DiscardRanks |= 1u;  // a deuce discarded
        // DiscardOffSuit is the set of ranks among discarded cards whose suit is not any held
        // suit.
        const unsigned heldSuitPositions = positionsOfSuits[h.HeldSuits];
        h.DiscardsHeldSuit = (discarded & heldSuitPositions) != 0;
        h.DiscardOffSuit = holds[discarded & ~heldSuitPositions].HeldRanks;
        h.DiscardBySuit = holds[discarded].HeldBySuit;
        h.HasLowestHigh = lowestHigh && (h.HeldRanks >> (lowestHigh - 1) & 1u);
        // No natural rank repeats. Deuces are added on both sides, so they never break this.
        h.Distinct = h.RankCount + h.Deuces == h.Count;
        h.Suited = h.SuitCount == 1;
        if (h.Distinct) {
            // MaxSame is 1 when any natural is held, and 0 for a hold of deuces only or nothing.
            // Windows is looked up only when some rank is held, so table entry 0 is never used.
            h.MaxSame = h.RankCount ? 1 : 0;
            if (h.RankCount) {
                h.Windows = windows[h.HeldRanks].Count;
                h.WindowRanks = windows[h.HeldRanks].Ranks;
            }
        } else {
            // MaxSame is the largest count of one rank, and Pairs is the number of ranks held
            // twice or more. KKK55 gives MaxSame 3 and Pairs 2, so TwoPairs also tests MaxSame ==
            // 2.
            for (unsigned ranks = h.HeldRanks; ranks; ranks &= ranks - 1) {
                const int r = std::countr_zero(ranks);
                const int n = static_cast<int>(h.RankCounts >> (3 * r) & 7u);
                h.MaxSame = static_cast<std::uint8_t>(std::max<int>(h.MaxSame, n));
                h.Pairs = static_cast<std::uint8_t>(h.Pairs + (n >= 2));
            }
        }
        // Made and WildMade describe the full five cards, so they are set only for hold 31.
        h.Made = bits == 31 ? static_cast<std::uint8_t>(made) : 0;
    }
}

namespace {

bool SuitsMatch(Suitedness suits, const HoldFacts &h)
{
    const bool suited = h.Suited;
    // Suited requires exactly one suit. Unsuited requires two or more cards not of one suit, so a
    // single card matches only Any.
    return suits == Suitedness::Any || (suits == Suitedness::Suited ? suited : h.Count >= 2 && !suited);
}

// The held cards (the natural ones, with deuces wild) fit a straight as the draw asks: outside
// or inside, its gaps, its high cards.
bool StraightDrawMatches(const Pattern &p, const HoldFacts &h)
{
    if (!h.Distinct || h.Windows == 0)
        return false;
    // gaps is 6 minus the naturals held minus the straights they fit. For 5-6-7-8 in a game
    // without wild deuces, 2 windows give 0 gaps. For 5-6-7-9, 1 window gives 1 gap.
    const int gaps = std::max(0, 6 - (h.Count - h.Deuces) - h.Windows);
    // Outside needs two or more fitting straights and Inside exactly one. A draw that names
    // neither spread is not limited by the window count.
    if (p.Ends == Spread::Outside && h.Windows < 2)
        return false;
    if (p.Ends == Spread::Inside && h.Windows != 1)
        return false;
    return p.Gaps.Contains(gaps) && p.HighCards.Contains(h.HighCards);
}

bool WildPatternMatches(const Pattern &p, const HoldFacts &h);

bool PatternMatches(const Pattern &p, const HoldFacts &h, const ChartGame &game)
{
    // A wild game is read wholly by WildPatternMatches.
    if (game.DeucesWild)
        return WildPatternMatches(p, h);
    const bool distinct = h.Distinct;
    const bool suited = h.Suited;
    auto straightOk = [&] { return StraightDrawMatches(p, h); };
    switch (p.Kind) {
    case PatternKind::Discard: return h.Count == 0;
    case PatternKind::RoyalFlush: return h.Count == 5 && h.Made == RoyalFlush;
    case PatternKind::StraightFlush: return h.Count == 5 && h.Made == StraightFlush;
    case PatternKind::FourOfAKind: return h.Count == 4 && h.MaxSame == 4;
    case PatternKind::FullHouse: return h.Count == 5 && h.Made == FullHouse;
    case PatternKind::Flush: return h.Count == 5 && h.Made == Flush;
    case PatternKind::Straight: return h.Count == 5 && h.Made == Straight;
    case PatternKind::ThreeOfAKind: return h.Count == 3 && h.MaxSame == 3;
    case PatternKind::TwoPairs: return h.Count == 4 && h.Pairs == 2 && h.MaxSame == 2;
    case PatternKind::HighPair: return h.Count == 2 && h.MaxSame == 2 && h.HighCards == 1;
    case PatternKind::LowPair: return h.Count == 2 && h.MaxSame == 2 && h.HighCards == 0;
    case PatternKind::ToRoyalFlush: return h.Count == p.Cards && suited && distinct && (h.HeldRanks & ~TenUp) == 0;
    case PatternKind::ToStraightFlush:
        // At least one rank must lie outside TenUp, so a hold that fits a royal draw never matches
        // this straight flush draw as well.
        return h.Count == p.Cards && suited && (h.HeldRanks & ~TenUp) != 0 && straightOk();
    case PatternKind::ToFlush: return h.Count == p.Cards && suited && p.HighCards.Contains(h.HighCards);
    case PatternKind::ToStraight: return h.Count == p.Cards && straightOk();
    case PatternKind::HighCards:
        return h.Count == p.Cards && distinct && h.HighCards == h.Count && SuitsMatch(p.Suits, h);
    case PatternKind::Named:
        // RankCounts must equal one listed value exactly, so a hold with extra or missing cards
        // does not match.
        return std::find(p.Ranks.begin(), p.Ranks.end(), h.RankCounts) != p.Ranks.end() && SuitsMatch(p.Suits, h);
    case PatternKind::QuadsOf: {
        if (h.Count != p.Cards || h.MaxSame != 4)
            return false;
        const std::uint16_t quad = RanksHeld(h, 4);
        // KickerRanks 0 accepts any kicker. Otherwise some held rank other than the quad rank must
        // be in KickerRanks.
        return (quad & p.GroupRanks) && (p.KickerRanks == 0 || (h.HeldRanks & ~quad & p.KickerRanks));
    }
    case PatternKind::TripsOf: return h.Count == 3 && h.MaxSame == 3 && (h.HeldRanks & p.GroupRanks);
    case PatternKind::PairOf: return h.Count == 2 && h.MaxSame == 2 && (h.HeldRanks & p.GroupRanks);
    default: return false;  // the wild game's own
    }
}

// Deuces wild: every pattern holds every deuce dealt and reads the hold with them counted in;
// Deuces counts them.
bool WildPatternMatches(const Pattern &p, const HoldFacts &h)
{
    // Discard is tested before the deuce rule, so holding nothing matches even when deuces were
    // dealt.
    if (p.Kind == PatternKind::Discard)
        return h.Count == 0;
    // Every hold must keep all deuces dealt. A hold that throws a deuce away matches nothing but
    // Discard, and the deuce count must also lie in the pattern's range.
    if (h.Deuces != h.DealtDeuces || !p.Deuces.Contains(h.Deuces))
        return false;
    const int naturals = h.Count - h.Deuces;
    const auto made = static_cast<HandKind>(h.WildMade);
    // The naturals are all of one rank and the deuces fill the rest. For example, 7, 7 and a deuce
    // have Count 3 and match ThreeOfAKind.
    const bool oneRank = naturals > 0 && h.RankCount == 1;
    // Draws count the deuces in Count, against Cards, and must hold at least one natural card.
    const bool draw = h.Count == p.Cards && naturals > 0;
    switch (p.Kind) {
    case PatternKind::Deuces: return naturals == 0 && h.Count == p.Cards;
    case PatternKind::FourDeuces: return h.Count == 4 && h.Deuces == 4;
    case PatternKind::RoyalFlush: return h.Count == 5 && made == HandKind::RoyalFlush && h.Deuces == 0;
    case PatternKind::WildRoyalFlush: return h.Count == 5 && made == HandKind::RoyalFlush && h.Deuces > 0;
    case PatternKind::FiveOfAKind: return h.Count == 5 && made == HandKind::FiveOfAKind;
    case PatternKind::StraightFlush: return h.Count == 5 && made == HandKind::StraightFlush;
    case PatternKind::FullHouse: return h.Count == 5 && made == HandKind::FullHouse;
    case PatternKind::Flush: return h.Count == 5 && made == HandKind::Flush;
    case PatternKind::Straight: return h.Count == 5 && made == HandKind::Straight;
    case PatternKind::FourOfAKind: return h.Count == 4 && oneRank;
    case PatternKind::ThreeOfAKind: return h.Count == 3 && oneRank;
    // A pair is two naturals of one rank. A natural card with a deuce is not a Pair.
    case PatternKind::Pair: return h.Count == 2 && h.Deuces == 0 && oneRank;
    case PatternKind::TwoPairs: return h.Count == 4 && h.Deuces == 0 && h.Pairs == 2 && h.MaxSame == 2;
    case PatternKind::ToRoyalFlush: return draw && h.Suited && h.Distinct && (h.HeldRanks & ~TenUp) == 0;
    case PatternKind::ToStraightFlush:
        return draw && h.Suited && (h.HeldRanks & ~TenUp) != 0 && StraightDrawMatches(p, h);
    case PatternKind::ToFlush: return draw && h.Suited;
    case PatternKind::ToStraight: return draw && StraightDrawMatches(p, h);
    case PatternKind::Named:
        return std::find(p.Ranks.begin(), p.Ranks.end(), h.RankCounts) != p.Ranks.end() && SuitsMatch(p.Suits, h);
    default: return false;
    }
}

// The suit of the held card of a rank (-1 if none is held).
int SuitHolding(const HoldFacts &h, int rank)
{
    // Suits are searched from 0 up, so when several held cards share the rank, the lowest suit
    // number is returned.
    for (std::size_t s = 0; s < 4; ++s)
        if (h.HeldBySuit[s] >> (rank - 1) & 1u)
            return static_cast<int>(s);
    return -1;
}

// A flush penalty or an unsuited card by the suit of the held card of rank q.On.
bool PenaltyOnCard(const Qualifier &q, const HoldFacts &h)
{
    // A rank not held gives false, whatever the qualifier's kind.
    const int suit = SuitHolding(h, q.On);
    if (suit < 0)
        return false;
    // A flush penalty is any discarded card in that suit. Otherwise the test is whether a
    // discarded card of q.Rank is in another suit.
    if (q.Kind == QualifierKind::FlushPenalty)
        return h.DiscardBySuit[static_cast<std::size_t>(suit)] != 0;
    for (std::size_t s = 0; s < 4; ++s)
        if (static_cast<int>(s) != suit && (h.DiscardBySuit[s] >> (q.Rank - 1) & 1u))
            return true;
    return false;
}

bool QualifierHolds(const Qualifier &q, const HoldFacts &h)
{
    // With true requires the penalty to be present, and With false requires it to be absent.
    if (q.On != 0)
        return PenaltyOnCard(q, h) == q.With;
    bool present = false;
    switch (q.Kind) {
    case QualifierKind::FlushPenalty: present = h.DiscardsHeldSuit; break;
    case QualifierKind::StraightPenalty:
        // Some discarded rank lies in one of the straights the held ranks fit and is not itself
        // held.
        present = h.Windows > 0 && (h.DiscardRanks & h.WindowRanks & ~h.HeldRanks) != 0;
        break;
    case QualifierKind::RankPenalty: present = h.DiscardRanks >> (q.Rank - 1) & 1u; break;
    case QualifierKind::UnsuitedRank: present = h.DiscardOffSuit >> (q.Rank - 1) & 1u; break;
    case QualifierKind::LowestHighCard: present = h.HasLowestHigh; break;
    // Lowest sets no condition on the hold, whatever With is.
    case QualifierKind::Lowest: return true;
    }
    return present == q.With;
}

}  // namespace

bool Matches(const Alternative &alternative, const HoldFacts &hold, const ChartGame &game)
{
    // The pattern is tested first, then every qualifier must hold. An alternative with no
    // conditions is its pattern alone.
    if (!PatternMatches(alternative.What, hold, game))
        return false;
    for (const Qualifier &q : alternative.Conditions)
        if (!QualifierHolds(q, hold))
            return false;
    return true;
}

bool Matches(const ChartLine &line, const HoldFacts &hold, const ChartGame &game)
{
    // A line matches when any of its alternatives does.
    for (const Alternative &alternative : line.Alternatives)
        if (Matches(alternative, hold, game))
            return true;
    return false;
}

namespace {

// Holds by the number of cards held, as position bits.
constexpr auto HoldsOfSize = [] {
    // Rows by card count, with each row's holds in ascending bit order. Only the first
    // HoldsOfSizeCount entries of a row are filled, which are 1, 5, 10, 10, 5 and 1.
    std::array<std::array<std::uint8_t, 10>, 6> table{};
    std::array<int, 6> filled{};
    for (unsigned bits = 0; bits < 32; ++bits) {
        const int size = std::popcount(bits);
        table[size][filled[size]++] = static_cast<std::uint8_t>(bits);
    }
    return table;
}();
constexpr int HoldsOfSizeCount[6] = {1, 5, 10, 10, 5, 1};

int PatternSize(const Pattern &p, int alternative)
{
    // The number of cards a hold needs to match. For Named it is the sum of the alternative-th
    // RankCounts' 3-bit fields, and for the draw and rank kinds it is p.Cards.
    switch (p.Kind) {
    case PatternKind::Discard: return 0;
    case PatternKind::RoyalFlush:
    case PatternKind::StraightFlush:
    case PatternKind::FullHouse:
    case PatternKind::Flush:
    case PatternKind::Straight: return 5;
    case PatternKind::FourOfAKind:
    case PatternKind::TwoPairs: return 4;
    case PatternKind::ThreeOfAKind: return 3;
    case PatternKind::HighPair:
    case PatternKind::LowPair: return 2;
    case PatternKind::Named: {
        int cards = 0;
        for (int r = 0; r < 13; ++r)
            cards += static_cast<int>(p.Ranks[alternative] >> (3 * r) & 7u);
        return cards;
    }
    default: return p.Cards;
    }
}

}  // namespace

std::uint8_t HoldSizesOf(const ChartLine &line)
{
    unsigned sizes = 0;
    for (const Alternative &alternative : line.Alternatives) {
        const Pattern &p = alternative.What;
        // A Named pattern can list several rank counts, each with its own size.
        const int count = p.Kind == PatternKind::Named ? static_cast<int>(p.Ranks.size()) : 1;
        for (int i = 0; i < count; ++i)
            sizes |= 1u << PatternSize(p, i);
    }
    return static_cast<std::uint8_t>(sizes);
}

// Deuces wild: named ranks are the natural cards, held with every deuce dealt.
std::uint8_t WildHoldSizesOf(const ChartLine &line)
{
    unsigned sizes = 0;
    for (const Alternative &alternative : line.Alternatives) {
        const Pattern &p = alternative.What;
        if (p.Kind != PatternKind::Named) {
            sizes |= 1u << PatternSize(p, 0);
            continue;
        }
        for (std::size_t i = 0; i < p.Ranks.size(); ++i) {
            const int naturals = PatternSize(p, static_cast<int>(i));
            // With deuces wild, each named natural rank set is held with its deuces. Without a
            // given range, 0 to 4 deuces are allowed, capped at five cards, so two naturals give
            // sizes 2 to 5.
            const int fewest = naturals + (p.Deuces.Given() ? p.Deuces.Low : 0);
            const int most = std::min(5, naturals + (p.Deuces.Given() ? p.Deuces.High : 4));
            for (int size = fewest; size <= most; ++size)
                sizes |= 1u << size;
        }
    }
    return static_cast<std::uint8_t>(sizes);
}

int DecidingLine(const Chart &chart, const std::array<HoldFacts, 32> &holds, const ChartGame &game,
    std::uint32_t &matched)
{
    // Lines are tried in chart order, and within a line only the hold sizes in HoldSizes. The
    // first line with any matching hold decides, and matched gets one bit per matching hold index.
    for (std::size_t i = 0; i < chart.Lines.size(); ++i) {
        const ChartLine &line = chart.Lines[i];
        matched = 0;
        for (unsigned sizes = line.HoldSizes; sizes; sizes &= sizes - 1) {
            const int size = std::countr_zero(sizes);
            for (int k = 0; k < HoldsOfSizeCount[size]; ++k) {
                const unsigned bits = HoldsOfSize[size][k];
                if (Matches(line, holds[bits], game))
                    matched |= 1u << bits;
            }
        }
        if (matched)
            return static_cast<int>(i);
    }
    // When no line matches, this returns -1 with matched 0.
    matched = 0;
    return -1;
}

std::uint32_t LowKey(const HoldFacts &hold)
{
    // The held ranks ascending, 4 bits each, left-aligned in five slots so holds of different
    // sizes compare lowest rank first. Ranks 3 and 5 give 0x35000, below 0x36000 and above rank 3
    // alone at 0x30000. Deuces held wild add nothing.
    std::uint32_t key = 0;
    int held = 0;
    for (int r = 0; r < 13; ++r)
        for (int n = static_cast<int>(hold.RankCounts >> (3 * r) & 7u); n > 0; --n, ++held)
            key = key << 4 | static_cast<std::uint32_t>(r + 1);
    return key << 4 * (5 - held);
}

unsigned TakenHold(const ChartLine &line, const std::array<HoldFacts, 32> &holds, std::uint32_t matched)
{
    // matched must be nonzero. Without TakesLowest, or with a single match, this is the
    // lowest-numbered matched hold.
    unsigned chosen = static_cast<unsigned>(std::countr_zero(matched));
    if (line.TakesLowest && (matched & (matched - 1))) {
        std::uint32_t lowest = LowKey(holds[chosen]);
        for (std::uint32_t rest = matched & (matched - 1); rest; rest &= rest - 1) {
            const unsigned bits = static_cast<unsigned>(std::countr_zero(rest));
            const std::uint32_t key = LowKey(holds[bits]);
            // Strict less than, so on equal keys the hold with the lower index is kept.
            if (key < lowest) {
                chosen = bits;
                lowest = key;
            }
        }
    }
    return chosen;
}

// Describes the hand, finds the deciding line and returns its hold's bits, or 0 (discard
// everything) when no line matches. line and candidates are filled only when non-null.
unsigned ChartHold(const Chart &chart, const THand &hand, const ChartGame &game, int *line, std::uint32_t *candidates)
{
    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, game, holds);
    std::uint32_t matched = 0;
    const int decided = DecidingLine(chart, holds, game, matched);
    if (line)
        *line = decided;
    if (candidates)
        *candidates = matched;
    return decided < 0 ? 0u : TakenHold(chart.Lines[static_cast<std::size_t>(decided)], holds, matched);
}
