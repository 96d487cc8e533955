// The tables of a game: for every set of up to four cards, the number of five-card hands on each
// pay line that contain it. One set per deck and line conditions, shared by every pay table
// with them, built on first use; and the 9/6 table's own, which carries its pays as well.
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "games_detail.h"

using namespace analysis_detail;
using namespace games_detail;

namespace {

constexpr int RankSets = 13 * 13 * 13 * 13;

// The four ranks of a four-card set in ascending order as one number, base 13.
constexpr int RankSetIndex(int r1, int r2, int r3, int r4)
{
    return r1 + 13 * (r2 + 13 * (r3 + 13 * r4));
}

// Four numbers in ascending order, by a network of five exchanges.
[[gnu::always_inline]] inline void SortFour(int &a, int &b, int &c, int &d)
{
    auto order = [](int &x, int &y) {
        const int low = std::min(x, y), high = std::max(x, y);
        x = low, y = high;
    };
    order(a, b), order(c, d), order(a, c), order(b, d), order(b, c);
}

// The line of a hand depends on its five ranks and on whether its cards that are not wild share
// a suit. So the four-card tallies are counted by rank set: over all fifth cards as if they broke
// the suit, then put right, for the sets whose natural cards share a suit, for the fifth cards
// that keep it (the same suit, or a deuce when deuces are wild).
template <int Lanes> void CountFourCardSets(const Conditions &conditions, std::uint8_t *four)
{
    const bool wild = conditions.DeucesWild;
    std::vector<std::array<std::uint8_t, Lanes>> offSuit(RankSets);  // over all 48 fifth cards
    std::vector<std::array<std::uint8_t, 13>> plain(RankSets), suited(RankSets);  // by the fifth rank
    for (int r4 = 0; r4 < 13; ++r4)
        for (int r3 = 0; r3 <= r4; ++r3)
            for (int r2 = 0; r2 <= r3; ++r2)
                for (int r1 = 0; r1 <= r2; ++r1) {
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    for (int r = 0; r < 13; ++r) {
                        const int held = (r1 == r) + (r2 == r) + (r3 == r) + (r4 == r);
                        if (held == 4)
                            continue;  // no card of this rank is left
                        const int ranks[5] = {r1, r2, r3, r4, r};
                        plain[index][r] = static_cast<std::uint8_t>(conditions.ClassOf(FactsOf(ranks, false, wild)));
                        suited[index][r] = static_cast<std::uint8_t>(conditions.ClassOf(FactsOf(ranks, true, wild)));
                        offSuit[index][plain[index][r]] =
                            static_cast<std::uint8_t>(offSuit[index][plain[index][r]] + 4 - held);
                    }
                }

    std::uint8_t *tally = four;
    for (int d = 3; d < 52; ++d)
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, tally += Lanes) {
                    const int cards[4] = {a, b, c, d};
                    int r1 = a % 13, r2 = b % 13, r3 = c % 13, r4 = d % 13;
                    SortFour(r1, r2, r3, r4);
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    std::memcpy(tally, offSuit[index].data(), Lanes);
                    int suit = -1;
                    bool oneSuit = true;
                    for (int card : cards) {
                        if (wild && card % 13 == 0)
                            continue;
                        oneSuit = oneSuit && (suit < 0 || card / 13 == suit);
                        suit = card / 13;
                    }
                    if (!oneSuit || suit < 0)
                        continue;  // suits broken already, or four deuces whatever comes
                    auto keepsSuit = [&](int fifth) {
                        if (fifth == a || fifth == b || fifth == c || fifth == d)
                            return;
                        --tally[plain[index][fifth % 13]];
                        ++tally[suited[index][fifth % 13]];
                    };
                    for (int r = wild ? 1 : 0; r < 13; ++r)
                        keepsSuit(13 * suit + r);
                    if (wild)
                        for (int s = 0; s < 4; ++s)
                            keepsSuit(13 * s);
                }
}

// The shared tables: a list that only grows, read without a lock.
struct Entry {
    Conditions Key;
    GameTables Tables;
    const Entry *Next = nullptr;
};
std::atomic<const Entry *> entries{nullptr};
std::mutex building;

