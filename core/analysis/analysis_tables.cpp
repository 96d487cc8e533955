// The tables of the 9/6 analysis: for every set of up to four cards, the number of five-card
// hands of each category that contain it, and the pay of those hands.
#include <atomic>
#include <memory>
#include <mutex>

#include "analysis_tally.h"

using namespace analysis_detail;

namespace {

std::once_flag built;
std::atomic<const Tallies *> shared{nullptr};

constexpr int SuitOf(int card)
{
    return card / 13;
}

constexpr int RankOf(int card)
{
    return card % 13;
}

HandCategory CategoryOf(const int (&cards)[5])
{
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = static_cast<std::uint8_t>(cards[p - 1] + 1);
    return EvaluateHand(hand).Category;
}

// The four ranks of a four-card set in ascending order as one number, base 13.
constexpr int RankSetIndex(int r1, int r2, int r3, int r4)
{
    return r1 + 13 * (r2 + 13 * (r3 + 13 * r4));
}

void SortFour(int &a, int &b, int &c, int &d)
{
    auto order = [](int &x, int &y) {
        const int low = std::min(x, y), high = std::max(x, y);
        x = low, y = high;
    };
    order(a, b), order(c, d), order(a, c), order(b, d), order(b, c);
}

// Four cards and one more: unless the four share a suit and the fifth card has it too, the hand
// is no flush and its category follows from the five ranks alone. So the counts of a four-card
// set are those of its four ranks over the other suits, corrected for its own suit when the four
// are suited.
void CountFourCardSets(std::uint8_t *four)
{
    constexpr int RankSets = 13 * 13 * 13 * 13;
    std::vector<std::array<std::uint8_t, Categories>> offSuit(RankSets);  // over all 48 fifth cards
    std::vector<std::array<std::uint8_t, 13>> categoryWith(RankSets);     // by the fifth card's rank
    for (int r4 = 0; r4 < 13; ++r4)
        for (int r3 = 0; r3 <= r4; ++r3)
            for (int r2 = 0; r2 <= r3; ++r2)
                for (int r1 = 0; r1 <= r2; ++r1) {
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    const int ranks[4] = {r1, r2, r3, r4};
                    for (int r = 0; r < 13; ++r) {
                        // Each rank's cards take the suits in turn; five different ranks would
                        // all be of the first suit, so the last one moves to the next.
                        int cards[5], seen[13] = {};
                        for (int i = 0; i < 4; ++i)
                            cards[i] = 13 * seen[ranks[i]]++ + ranks[i];
                        if (seen[r] == 4)
                            continue;  // no card of this rank is left
                        const int copies = 4 - seen[r];
                        cards[4] = 13 * seen[r]++ + r;
                        if (cards[0] < 13 && cards[1] < 13 && cards[2] < 13 && cards[3] < 13 && cards[4] < 13)
                            cards[4] += 13;
                        const HandCategory category = CategoryOf(cards);
                        categoryWith[index][r] = static_cast<std::uint8_t>(category);
                        offSuit[index][category] =
                            static_cast<std::uint8_t>(offSuit[index][category] + copies);
                    }
                }

    std::uint8_t *tally = four;
    for (int d = 3; d < 52; ++d)
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, tally += Lanes) {
                    int r1 = RankOf(a), r2 = RankOf(b), r3 = RankOf(c), r4 = RankOf(d);
                    SortFour(r1, r2, r3, r4);
                    const int index = RankSetIndex(r1, r2, r3, r4);
                    std::copy_n(offSuit[index].begin(), Categories, tally);
                    const int suit = SuitOf(a);
                    if (SuitOf(b) != suit || SuitOf(c) != suit || SuitOf(d) != suit)
                        continue;
                    for (int r = 0; r < 13; ++r) {
                        const int fifth = 13 * suit + r;
                        if (fifth == a || fifth == b || fifth == c || fifth == d)
                            continue;
                        --tally[categoryWith[index][r]];
                        ++tally[CategoryOf({a, b, c, d, fifth})];
                    }
                }
}

// Sets pay lanes of `sets` tallies from their counts.
template <class Lane> void FillPay(Lane *tally, int sets)
{
    for (int i = 0; i < sets; ++i, tally += Lanes) {
        std::int32_t pay = 0;
        for (HandCategory k = JacksOrBetter; k <= RoyalFlush; ++k)
            pay += tally[k] * TablePayout(k, 1);
        tally[PayLow] = static_cast<Lane>(pay & 255);
        tally[PayHigh] = static_cast<Lane>(pay >> 8);
    }
}

std::unique_ptr<Tallies> BuildTallies()
{
    auto t = std::make_unique<Tallies>();
    CountFourCardSets(t->Four.data());
    SumDown(*t);  // the pay lanes are still zero
    FillPay(t->Four.data(), Sets4);
    FillPay(t->Three.data(), Sets3);
    FillPay(t->Two.data(), Sets2);
    FillPay(t->One.data(), 52);
    FillPay(t->None.data(), 1);
    for (int bet = 1; bet <= 5; ++bet)
        t->RoyalBonus[bet] = TablePayout(RoyalFlush, bet) - bet * TablePayout(RoyalFlush, 1);
    return t;
}

}  // namespace

const Tallies &analysis_detail::TheTallies()
{
    const Tallies *tallies = shared.load(std::memory_order_acquire);
    if (tallies)
        return *tallies;
    PrepareAnalysis();
    return *shared.load(std::memory_order_acquire);
}

void PrepareAnalysis()
{
    std::call_once(built, [] { shared.store(BuildTallies().release(), std::memory_order_release); });
}

bool AnalysisPrepared()
{
    return shared.load(std::memory_order_acquire) != nullptr;
}

std::size_t BuildAnalysisTablesForMeasurement()
{
    return BuildTallies()->Bytes();
}