const Entry *Find(const Conditions &key)
{
    for (const Entry *entry = entries.load(std::memory_order_acquire); entry; entry = entry->Next)
        if (entry->Key == key)
            return entry;
    return nullptr;
}

}  // namespace

const GameTables &games_detail::TablesFor(const Conditions &key)
{
    if (const Entry *entry = Find(key))
        return entry->Tables;
    const std::lock_guard<std::mutex> lock(building);
    if (const Entry *entry = Find(key))
        return entry->Tables;
    auto *entry = new Entry{key, BuildGameTables(key), entries.load(std::memory_order_relaxed)};
    entries.store(entry, std::memory_order_release);
    return entry->Tables;
}

namespace {

template <int Lanes> std::unique_ptr<TallyTables<Lanes>> BuildTallies(const Conditions &conditions)
{
    auto t = std::make_unique<TallyTables<Lanes>>();
    CountFourCardSets<Lanes>(conditions, t->Four.data());
    SumDown(*t);
    return t;
}

}  // namespace

namespace {

// The line of every shape: the ranks of each multiset (no rank five times), suited or not.
void ListLinesOfShapes(const Conditions &conditions, std::array<std::uint8_t, Shapes> &lines)
{
    for (int r4 = 0; r4 < 13; ++r4)
        for (int r3 = 0; r3 <= r4; ++r3)
            for (int r2 = 0; r2 <= r3; ++r2)
                for (int r1 = 0; r1 <= r2; ++r1)
                    for (int r0 = 0; r0 <= r1 && r0 < r4; ++r0) {
                        const int ranks[5] = {r0, r1, r2, r3, r4};
                        // Cards with these ranks, the first of its rank in the first suit, the
                        // next in the second and so on: suited when all ranks differ.
                        int cards[5], seen[13] = {};
                        for (int i = 0; i < 5; ++i)
                            cards[i] = 13 * seen[ranks[i]]++ + ranks[i];
                        const int shape = ShapeOf(cards, false) & ~1;
                        for (int suited = 0; suited < 2; ++suited)
                            lines[shape + suited] = static_cast<std::uint8_t>(
                                conditions.ClassOf(FactsOf(ranks, suited == 1, conditions.DeucesWild)));
                    }
}

// The pay lanes of `sets` narrow tallies from their counts (Conditions::PayLanes).
template <class Lane> void FillPay(const Conditions &conditions, Lane *tally, int sets)
{
    for (int i = 0; i < sets; ++i, tally += NarrowLanes) {
        std::int32_t pay = 0;
        for (int lane = 1; lane < PayLow; ++lane)  // the pays past the last line are zero
            pay += tally[lane] * conditions.LanePays[lane - 1];
        tally[PayLow] = static_cast<Lane>(pay & 255);
        tally[PayHigh] = static_cast<Lane>(pay >> 8);
    }
}

}  // namespace

GameTables games_detail::BuildGameTables(const Conditions &conditions)
{
    GameTables tables;
    ListLinesOfShapes(conditions, tables.LineOfShape);
    if (conditions.Lines + 1 <= NarrowLanes)
        tables.Narrow = BuildTallies<NarrowLanes>(conditions);
    else
        tables.Wide = BuildTallies<WideLanes>(conditions);
    if (conditions.PayLanes) {
        // After the sums down, which would mix the split lanes.
        TallyTables<NarrowLanes> &t = *tables.Narrow;
        FillPay(conditions, t.Four.data(), Sets4);
        FillPay(conditions, t.Three.data(), Sets3);
        FillPay(conditions, t.Two.data(), Sets2);
        FillPay(conditions, t.One.data(), 52);
        FillPay(conditions, t.None.data(), 1);
    }
    return tables;
}

std::size_t PrepareGame(const Game &game)
{
    return TablesFor(Conditions(game)).Bytes();
}

std::size_t BuildGameTablesForMeasurement(const Game &game)
{
    return BuildGameTables(Conditions(game)).Bytes();
}
